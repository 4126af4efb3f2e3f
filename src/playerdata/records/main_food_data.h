#pragma once

#include "engine/reactive/reactive_property.h"
#include "engine/reactive/subscription.h"
#include "engine/time/date_time.h"
#include "playerdata/records/read_only_data.h"

// The featured-dish choice of one play mode. The plain field follows the mirror from creation
// on, and every value written back requests the debounced save.
class MainFoodData final : public IReadOnlyData {
 public:
  MainFoodData();
  MainFoodData(const MainFoodData&) = delete;
  MainFoodData& operator=(const MainFoodData&) = delete;

  int SelectFood = -1;  // machine number of the dish; negative values are states of the system
  engine::DateTime ResetTime;

  engine::ReactiveProperty<int> SelectFoodProperty{-1};

  // Pushes the plain field into the mirror and binds it again; binding requests a save.
  void Create() override;

 private:
  engine::Subscription binding_;
};
