#pragma once

#include <vector>

#include "core/config.h"
#include "engine/math/big_integer.h"
#include "engine/math/vector.h"

// One serving counter between kitchen and floor. A chef books a portion before walking over,
// puts it down on arrival; a cashier claims a portion before walking over and takes it away on
// arrival. Portions are matched by machine line and value, first in list order.
class InGameRestaurantPassSection {
 public:
  void Init(int sectionIdx, engine::Vec3 position, engine::Vec3 chefSpot, engine::Vec3 cashierSpot);

  void AddFood(const Config::FoodInfo& food);
  void ServeCompFood(int foodslotIdx, const engine::BigInteger& price);
  bool HaveFood(int foodSlotIdx) const;
  // Claims the first portion of that line lying on the counter; null when there is none. The
  // pointer stays valid until the next change of this counter's lists.
  const Config::FoodInfo* GetFood(int foodSlotIdx);
  void GetCompFood(int foodslotIdx, const engine::BigInteger& price);

  // Portions lying here or on their way here; claimed ones do not count.
  int FoodStackCount() const {
    return static_cast<int>(ServeCompFoodList.size() + FoodList.size());
  }
  // The portion the counter shows: the newest lying on it, else the newest claimed one.
  const Config::FoodInfo* ShownFood() const;

  int SectionIdx = 0;
  engine::Vec3 Position;
  engine::Vec3 ChefTrans;
  engine::Vec3 CashierTrans;
  std::vector<Config::FoodInfo> FoodList;
  std::vector<Config::FoodInfo> ServeCompFoodList;
  std::vector<Config::FoodInfo> ReadyGetFoodList;
};
