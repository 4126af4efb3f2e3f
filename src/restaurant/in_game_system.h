#pragma once

#include <functional>

#include "engine/core/handle.h"
#include "engine/routine/routine.h"
#include "playerdata/game_type.h"
#include "restaurant/in_game_mode.h"

// Stage flow between play modes; so far it keeps the registered play mode, switches between
// main and event play without rebuilding the mode's systems, and enters a mode by loading its
// scene, which holds no restaurant floor yet.
class InGameSystem {
 public:
  // So far: loads the mode's scene; action runs once it is up.
  void ChangeMode(GameType type, std::function<void()> action);
  void NextGameStage(bool Init);
  // The cheat panel's stage jump, run on the game root: once no screen is open, the current
  // mode starts stageIdx afresh (new slots and staff, no upgrades, no money), saves and enters
  // play again. A stage without a StageSet row changes nothing.
  engine::Routine CheatGoToGameStage(int stageIdx);
  // Leaves the running play mode for type: saves at once, stamps the last login and unloads the
  // mode now, and at the end of the frame switches the data mode and starts type. Unless forced,
  // None and the running type are ignored.
  void ChangeInGameMode(GameType type, bool isForce, std::function<void()> callBack);

  // The play mode that registered last; empty until one does.
  engine::Handle<InGameMode> CurInGame;
  void RegisteInGame(InGameMode* mode) { CurInGame = engine::Handle<InGameMode>(mode); }
  // The current play mode as T; null when there is none or it is another kind.
  template <class T>
  T* GetInGame() const {
    return dynamic_cast<T*>(CurInGame.Get());
  }
};
