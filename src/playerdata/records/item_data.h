#pragma once

#include <cstdint>

#include "engine/reactive/reactive_property.h"
#include "engine/reactive/subscription.h"
#include "playerdata/records/read_only_data.h"

// One stack of a key item (Config::ItemType).
class ItemData final : public IReadOnlyData {
 public:
  ItemData(int idx, int count);
  ItemData(const ItemData&) = delete;
  ItemData& operator=(const ItemData&) = delete;

  int ItemIdx = 0;
  int ItemCount = 0;

  engine::ReactiveProperty<int> CountProperty;

  void Create() override;
  // The count never goes below 0, and stops at the largest 32-bit value instead of wrapping.
  // Requests no save: SetReward does.
  void AddCount(std::int64_t cnt);

 private:
  engine::SubscriptionGroup bindings_;
};
