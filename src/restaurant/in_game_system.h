#pragma once

#include <functional>

#include "engine/core/handle.h"
#include "engine/routine/routine.h"
#include "playerdata/game_type.h"
#include "restaurant/in_game_mode.h"

// Stage flow between play modes; so far it keeps the registered play mode and enters a mode by
// loading its scene, which holds no restaurant floor yet.
class InGameSystem {
 public:
  // So far: loads the mode's scene; action runs once it is up.
  void ChangeMode(GameType type, std::function<void()> action);
  void NextGameStage(bool Init);
  // The cheat panel's stage jump, run on the game root: once no screen is open, the current
  // mode starts stageIdx afresh (new slots and staff, no upgrades, no money), saves and enters
  // play again. A stage without a StageSet row changes nothing.
  engine::Routine CheatGoToGameStage(int stageIdx);

  // The play mode that registered last; empty until one does.
  engine::Handle<InGameMode> CurInGame;
  void RegisteInGame(InGameMode* mode) { CurInGame = engine::Handle<InGameMode>(mode); }
  // The current play mode as T; null when there is none or it is another kind.
  template <class T>
  T* GetInGame() const {
    return dynamic_cast<T*>(CurInGame.Get());
  }
};
