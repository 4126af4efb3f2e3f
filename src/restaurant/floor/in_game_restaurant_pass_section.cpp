/*
 * Tracks the portions of one counter by moving each from list to list: booked in FoodList, lying
 * in ServeCompFoodList, claimed in ReadyGetFoodList, then erased. A portion sits in one list at a
 * time, which keeps two cashiers from claiming the same one. Putting down and taking away need the
 * line and the exact value, while a claim needs just the line.
 */
#include "restaurant/floor/in_game_restaurant_pass_section.h"

#include <algorithm>

namespace {

using FoodList = std::vector<Config::FoodInfo>;

// A null price matches on the line alone; otherwise the value must be equal too. Returns the end
// of the list when nothing fits.
FoodList::iterator FindFood(FoodList& list, int idx, const engine::BigInteger* price) {
  return std::find_if(list.begin(), list.end(), [idx, price](const Config::FoodInfo& food) {
    return food.itemIdx == idx && (price == nullptr || food.itemValue == *price);
  });
}

}  // namespace

void InGameRestaurantPassSection::Init(int sectionIdx, engine::Vec3 position, engine::Vec3 chefSpot,
                                       engine::Vec3 cashierSpot) {
  SectionIdx = sectionIdx;
  Position = position;
  ChefTrans = chefSpot;
  CashierTrans = cashierSpot;
  FoodList.clear();
  ServeCompFoodList.clear();
  ReadyGetFoodList.clear();
}

void InGameRestaurantPassSection::AddFood(const Config::FoodInfo& food) {
  FoodList.push_back(food);
}

void InGameRestaurantPassSection::ServeCompFood(int foodslotIdx, const engine::BigInteger& price) {
  const auto found = FindFood(FoodList, foodslotIdx, &price);
  // Without a matching booking nothing is put down, so the lists stay as they were.
  if (found == FoodList.end()) {
    return;
  }
  // The entry is moved out before the erase, because erasing invalidates the iterator.
  ServeCompFoodList.push_back(std::move(*found));
  FoodList.erase(found);
}

bool InGameRestaurantPassSection::HaveFood(int foodSlotIdx) const {
  return std::any_of(ServeCompFoodList.begin(), ServeCompFoodList.end(),
                     [foodSlotIdx](const Config::FoodInfo& f) { return f.itemIdx == foodSlotIdx; });
}

const Config::FoodInfo* InGameRestaurantPassSection::GetFood(int foodSlotIdx) {
  const auto found = FindFood(ServeCompFoodList, foodSlotIdx, nullptr);
  if (found == ServeCompFoodList.end()) {
    return nullptr;
  }
  ReadyGetFoodList.push_back(std::move(*found));
  ServeCompFoodList.erase(found);
  // Points into the vector itself, so a later push_back may reallocate and leave it dangling.
  return &ReadyGetFoodList.back();
}

void InGameRestaurantPassSection::GetCompFood(int foodslotIdx, const engine::BigInteger& price) {
  const auto found = FindFood(ReadyGetFoodList, foodslotIdx, &price);
  if (found != ReadyGetFoodList.end()) {
    ReadyGetFoodList.erase(found);
  }
}

const Config::FoodInfo* InGameRestaurantPassSection::ShownFood() const {
  if (!ServeCompFoodList.empty()) {
    return &ServeCompFoodList.back();
  }
  if (!ReadyGetFoodList.empty()) {
    return &ReadyGetFoodList.back();
  }
  return nullptr;
}
