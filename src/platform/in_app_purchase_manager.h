#pragma once

#include "engine/core/component.h"

namespace Varnholt {

// The purchase component on the game root. So far it holds only the start-up call the root
// makes; the store set-up, purchases, restores and product records come with the purchase
// flow. Until then the store is left untouched, so a purchase the store still holds for the
// game is neither confirmed nor lost.
class InAppPurchaseManager : public engine::Component {
 public:
  // From the root's start routine, right after the service hub's start.
  void Init();
};

}  // namespace Varnholt
