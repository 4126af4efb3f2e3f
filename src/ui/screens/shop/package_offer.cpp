/*
 * Picks the package to offer now and opens its page. OfferToMake only reads: it filters and sorts
 * the active packages and compares the result with the last stamp. Open writes that stamp once the
 * page has loaded, and its closing callback brings up the HUD's package area. The two meet in
 * ShopData's LoginShowPopupTime and LoginShowPopupLastIdx, so a change to how one is written
 * affects the other's test.
 */
#include "ui/screens/shop/package_offer.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/config.h"
#include "core/project_utility_progress.h"
#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/assets/assets.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "masterdata/shop_tables.h"
#include "playerdata/records/shop_data.h"
#include "playerdata/user_data_system.h"
#include "systems/shop_system.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_total.h"
#include "ui/screens/collection/page_package.h"

namespace package_offer {

namespace {

// The package rows the offer may show.
constexpr int kOfferShowType = 2;

// Runs when the icon's flight ends, so it looks up the game root and the HUD afresh; either may be
// gone by then.
void ShowPackageArea() {
  GameRoot* root = GameRoot::Existing();
  if (HUDTotal* hud = root != nullptr ? root->UISystem().GetUI<HUDTotal>() : nullptr) {
    hud->ShowPackageArea(true);
  }
}

}  // namespace

const Varnholt::ShopPackageData* OfferToMake(GameRoot& root, engine::DateTime now) {
  if (!ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::package)) {
    return nullptr;
  }
  std::vector<const Varnholt::ShopPackageData*> candidates;
  for (const Varnholt::ShopPackageData* row : root.ShopSystem().ActivePackages) {
    // Null entries are dropped here because the sort and the search below dereference every
    // candidate.
    if (row != nullptr) {
      candidates.push_back(row);
    }
  }
  // Equal orders keep the shop's own order.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto* a, const auto* b) { return a->order() < b->order(); });
  // The show type is tested after sorting, so the lowest order among the marked rows wins. With
  // orders 1, 2 and 3 and only 2 and 3 marked, the offer is 2.
  const auto offer = std::find_if(candidates.begin(), candidates.end(), [](const auto* row) {
    return row->show_type() == kOfferShowType;
  });
  if (offer == candidates.end()) {
    return nullptr;
  }
  const ShopData& shop = root.UserData().ShopData;
  // Calendar days are compared, not a span of 24 hours: a package shown at 23:50 may be offered
  // again at 00:10. A different package may be offered on the same day.
  const bool sameDay = now.StartOfDay() == shop.LoginShowPopupTime.StartOfDay();
  if (sameDay && (*offer)->idx() == shop.LoginShowPopupLastIdx) {
    return nullptr;
  }
  return *offer;
}

void Open(GameRoot& root, int idx, std::function<void()> closed) {
  engine::Runtime* runtime = engine::Runtime::Current();
  if (runtime == nullptr ||
      !runtime->GetAssets().HasTemplate(std::string(PagePackage::UIPath.Path()))) {
    engine::Log().warn("package offer: no package page to open");
    if (closed) {
      closed();
    }
    return;
  }
  root.UISystem().OpenUI<PagePackage>(
      [idx](PagePackage* page) {
        // Fetched again and not captured from the root parameter, because this callback runs when
        // the page has loaded and not within Open itself.
        GameRoot* live = GameRoot::Existing();
        if (page == nullptr || live == nullptr) {
          return;
        }
        UserDataSystem& user = live->UserData();
        // Day and package are written together, since OfferToMake holds an offer back only when
        // both match.
        user.ShopData.LoginShowPopupTime = TimeSystem::GetCurTime();
        user.ShopData.LoginShowPopupLastIdx = idx;
        user.AddRecordCount(Config::RecordCountKeys::ViewPackagePopup, 1);
        user.Save(false);
        page->Show(ShopSystem::InAppPurchaseLocation::popup, idx);
      },
      [idx, closed = std::move(closed)] {
        GameRoot* live = GameRoot::Existing();
        HUDTotal* hud = live != nullptr ? live->UISystem().GetUI<HUDTotal>() : nullptr;
        if (hud != nullptr) {
          if (!live->UserData().ShopData.PurchasePackages.Empty()) {
            hud->ShowPackageArea(true);
          } else {
            ProjectUtility::PackageGetEffect(hud->GetPackagePos(), idx, [] { ShowPackageArea(); });
          }
        }
        // Kept outside the HUD check, so the caller can go on even when there is no HUD to show
        // the package in.
        if (closed) {
          closed();
        }
      },
      true, -1);
}

}  // namespace package_offer
