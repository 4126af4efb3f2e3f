#pragma once

namespace engine {
class Assets;
}

// The shop's screens and offer views: the shop page, the package page and its result, the
// piggy bank popup and the package offer views.
void RegisterShopScreens(engine::Assets& assets);
