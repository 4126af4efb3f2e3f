#include "platform/in_app_purchase_manager.h"

#include "engine/log/log.h"

namespace Varnholt {

void InAppPurchaseManager::Init() {
  engine::Log().info("In-app purchases are not set up yet: the store stays closed this run");
}

}  // namespace Varnholt
