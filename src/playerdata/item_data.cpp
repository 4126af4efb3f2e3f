/*
 * Keeps an item's plain count in step with its observable one, which takes the changes and writes
 * them back.
 */
#include "playerdata/item_data.h"

#include <algorithm>
#include <cstdint>
#include <limits>

ItemData::ItemData(int idx, int count) : ItemIdx(idx), ItemCount(count) {
  Create();
}

void ItemData::Create() {
  // Without this, a repeated Create would stack a second write-back.
  bindings_.Clear();
  CountProperty.Set(ItemCount);
  bindings_.Add(CountProperty.Subscribe([this](int value) { ItemCount = value; }));
}

void ItemData::AddCount(long long cnt) {
  // Wide sum: a plain int sum could overflow, which C++ leaves undefined.
  const long long sum = static_cast<long long>(CountProperty.Value()) + cnt;
  // Clamped before narrowing: 5 plus -8 gives 0.
  const long long kept = std::clamp<long long>(sum, 0, std::numeric_limits<std::int32_t>::max());
  CountProperty.Set(static_cast<int>(kept));
}
