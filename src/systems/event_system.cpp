#include "systems/event_system.h"

#include "core/time_system.h"
#include "masterdata/shop_tables.h"
#include "masterdata/tables.h"
#include "playerdata/user_data_system.h"

namespace Varnholt {

void EventSystem::Init() {}

void EventSystem::InitMission() {}

void EventSystem::UpdateEventStaffTime() {}

void EventSystem::UpdateOneSeconds() {}

void EventSystem::EndEvent() {
  // Bought packages of this kind belong to the event that ends.
  constexpr int kEventPackageType = 3;
  UserDataSystem* user = UserDataSystem::Active();
  if (user == nullptr) {
    return;
  }
  user->userEventData.SetEventIdx(-1, -1, ::TimeSystem::GetCurTime(), event_rapidcat_apeeartime);
  UserDataEvent& mode = user->CurEventData();
  mode.UpdatedData().Clear();
  mode.Money().Set(engine::BigInteger(0));
  mode.SetLastLoginTime(engine::DateTime());
  const Tables* tables = Tables::Instance();
  const auto* packages = tables == nullptr ? nullptr : tables->GetTable<ShopPackage>();
  auto& bought = user->ShopData.PurchasePackages;
  for (std::size_t i = bought.Count(); i-- > 0;) {
    const ShopPackageData* row = packages == nullptr ? nullptr : packages->GetData(bought[i]);
    if (row != nullptr && row->package_type() == kEventPackageType) {
      bought.RemoveAt(i);
    }
  }
  user->Save(false);
}

}  // namespace Varnholt
