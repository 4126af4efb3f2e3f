#pragma once

#include "engine/reactive/reactive_property.h"
#include "engine/reactive/subscription.h"
#include "playerdata/records/read_only_data.h"

// One owned ability. The level mirror is bound without its current value: only later levels
// are written back, and each requests the debounced save.
class AbilityData final : public IReadOnlyData {
 public:
  AbilityData() = default;
  AbilityData(const AbilityData&) = delete;
  AbilityData& operator=(const AbilityData&) = delete;

  int Idx = 0;  // the Varnholt::AbilityInfo row
  int Level = 0;

  engine::ReactiveProperty<int> LevelProperty;

  void Create() override;

 private:
  engine::SubscriptionGroup bindings_;
};
