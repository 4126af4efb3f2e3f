/*
 * Holds one item stack whose count changes through CountProperty; the subscription copies each new
 * value into ItemCount.
 */
#include "playerdata/records/item_data.h"

#include <algorithm>
#include <cstdint>
#include <limits>

ItemData::ItemData(int idx, int count) : ItemIdx(idx), ItemCount(count) {
  Create();
}

void ItemData::Create() {
  bindings_.Clear();
  // The mirror takes the field's value before binding, so the first write-back cannot replace a
  // loaded count with a stale one.
  CountProperty.Set(ItemCount);
  bindings_.Add(CountProperty.Subscribe([this](int value) { ItemCount = value; }));
}

void ItemData::AddCount(std::int64_t cnt) {
  // Wide sum: a plain int sum could overflow, which C++ leaves undefined.
  const std::int64_t sum = static_cast<std::int64_t>(CountProperty.Value()) + cnt;
  // 2147483647 plus 1 stays 2147483647, so the cast below loses nothing.
  const std::int64_t kept =
      std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max());
  CountProperty.Set(static_cast<int>(kept));
}
