#include "restaurant/in_game_system.h"

#include <utility>

#include "core/game_root.h"
#include "core/time_system.h"
#include "engine/log/log.h"
#include "playerdata/user_data_system.h"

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

void InGameSystem::ChangeInGameMode(GameType type, bool isForce, std::function<void()> callBack) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  if (!isForce && (type == GameType::None || type == root->CurGameType)) {
    return;
  }
  UserDataSystem& user = root->UserData();
  user.Save(true);
  if (user.CurMode != nullptr) {
    user.CurMode->SetLastLoginTime(TimeSystem::GetCurTime());
  }
  if (InGameMode* mode = CurInGame.Get()) {
    mode->UnLoad();
  }
  // Switched after this frame's work, so nothing still running in it sees the new mode's data.
  root->WaitEndFrameCallback([root, type, isForce, callBack = std::move(callBack)]() mutable {
    // The wait is the root's own routine: it runs only while the root is alive.
    UserDataSystem& data = root->UserData();
    data.LastMode = type;
    data.ChangeDataMode(type == GameType::Event ? DataState::Event : DataState::Main);
    root->ChangeGameType(type, false, std::move(callBack), isForce);
  });
}
