#pragma once

#include <cstdint>

#include "engine/reactive/reactive_property.h"
#include "engine/time/date_time.h"
#include "playerdata/records/read_only_data.h"

// One timed boost token. The two observables belong to the boost system and are not saved.
class BoostTokenData final : public IReadOnlyData {
 public:
  BoostTokenData(int idx, std::int64_t endTicks) : TokenIdx(idx), TokenEndtime(endTicks) {}
  BoostTokenData(const BoostTokenData&) = delete;
  BoostTokenData& operator=(const BoostTokenData&) = delete;

  int TokenIdx = 0;  // the Varnholt::ShopBoost row
  engine::DateTime TokenEndtime;

  engine::ReactiveProperty<int> RemainTimeProperty{-1};
  engine::ReactiveProperty<bool> TokenBoostOn{false};

  void Create() override {}
};
