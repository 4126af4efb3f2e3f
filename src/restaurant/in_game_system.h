#pragma once

#include <functional>

#include "engine/core/handle.h"
#include "playerdata/game_type.h"
#include "restaurant/in_game_mode.h"

// Stage flow between play modes; so far it only keeps the registered play mode and completes
// each entry at once, as no restaurant floor exists.
class InGameSystem {
 public:
  void ChangeMode(GameType type, std::function<void()> action);
  void NextGameStage(bool Init);

  // The play mode that registered last; empty until one does.
  engine::Handle<InGameMode> CurInGame;
  void RegisteInGame(InGameMode* mode) { CurInGame = engine::Handle<InGameMode>(mode); }
  // The current play mode as T; null when there is none or it is another kind.
  template <class T>
  T* GetInGame() const {
    return dynamic_cast<T*>(CurInGame.Get());
  }
};
