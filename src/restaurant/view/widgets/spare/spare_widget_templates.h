#pragma once

namespace engine {
class Assets;
}  // namespace engine

// Registers the templates of the floor's widgets that no owner loads yet (line marks,
// pointers, facility and farm panels, the roulette coin, the store money, the production
// notice), so each loads by its address like the live ones.
void RegisterSpareWidgetTemplates(engine::Assets& assets);
