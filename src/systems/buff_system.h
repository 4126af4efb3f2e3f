#pragma once

#include <cstdint>
#include <memory>

#include "core/config.h"
#include "engine/reactive/reactive_list.h"
#include "engine/reactive/reactive_property.h"
#include "engine/reactive/subscription.h"
#include "engine/time/date_time.h"

// The one store of the modifiers the restaurant applies to income, prices, speeds and chances.
// Its sources (boost, customer-speed ability, equipped costumes, the invited helper's costumes)
// write plain records; readers ask a getter for one combined number.
class BuffSystem {
 public:
  // Where a buff comes from.
  enum BuffIdx : int {
    Boost = 20000,
    AbilityCustomerSpeed = 20001,
    Costume = 20002,
    Helper = 20003,
  };
  // Whom a buff applies to.
  enum class BuffTarget : int {
    None = 0,
    SlotGroup = 1,
    SlotGroupAll = 2,
    AllCostumer = 3,
    MyStaff = 4,
    Cashier = 5,
    Chef = 6,
    AllStaff = 7,
    Helper = 8,
  };
  // What a buff changes; costume special abilities carry these codes.
  enum class BuffType : int {
    None = 0,
    FacilityObjectValue = 1,
    StaffObjectValue = 2,
    Boost = 3,
    ProductSpeed = 4,
    CustomerSpeed = 5,
    StaffSpeed = 6,
    AllStaffProductSpeed = 201,
    AllStaffMoveSpeed = 202,
    AllStaffCriticalRatio = 203,
    TipCritical = 204,
    CostomerPrice = 205,
    DecreaseSlotUpgradePrice = 206,
    CasierProductSpeed = 301,
    ChefProductSpeed = 302,
    CasierMoveSpeed = 303,
    ChefMoveSpeed = 304,
    MyStaffDirectProduct = 305,
    StageUpgradePrice = 306,
    MyStaffProductSpeed = 401,
    MyStaffMoveSpeed = 402,
    MyStaffCriticalRatio = 403,
  };
  // The costume special-ability code that repeats the costume's base bonus.
  static constexpr int kSecondBaseBonusCode = 101;

  // One active buff.
  class BuffInfo {
   public:
    BuffInfo(int source, BuffSystem::BuffType type, BuffTarget target, int tidx, float value,
             bool infinity, engine::DateTime endTime)
        : BuffIdx(source),
          BuffType(type),
          TargetType(target),
          TargetIdx(tidx),
          Value(value),
          Infinity(infinity),
          EndTime(endTime) {}
    void SetEndTime(engine::DateTime value) { EndTime = value; }

    int BuffIdx;
    BuffSystem::BuffType BuffType;
    BuffTarget TargetType;
    int TargetIdx;
    float Value;
    bool Infinity;
    engine::DateTime EndTime;
    engine::ReactiveProperty<int> RemainTime{0};
  };
  using BuffPtr = std::shared_ptr<BuffInfo>;

  // Empties the store and rebuilds it from the player data and the other systems.
  void Create();
  // Adds one buff after normalising it by type; endtime 0 means no end. A buff already present
  // (same source, target index, target and type) only has its end moved.
  void AddBuff(BuffType buffType, int buffIdx, float multiValue, BuffTarget buffTarget,
               int targetIdx, std::int64_t endtime);
  void RemoveBuff(int buffIdx, int targetIdx);
  void AddCostumeBuff(int itemIdx);
  void RemoveCostumeBuff(int itemIdx);
  void AddHelperBuff(int costumeIdx, int costumeGrade, int costumeLevel);
  void RemoveHelperBuff();
  void UpdateBoostBuff();
  void UpdateOneSeconds();

  float GetValue(BuffType bft, BuffTarget bt, int idx) const;
  float GetCostumeValue(int idx, BuffType bft, BuffTarget bt) const;
  float GetCostumeValue(BuffType bft, BuffTarget bt) const;
  float GetValueForTip() const;
  float GetValueForSlotIdx(int facilityIdx) const;
  float GetValueForAllStaff() const;
  float GetValueForSlotUpgrade() const;
  float GetValueForStaffSpeed(Config::StaffType staffType, bool isSelf, bool isHelper) const;
  float GetValueForStaffProductionTime(Config::StaffType staffType, bool isSelf,
                                       bool isHelper) const;
  bool HasBuff(BuffType type, BuffTarget target) const;

  engine::ReactiveList<BuffPtr>& BuffList() { return buffInfos; }
  const engine::ReactiveList<BuffPtr>& BuffList() const { return buffInfos; }

  engine::ReactiveList<BuffPtr> buffInfos;

 private:
  // The normalised record appended without the duplicate test.
  void AppendBuff(BuffType buffType, int buffIdx, float multiValue, BuffTarget buffTarget,
                  int targetIdx, std::int64_t endtime);
  // Steps shared by the own and the helper costumes: the special abilities by grade.
  void AddCostumeSpecials(int costumeRow, int grade, int level, int source, int targetIdx);
  void RemoveAllOf(int source, bool anyTarget, int targetIdx);
  void WatchHelper(int invite);

  engine::SubscriptionGroup disposables;
};
