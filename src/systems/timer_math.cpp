/*
 * Keeps a clock that never steps back: it returns the latest time seen, so after a setback it
 * holds still until real time catches up. Seeding raises that mark to the login times in the
 * loaded user data.
 */
#include "systems/timer_math.h"

#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "playerdata/user_data_system.h"

engine::DateTime SteadyGameClock::Now() {
  const engine::DateTime now = TimeSystem::GetCurTime();
  if (now > latest_) {
    latest_ = now;
  }
  return latest_;
}

void SteadyGameClock::SeedFromSavedStamps() {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  const UserDataSystem& user = root->UserData();
  for (const IUserDataMode* mode : {static_cast<const IUserDataMode*>(user.mainData.get()),
                                    static_cast<const IUserDataMode*>(user.eventData.get())}) {
    if (mode != nullptr && mode->LastLoginTime() > latest_) {
      latest_ = mode->LastLoginTime();
    }
  }
}
