#pragma once

#include "engine/core/component.h"

// The loaded stage floor; so far it has no desks or customer groups of its own and only records
// in the player data the extra desks and groups that stage upgrades open.
class InGameRestaurantStage : public engine::Component {
 public:
  // One more extra desk and its guests in the stage record, then the debounced save.
  void OpenDesk();
  // One more customer group in the stage record, then the debounced save.
  void OpenGroup();

  // How often each was asked for on this floor.
  int OpenDeskCount = 0;
  int OpenGroupCount = 0;
};
