#include "playerdata/records/main_food_data.h"

#include "playerdata/user_data_system.h"

MainFoodData::MainFoodData() {
  // Making the record requests nothing: only values set afterwards are written back.
  binding_ = SelectFoodProperty.SubscribeSkipFirst([this](int value) {
    SelectFood = value;
    UserDataSystem::RequestSave();
  });
}

void MainFoodData::Create() {
  binding_.Dispose();
  SelectFoodProperty.Set(SelectFood);
  binding_ = SelectFoodProperty.Subscribe([this](int value) {
    SelectFood = value;
    UserDataSystem::RequestSave();
  });
}
