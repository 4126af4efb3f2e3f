#include "restaurant/floor/in_game_mode.h"

#include "core/root/game_root.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/world.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_total.h"

void InGameMode::LoadUI() {
  if (GameRoot* root = GameRoot::Instance()) {
    root->UISystem().OpenUI<HUDTotal>();
  }
}

void InGameMode::UnLoadUI() {
  if (GameRoot* root = GameRoot::Instance()) {
    root->UISystem().UnLoadUIAll();
  }
}

void InGameMode::OnCreate() {
  if (const engine::CameraComponent* camera = engine::World::MainCamera()) {
    CamPixelWidth = static_cast<float>(camera->Camera().PixelWidth());
    CamPixelHeight = static_cast<float>(camera->Camera().PixelHeight());
  }
}
