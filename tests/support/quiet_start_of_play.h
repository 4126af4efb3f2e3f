#pragma once

#include "core/time/time_system.h"
#include "playerdata/records/shop_data.h"
#include "playerdata/user_data_system.h"

namespace testing_support {

// From stage 3 on, the start of play greets a returning player with the day's package offer and
// the helped-while-away reward, each a screen over the floor. Tests that look at the floor or at
// another screen count both as given today.
inline void CountStartOfPlayGreetingsAsGiven(UserDataSystem& user, int offeredPackage = 1) {
  user.ShopData.LoginShowPopupTime = TimeSystem::GetCurTime();
  user.ShopData.LoginShowPopupLastIdx = offeredPackage;
  user.LastHelpedTime = TimeSystem::GetCurTime();
}

// Only the helped-while-away reward: for tests of the package offer itself.
inline void CountHelpedRewardAsGiven(UserDataSystem& user) {
  user.LastHelpedTime = TimeSystem::GetCurTime();
}

}  // namespace testing_support
