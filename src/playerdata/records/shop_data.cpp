/*
 * Mirrors the buy count: Create seeds the observable from the field, then subscribes so that later
 * sets, BuyPackage's included, reach BuyCount.
 */
#include "playerdata/records/shop_data.h"

PackageData::PackageData(int idx, int packagereward, std::int64_t startTicks, int buycount)
    : PackageIdx(idx),
      PackagedRewardGroup(packagereward),
      StartTime(startTicks),
      BuyCount(buycount) {
  Create();
}

void PackageData::Create() {
  // Dropped first, so a repeated Create leaves one write-back.
  binding_.Dispose();
  BuyCntProperty.Set(BuyCount);
  binding_ = BuyCntProperty.Subscribe([this](int value) { BuyCount = value; });
}

void PackageData::BuyPackage() {
  BuyCntProperty.Set(BuyCntProperty.Value() + 1);
  StartTime = engine::DateTime(engine::DateTime::kUnixEpochTicks);
  RemainTimeProperty.Set(-1);
}
