#include "systems/event_system.h"

#include <vector>

#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/math/big_integer.h"
#include "engine/time/date_time.h"
#include "masterdata/event_tables.h"
#include "masterdata/shop_tables.h"
#include "masterdata/tables.h"
#include "playerdata/user_data_system.h"

namespace Varnholt {

namespace {

// Packages of this type are sold only during an event and go with it.
constexpr int kEventPackageType = 3;

}  // namespace

void EventSystem::Init() {}

void EventSystem::InitMission() {}

void EventSystem::UpdateEventStaffTime() {}

void EventSystem::UpdateOneSeconds() {}

const Tables* EventSystem::MasterData() const {
  return tables_ != nullptr ? tables_ : Tables::Instance();
}

bool EventSystem::isEnableEnter() const {
  const int idx = CurOpenedEventIdx.Value();
  const Tables* tables = MasterData();
  const auto* events = tables != nullptr ? tables->GetTable<EventInfo>() : nullptr;
  const EventInfoData* row = idx >= 0 && events != nullptr ? events->GetData(idx) : nullptr;
  if (row == nullptr) {
    return false;
  }
  const engine::DateTime start = TimeSystem::GetConvertUSTimeFromString(row->start_date());
  const engine::DateTime end = TimeSystem::GetConvertUSTimeFromString(row->end_date());
  const engine::DateTime now = TimeSystem::GetCurTime();
  return start <= now && now <= end;
}

void EventSystem::EndEvent() {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  UserDataSystem& user = root->UserData();
  // An ended event offers no rapid cat, so no appear time is needed.
  user.userEventData.SetEventIdx(-1, -1, TimeSystem::GetCurTime(), 0);
  if (user.eventData) {
    user.eventData->UpdatedData().Clear();
    user.eventData->Money().Set(engine::BigInteger(0));
    user.eventData->SetLastLoginTime(engine::DateTime());
  }
  const Tables* tables = MasterData();
  if (const auto* packages = tables != nullptr ? tables->GetTable<ShopPackage>() : nullptr) {
    std::vector<int> eventPackages;
    for (const int idx : user.ShopData.PurchasePackages) {
      const ShopPackageData* row = packages->GetData(idx);
      if (row != nullptr && row->package_type() == kEventPackageType) {
        eventPackages.push_back(idx);
      }
    }
    for (const int idx : eventPackages) {
      user.ShopData.PurchasePackages.Remove(idx);
    }
  }
  user.Save(false);
}

}  // namespace Varnholt
