#include "restaurant/in_game_system.h"

#include "engine/log/log.h"

void InGameSystem::ChangeMode(GameType type, std::function<void()> action) {
  engine::Log().info("Play mode {}: the restaurant floor is not built yet; entry completes empty",
                     static_cast<int>(type));
  if (action) {
    action();
  }
}

void InGameSystem::NextGameStage(bool Init) {
  static_cast<void>(Init);
}
