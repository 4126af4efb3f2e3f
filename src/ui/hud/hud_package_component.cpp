/*
 * Chooses the one package the HUD badge offers and keeps it current while the badge is in use.
 * OnEnable either follows the shop data and draws, or, with packages locked, hides the badge and
 * waits for the upgrade that unlocks them. The subscriptions made in Follow lead back to
 * DrawPackageInfo, which filters and sorts the active packages, stores the winner in Info and
 * PackageIdx and shows or hides the object. Update carries out postponed redraws and the daily
 * countdown, and a tap hands PackageIdx to the package page.
 */
#include "ui/hud/hud_package_component.h"

#include <algorithm>
#include <vector>

#include "core/config.h"
#include "core/project_utility_progress.h"
#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "core/utility.h"
#include "engine/core/runtime.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/general_tables.h"
#include "masterdata/shop_tables.h"
#include "playerdata/records/shop_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "systems/event_system.h"
#include "systems/shop_system.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/collection/page_package.h"
#include "ui/screens/shop/package_rows.h"
#include "ui/screens/shop/shop_look.h"

namespace {

constexpr int kHudShowType = 2;
// These three are values of package_type(), while kHudShowType above is one of show_type(). Type 1
// hides the time label, type 2 counts down to midnight, and type 3 takes its time from the event
// system and goes first in event play.
constexpr int kNoTimeLimit = 1;
constexpr int kDaily = 2;
constexpr int kEvent = 3;

bool PackageOpen() {
  return ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::package);
}

}  // namespace

void HudPackageComponent::OnCreate() {
  if (engine::Button* button = PackageBtn.Get()) {
    // Added at creation and not in OnEnable, so showing the badge again adds no second listener
    // and one tap opens the page once.
    button->OnClick().AddListener([self = engine::Handle<HudPackageComponent>(this)] {
      if (HudPackageComponent* badge = self.Get()) {
        badge->OnClickPackage();
      }
    });
  }
}

void HudPackageComponent::OnEnable() {
  disposables.Clear();
  contentsOpenDisposables.Clear();
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  if (PackageOpen()) {
    Follow();
    DrawPackageInfo();
    return;
  }
  // Hidden before the wait below is set up: OnDisable clears contentsOpenDisposables, so a
  // subscription made ahead of this call would be lost with it.
  Owner().SetActive(false);
  const auto* opens = UiTables::Table<Varnholt::ContentsOpen>();
  const auto* unlock = opens != nullptr
                           ? opens->GetData(static_cast<int>(Config::ContentsOpenType::package))
                           : nullptr;
  IUserDataMode* mode = root->UserData().CurMode;
  // The wait makes sense only in the stage that holds the unlocking upgrade. In another stage
  // nothing is followed, and the check is made again at the next OnEnable.
  if (unlock == nullptr || mode == nullptr ||
      mode->GetStageData().StageIdx != unlock->open_stage()) {
    return;
  }
  const int order = unlock->open_upgrade_order();
  engine::Handle<HudPackageComponent> self(this);
  mode->UpdatedData()
      .ObserveAdd([self, order](const engine::ListAddEvent<int>& added) {
        HudPackageComponent* badge = self.Get();
        // Only the unlocking upgrade counts: with an open_upgrade_order of 12, adding 11 changes
        // nothing and adding 12 ends the wait and draws.
        if (badge == nullptr || added.value != order) {
          return;
        }
        badge->contentsOpenDisposables.Clear();
        // Followed from now on, even while hidden, so a later offer can show the badge.
        badge->Follow();
        badge->DrawPackageInfo();
      })
      .AddTo(contentsOpenDisposables);
}

void HudPackageComponent::Follow() {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  // Follow is reached from OnEnable and from the unlock callback; clearing first keeps a repeated
  // call from doubling the subscriptions.
  disposables.Clear();
  engine::Handle<HudPackageComponent> self(this);
  const auto draw = [self] {
    if (HudPackageComponent* badge = self.Get()) {
      badge->DrawPackageInfo();
    }
  };
  ShopData& shop = root->UserData().ShopData;
  shop.PurchasePackages.ObserveAdd([draw](const engine::ListAddEvent<int>&) { draw(); })
      .AddTo(disposables);
  // The callers draw once the subscriptions stand.
  shop.DailyBuyTime.SubscribeSkipFirst([draw](const engine::DateTime&) { draw(); })
      .AddTo(disposables);
  // A rebuild adds its rows in one burst: drawn once, the frame after.
  root->ShopSystem()
      .ActivePackages
      .ObserveAdd([self](const engine::ListAddEvent<const Varnholt::ShopPackageData*>&) {
        HudPackageComponent* badge = self.Get();
        if (badge == nullptr) {
          return;
        }
        if (!badge->Owner().ActiveInHierarchy()) {
          // A hidden badge has no frames to wait for.
          badge->DrawPackageInfo();
          return;
        }
        // Each row of a burst on frame 50 sets the same flag and frame number, and the first
        // Update on frame 51 or later draws once for all of them.
        badge->redrawNextFrame_ = true;
        badge->changedOnFrame_ = badge->GetRuntime().GetTime().frameCount;
      })
      .AddTo(disposables);
}

