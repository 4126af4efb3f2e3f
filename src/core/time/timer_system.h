#pragma once

#include "engine/reactive/reactive_property.h"

// The timer system of the one-second tick. Its roulette timer is watched by the roulette coin
// widget and stays at zero.
class TimerSystem {
 public:
  engine::ReactiveProperty<int> RemainRouletteAutoTime{0};

  // Third step of the one-second tick; nothing is timed here yet.
  void UpdateOneSeconds() {}
};
