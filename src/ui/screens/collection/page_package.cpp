/*
 * Shows one sale package at a time and carries its purchase through to the rewards. Show finds the
 * row and loads its prefab under Root; when the load lands, the offer view is filled and its click
 * is wired to BuyPackage. BuyPackage hands the product to the shop system with a callback that
 * runs GrantPurchase and then hides the page. PackageIdx, loaded_, loading_ and loadTag_ tie these
 * asynchronous steps together, while the granting half is static and needs no living page.
 */
#include "ui/screens/collection/page_package.h"

#include <memory>
#include <string>

#include "core/config.h"
#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/assets/assets.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets/button.h"
#include "masterdata/shop_tables.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/records/shop_data.h"
#include "playerdata/user_data_system.h"
#include "ui/framework/screen_builder.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/shop/package_component.h"
#include "ui/screens/shop/package_rows.h"
#include "ui/screens/shop/popup_purchase_done.h"
#include "ui/screens/shop/shop_look.h"

namespace {

using Varnholt::RectSpec;

// The package_type whose purchase also stamps DailyBuyTime.
constexpr int kDailyPackage = 2;

void Build(Varnholt::ScreenBuilder& b, PagePackage& page) {
  engine::SceneObject& root = b.Root();
  shop_look::Panel(b.Node(root, "Dimmer"), shop_look::kDimmer, true);
  engine::SceneObject& holder = b.Node(root, "Root", RectSpec::Centered({640.0f, 980.0f}));
  // Offer views are instantiated under this holder, so Show can load nothing until it is set.
  page.Root = holder.GetHandle();
  // Above the panel's corner, clear of the title.
  b.CloseButton(page, root, RectSpec::At({1.0f, 1.0f}, {88.0f, 88.0f}, {-64.0f, -96.0f}));
  b.Animator(page, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Fade));
}

}  // namespace

void PagePackage::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PagePackage>(assets, Varnholt::UIBaseType::Page, &Build);
}

void PagePackage::CustomSortingOrder() {
  if (engine::Canvas* canvas = GetCanvas()) {
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(shop_look::kPackagePageOrder);
  }
}

void PagePackage::Show(ShopSystem::InAppPurchaseLocation location, int Idx) {
  Location = location;
  const Varnholt::ShopPackageData* row = PackageRow(Idx);
  if (row == nullptr) {
    engine::Log().error("package page: no ShopPackage row {}", Idx);
    return;
  }
  engine::Runtime* runtime = engine::Runtime::Current();
  // A view is made from one row's prefab, so a different row needs a fresh load. With package 3 on
  // view, Show(5) releases that view and resets PackageIdx to -1 before loading, while Show(3)
  // keeps it and returns below.
  if (loaded_ && PackageIdx != row->idx()) {
    if (runtime != nullptr) {
      runtime->GetAssets().Release(loaded_);
    }
    loaded_ = {};
    Package = {};
    PackageIdx = -1;
  }
  if (loaded_ || loading_) {
    // The same row, or a load under way that will draw the newest row when it lands.
    PackageIdx = row->idx();
    return;
  }
  PackageIdx = row->idx();
  // The index is already stored but no load is marked as running, so a later Show for the same row
  // tries again.
  if (runtime == nullptr || !Root) {
    return;
  }
  loading_ = true;
  const std::uint64_t tag = ++loadTag_;
  runtime->GetAssets().Instantiate(
      row->prefab(), Root,
      [self = engine::Handle<PagePackage>(this), tag](engine::Handle<engine::SceneObject> view) {
        // The page may be gone by the time the load lands, so it is reached through its handle.
        PagePackage* page = self.Get();
        if (page == nullptr || tag != page->loadTag_) {
          return;
        }
        // Cleared before the view is checked, so that a failed load does not block the next Show.
        page->loading_ = false;
        PackageComponent* offer = view ? view->GetComponent<PackageComponent>() : nullptr;
        if (offer == nullptr) {
          engine::Log().error("package page: no offer view for package {}", page->PackageIdx);
          return;
        }
        page->loaded_ = view;
        page->Package = offer;
        offer->Set(page->PackageIdx);
        offer->ClickCb = [self](int idx) {
          if (PagePackage* live = self.Get()) {
            live->BuyPackage(idx);
          }
        };
      });
}

void PagePackage::BuyPackage(int idx) {
  const Varnholt::ShopPackageData* row = PackageRow(idx);
  GameRoot* root = GameRoot::Existing();
  // An unknown row or a page that is not open starts no purchase.
  if (row == nullptr || root == nullptr || !IsOpen()) {
    return;
  }
  root->ShopSystem().InappPurchase(row->product_id(), row->idx(), Location,
                                   [self = engine::Handle<PagePackage>(this), idx] {
                                     // Paid is paid: the grant does not wait for the page,
                                     // which a stage change may have unloaded meanwhile.
                                     GrantPurchase(idx);
                                     if (PagePackage* page = self.Get()) {
                                       page->Hide();
                                     }
                                   });
}

void PagePackage::GrantPurchase(int idx) {
  GameRoot* root = GameRoot::Existing();
  const Varnholt::ShopPackageData* row = PackageRow(idx);
  if (root == nullptr || row == nullptr) {
    return;
  }
  root->UISystem().OpenUI<PopupPurchaseDone>(
      [idx](PopupPurchaseDone* popup) {
        if (popup != nullptr) {
          popup->Set(idx);
        }
      },
      {}, true, -1);
  ShopData& shop = root->UserData().ShopData;
  if (row->package_type() == kDailyPackage) {
    shop.DailyBuyTime.Set(TimeSystem::GetCurTime());
  }
  // Removing first keeps a package bought again from being listed twice; its entry is added anew.
  shop.PurchasePackages.Remove(idx);
  shop.PurchasePackages.Add(idx);
  shop.LastPurchasePackage.Set(idx);
  for (const PackageElement& e : ElementsOf(*row)) {
    SetReward(e.type, e.idx, e.grade, engine::BigInteger(e.count));
  }
}

void PagePackage::SetReward(int type, int idx, int grade, const engine::BigInteger& count) {
  GameRoot* root = GameRoot::Existing();
  // A negative type grants nothing.
  if (type < 0 || root == nullptr) {
    return;
  }
  // Costumes leave here, since they are kept as records of their own and not as an amount.
  if (type == static_cast<int>(Config::RewardType::Costume)) {
    root->UserData().AddCostume(std::make_shared<CostumeData>(0, idx, grade, 1));
    return;
  }
  root->UserData().SetReward(type, idx, count, true);
}
