/*
 * Ties an ability's saved level to its observable mirror.
 */
#include "playerdata/records/ability_data.h"

#include "playerdata/user_data_system.h"

void AbilityData::Create() {
  // Dropped before the Set, which could otherwise request a save through the old binding.
  bindings_.Clear();
  LevelProperty.Set(Level);
  bindings_.Add(LevelProperty.SubscribeSkipFirst([this](int value) {
    Level = value;
    UserDataSystem::RequestSave();
  }));
}
