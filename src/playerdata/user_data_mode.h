#pragma once

#include <memory>

#include "engine/math/big_integer.h"
#include "engine/reactive/reactive_list.h"
#include "engine/reactive/reactive_property.h"
#include "engine/time/date_time.h"
#include "playerdata/records/main_food_data.h"
#include "playerdata/records/stage_data.h"

// What one play mode (the main game or the live event) keeps of its own restaurant run.
class IUserDataMode {
 public:
  virtual ~IUserDataMode() = default;

  virtual engine::ReactiveProperty<engine::BigInteger>& Money() = 0;
  virtual StageData& GetStageData() = 0;
  virtual void SetStageData(std::unique_ptr<StageData> stage) = 0;
  virtual engine::DateTime LastLoginTime() const = 0;
  virtual void SetLastLoginTime(engine::DateTime time) = 0;
  // The `order` of every stage upgrade bought on the current stage, in order of purchase.
  virtual engine::ReactiveList<int>& UpdatedData() = 0;
  virtual MainFoodData& GetMainFoodData() = 0;
  virtual void SetMainFoodData(std::unique_ptr<MainFoodData> food) = 0;
};

// The main game's mode data; also the base of the event's.
class UserDataMain : public IUserDataMode {
 public:
  UserDataMain();
  UserDataMain(const UserDataMain&) = delete;
  UserDataMain& operator=(const UserDataMain&) = delete;

  engine::ReactiveProperty<engine::BigInteger>& Money() override { return money_; }
  StageData& GetStageData() override { return *stage_; }
  void SetStageData(std::unique_ptr<StageData> stage) override;
  engine::DateTime LastLoginTime() const override { return lastLoginTime_; }
  void SetLastLoginTime(engine::DateTime time) override { lastLoginTime_ = time; }
  engine::ReactiveList<int>& UpdatedData() override { return updatedData_; }
  MainFoodData& GetMainFoodData() override { return *mainFood_; }
  void SetMainFoodData(std::unique_ptr<MainFoodData> food) override;

 private:
  engine::ReactiveProperty<engine::BigInteger> money_;
  std::unique_ptr<StageData> stage_;
  engine::DateTime lastLoginTime_;
  engine::ReactiveList<int> updatedData_;
  std::unique_ptr<MainFoodData> mainFood_;
};

// The live event's mode data: the same fields, kept apart from the main game's.
class UserDataEvent final : public UserDataMain {};
