#pragma once

#include <functional>
#include "playerdata/game_type.h"

// Stage flow between play modes; so far it only reports that no restaurant floor exists and
// completes each entry at once.
class InGameSystem {
 public:
  void ChangeMode(GameType type, std::function<void()> action);
  void NextGameStage(bool Init);
};
