#pragma once

namespace engine {
class Assets;
}

// The templates of every effect type, built in code at the type's address: particle bursts
// for effects in the world, popping pictures for those on the UI layers.
void RegisterEffectTemplates(engine::Assets& assets);
