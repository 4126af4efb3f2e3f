#pragma once

#include "engine/math/big_integer.h"
#include "engine/math/vector.h"

class InGameRestaurantStage;

// A tip jar of a desk or of the drive-through window: it adds up the tips that land in it, takes
// its critical look when a critical tip lands, and pays the sum into the current mode's money
// when the player taps it. The view shows the sum over it while it is active.
class Tip {
 public:
  Tip();
  ~Tip();
  Tip(const Tip&) = delete;
  Tip& operator=(const Tip&) = delete;

  // Placed at its spot.
  void Create(engine::Vec3 at);
  // The floor and the spot of what the jar stands on (its desk or the window), where its
  // collecting is heard.
  void SetParent(InGameRestaurantStage* floor, engine::Vec3 parentPosition);
  // Adds a tip. The jar shows exactly when the added amount is above 0 (0 leaves it hidden).
  void AddPrice(const engine::BigInteger& Price, bool Critical);
  // The player's tap: pays the sum times the boost multiplier once and empties the jar.
  // Returns what was paid; a hidden or empty jar pays nothing.
  engine::BigInteger OnClick();
  // Collecting hides the jar, which also drops its critical look.
  void OnDisable() { isCritical = false; }

  bool IsActive() const { return active_; }

  engine::Vec3 ValueTrans;
  // Which look shows: the normal jar or the critical one.
  bool TipObj = true;
  bool CriticalTipObj = false;
  engine::BigInteger TipValue{0};
  bool isCritical = false;

 private:
  void SetActive(bool value);

  bool active_ = false;
  InGameRestaurantStage* floor_ = nullptr;
  engine::Vec3 parentPosition_;
};
