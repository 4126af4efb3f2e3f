/*
 * Passes the opening and closing of a mode's UI on to the game root's mode host and notes the main
 * camera's pixel size on creation; where the root, host or camera is absent, that step is skipped.
 */
#include "restaurant/floor/in_game_mode.h"

#include "core/root/game_root.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/world.h"
#include "restaurant/floor/play_mode_host.h"

namespace {

PlayModeHost* Host() {
  GameRoot* root = GameRoot::Instance();
  return root == nullptr ? nullptr : root->ModeHost();
}

}  // namespace

void InGameMode::LoadUI() {
  if (PlayModeHost* host = Host()) {
    host->LoadModeUI();
  }
}

void InGameMode::UnLoadUI() {
  if (PlayModeHost* host = Host()) {
    host->UnLoadModeUI();
  }
}

void InGameMode::OnCreate() {
  if (const engine::CameraComponent* camera = engine::World::MainCamera()) {
    CamPixelWidth = static_cast<float>(camera->Camera().PixelWidth());
    CamPixelHeight = static_cast<float>(camera->Camera().PixelHeight());
  }
}
