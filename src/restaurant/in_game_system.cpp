#include "restaurant/in_game_system.h"

#include <utility>

#include "core/game_root.h"
#include "core/scene_system.h"

void InGameSystem::ChangeMode(GameType type, std::function<void()> action) {
  if (GameRoot* root = GameRoot::Instance()) {
    root->SceneSystem().ChangeScene(type, std::move(action));
  }
}

void InGameSystem::NextGameStage(bool Init) {
  static_cast<void>(Init);
}
