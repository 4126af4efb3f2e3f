#pragma once

#include <string>

class InGameRestaurant;

// A patient player for tests and tools: it taps every box waiting on the floor, empties the tip
// jars, hires a rapid cat on offer in event play (with an ad) and buys the cheapest thing it
// can afford (a machine, a machine level or a stage upgrade) through the same steps the screens
// take, and it clears the stage once every machine is at the top level.
class ScriptedPlayer {
 public:
  enum class Action {
    None,
    OpenedBox,
    Installed,
    LevelledUp,
    BoughtUpgrade,
    ClearedStage,
    HiredPartTimer
  };

  // One decision on the running floor.
  Action Step(InGameRestaurant& restaurant);
  // Whether every machine line of the stage is installed and at the stage's top level.
  static bool StageComplete(const InGameRestaurant& restaurant);

  int Purchases() const { return purchases_; }

 private:
  int purchases_ = 0;
  int lastStageKept_ = 0;  // the complete last stage already seen, so it is not asked again
};
