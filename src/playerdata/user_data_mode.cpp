/*
 * Starts a play mode with zero money and non-null stage and food records; the setters ignore null,
 * so the getters can dereference.
 */
#include "playerdata/user_data_mode.h"

UserDataMain::UserDataMain()
    : money_(engine::BigInteger(0)),
      stage_(std::make_unique<StageData>()),
      mainFood_(std::make_unique<MainFoodData>()) {}

void UserDataMain::SetStageData(std::unique_ptr<StageData> stage) {
  if (stage) {
    stage_ = std::move(stage);
  }
}

void UserDataMain::SetMainFoodData(std::unique_ptr<MainFoodData> food) {
  if (food) {
    mainFood_ = std::move(food);
  }
}
