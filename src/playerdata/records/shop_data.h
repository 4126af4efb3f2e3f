#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/reactive/reactive_list.h"
#include "engine/reactive/reactive_property.h"
#include "engine/reactive/subscription.h"
#include "engine/time/date_time.h"
#include "playerdata/records/read_only_data.h"

// A bought shop package. Nothing in the game makes one yet; the shop's list stays empty.
class PackageData final : public IReadOnlyData {
 public:
  PackageData(int idx, int packagereward, std::int64_t startTicks, int buycount);
  PackageData(const PackageData&) = delete;
  PackageData& operator=(const PackageData&) = delete;

  int PackageIdx = 0;
  int PackagedRewardGroup = 0;
  engine::DateTime StartTime;
  int BuyCount = 0;

  engine::ReactiveProperty<int> RemainTimeProperty;
  engine::ReactiveProperty<int> BuyCntProperty;

  void Create() override;
  void BuyPackage();

 private:
  engine::Subscription binding_;
};

// The shop state. The systems that change it request their own saves.
class ShopData final : public IClientData {
 public:
  ShopData() = default;
  ShopData(const ShopData&) = delete;
  ShopData& operator=(const ShopData&) = delete;

  std::vector<std::shared_ptr<PackageData>> packageDatas;
  engine::DateTime AdCreateTime;  // when the ad suitcase was last opened by an ad
  engine::ReactiveProperty<int> LastPurchasePackage{-1};
  engine::ReactiveList<int> PurchasePackages;
  engine::ReactiveProperty<int> ADRemainTimeProperty;  // worked out by the shop, not saved
  engine::ReactiveProperty<engine::DateTime> DailyBuyTime;
  engine::DateTime LoginShowPopupTime;
  int LoginShowPopupLastIdx = 0;

  void Create() {}
};
