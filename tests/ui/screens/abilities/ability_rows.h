#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "playerdata/records/ability_data.h"
#include "playerdata/user_data_system.h"
#include "ui/screens/abilities/item_ability.h"
#include "ui/screens/abilities/popup_ability.h"

// What the abilities popup's tests set up and look for: owned abilities and the popup's rows.
namespace ability_testing {

inline void Own(UserDataSystem& user, int idx, int level) {
  auto ability = std::make_shared<AbilityData>();
  ability->Idx = idx;
  ability->Level = level;
  ability->Create();
  user.AbilityData.Add(ability);
}

// The popup's row of the ability idx; none while the list holds no such row.
inline ItemAbility* Row(PopupAbility& popup, int idx) {
  engine::SceneObject& content = popup.Scroll->Content()->Owner();
  for (std::size_t i = 0; i < content.ChildCount(); ++i) {
    ItemAbility* item = content.Child(i).GetComponent<ItemAbility>();
    if (item != nullptr && item->AbilityIdx == idx) {
      return item;
    }
  }
  return nullptr;
}

}  // namespace ability_testing
