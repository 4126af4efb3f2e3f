#pragma once

#include "engine/core/component.h"

// The first scene's only job: boot the game root when the scene starts.
class GameStart : public engine::Component {
 protected:
  void OnStart() override;
};