void HudPackageComponent::OnDisable() {
  disposables.Clear();
  contentsOpenDisposables.Clear();
  eventTimeDispsables.Clear();
  // A postponed redraw can be dropped here, since OnEnable draws afresh when packages are open.
  redrawNextFrame_ = false;
}

void HudPackageComponent::DrawPackageInfo() {
  GameRoot* root = GameRoot::Existing();
  const bool open = PackageOpen();
  std::vector<const Varnholt::ShopPackageData*> candidates;
  if (root != nullptr) {
    for (const Varnholt::ShopPackageData* row : root->ShopSystem().ActivePackages) {
      if (row != nullptr && row->show_type() == kHudShowType) {
        candidates.push_back(row);
      }
    }
  }
  const bool eventPlay = root != nullptr && root->CurGameType == GameType::Event;
  // In event play an event package with order 5 beats a daily one with order 1; outside it the
  // daily one wins. Equal orders keep their sequence in ActivePackages because the sort is stable.
  std::stable_sort(candidates.begin(), candidates.end(), [eventPlay](const auto* a, const auto* b) {
    if (eventPlay && (a->package_type() == kEvent) != (b->package_type() == kEvent)) {
      return a->package_type() == kEvent;
    }
    return a->order() < b->order();
  });
  // The timer of the offer drawn before goes with it; the label shows the offer on display.
  eventTimeDispsables.Clear();
  if (!open || candidates.empty()) {
    // A null Info stops the countdown in Update, and an index of -1 makes OnClickPackage ignore
    // taps.
    Info = nullptr;
    PackageIdx = -1;
    // With packages open but none to offer, the subscriptions are not cleared here, so a badge
    // that was already hidden can still return when a package is added.
    if (!open) {
      disposables.Clear();
    }
    // Hiding a shown badge disables it, which lets go of everything it follows.
    Owner().SetActive(false);
    return;
  }
  Owner().SetActive(true);
  Info = candidates.front();
  PackageIdx = Info->idx();
  shop_look::SetText(PackageName.Get(), UiTables::Text(Info->name()));
  SetImageSprite(PackageIcon.Get(), shop_look::ShopSprite(Info->icon()));
  Varnholt::Utility::SetActiveCheck(LimitTimeObj, Info->package_type() != kNoTimeLimit);
  // Written at once, because the next tick in Update may be up to about a second away and the
  // label would show the earlier offer's time until then.
  if (Info->package_type() == kDaily) {
    UpdateLimitTime();
  }
  if (Info->package_type() == kEvent && root != nullptr) {
    engine::Handle<HudPackageComponent> self(this);
    root->EventSystem()
        .EventTimeProperty
        .Subscribe([self](const int& seconds) {
          HudPackageComponent* badge = self.Get();
          // At zero or below the label keeps the last time written.
          if (badge != nullptr && seconds > 0) {
            shop_look::SetText(badge->LimitTime.Get(),
                               Varnholt::Utility::GetTimeStringFormattingShort(seconds));
          }
        })
        .AddTo(eventTimeDispsables);
  }
}

void HudPackageComponent::Update(float frameTime) {
  // Runs ahead of the countdown, so the code below already works with the newly chosen Info.
  if (redrawNextFrame_ && GetRuntime().GetTime().frameCount > changedOnFrame_) {
    redrawNextFrame_ = false;
    DrawPackageInfo();
  }
  if (Info == nullptr || Info->package_type() == kNoTimeLimit) {
    return;
  }
  deltaTime += frameTime;
  // The remainder is thrown away: frames of 0.4 s add up to 1.2, the label is written and counting
  // restarts at 0. The label does not drift, as its text comes from the clock and not from
  // deltaTime.
  if (deltaTime > 1.0f) {
    deltaTime = 0.0f;
    UpdateLimitTime();
  }
}

void HudPackageComponent::UpdateLimitTime() {
  // Event packages get past the check in Update and stop here; their label is written by the
  // EventTimeProperty subscription.
  if (Info == nullptr || Info->package_type() != kDaily) {
    return;
  }
  shop_look::SetText(LimitTime.Get(), Varnholt::Utility::GetTimeStringFormattingShort(
                                          SecondsToMidnight(TimeSystem::GetCurTime())));
}

void HudPackageComponent::OnClickPackage() {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr || PackageIdx < 0) {
    return;
  }
  // Copied because the page may still have to load and be shown on a later frame, by which time a
  // redraw may have changed PackageIdx. The page then shows the package that was tapped.
  const int idx = PackageIdx;
  root->UISystem().OpenUI<PagePackage>(
      [idx](PagePackage* page) {
        if (page != nullptr) {
          page->Show(ShopSystem::InAppPurchaseLocation::popup, idx);
        }
      },
      {}, true, -1);
}
