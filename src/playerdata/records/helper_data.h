#pragma once

#include <memory>
#include <vector>

#include "engine/reactive/reactive_property.h"
#include "engine/reactive/subscription.h"
#include "engine/time/date_time.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/records/read_only_data.h"

// One helper on offer and the costumes it wears.
struct HelperInfoData {
  int Index = 0;  // the Varnholt::Helper row
  std::vector<std::shared_ptr<CostumeData>> EquipCostumes;
};

// The helper invitation. Everything outside the record reads and sets the mirror; its mirror is
// bound only when a save is loaded.
class HelperData final : public IReadOnlyData {
 public:
  HelperData() = default;
  HelperData(const HelperData&) = delete;
  HelperData& operator=(const HelperData&) = delete;

  int InviteHelper = -1;  // the invited helper's row, -1 for none
  engine::DateTime ResetTime;
  std::vector<HelperInfoData> InviteList;

  engine::ReactiveProperty<int> InviteHelperProperty{-1};

  // Binds the mirror to the field; every write-back, the first one included, requests a save.
  void Create() override;

 private:
  engine::Subscription binding_;
};
