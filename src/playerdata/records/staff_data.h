#pragma once

#include "engine/reactive/reactive_property.h"
#include "engine/reactive/subscription.h"
#include "playerdata/records/read_only_data.h"

// The cats of one staff type on a stage, kept in StageData::StaffDatas under the type value.
class StaffData final : public IReadOnlyData {
 public:
  StaffData(int type, int count, float speed);
  StaffData(const StaffData&) = delete;
  StaffData& operator=(const StaffData&) = delete;

  int StaffType = 0;  // a Config::StaffType value
  int StaffCount = 0;
  float StaffSpeed = 1.0f;  // 1 = normal

  engine::ReactiveProperty<float> SpeedProperty{1.0f};

  void Create() override;
  void AddCount(int count);

 private:
  engine::SubscriptionGroup bindings_;
};
