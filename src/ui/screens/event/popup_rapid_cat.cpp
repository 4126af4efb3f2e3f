/*
 * Offers the event cat for hire, either for a watched ad or for a purchase. The buttons are wired
 * once when the popup is created; each showing refills the texts and subscribes to the offer flag,
 * and disabling drops that subscription. Both click handlers pass the same checks, raise busy_ and
 * hand over callbacks that reach the popup through a handle, so an answer may come after the popup
 * has gone. A successful answer ends in a new cat on the restaurant stage and a closed popup.
 */
#include "ui/screens/event/popup_rapid_cat.h"

#include <string>

#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/shop_tables.h"
#include "platform/plugin_system.h"
#include "platform/vh_max_prop.h"
#include "playerdata/records/event_data.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/event_system.h"
#include "systems/shop_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/screens/event/event_screen_data.h"
#include "ui/screens/event/screen_texts.h"

namespace {

using namespace event_screen_data;

constexpr int kSecondsPerMinute = 60;

// A missing root or restaurant gives null, so callers must test the result.
InGameRestaurantStage* Stage() {
  GameRoot* root = GameRoot::Existing();
  InGameRestaurant* restaurant =
      root != nullptr ? root->InGameSystem().GetInGame<InGameRestaurant>() : nullptr;
  return restaurant != nullptr ? restaurant->GetStage() : nullptr;
}

// Without event progress the count is 0, so the popup still has a number to show.
int Hired() {
  const EventData* data = Progress();
  return data != nullptr ? static_cast<int>(data->EventStaffs.size()) : 0;
}

// The listener keeps a handle instead of a pointer, so a click after the popup is destroyed finds
// null and does nothing. A missing button is skipped.
void Listen(engine::Button* button, PopupRapidCat& popup, void (PopupRapidCat::*handler)()) {
  if (button == nullptr) {
    return;
  }
  button->OnClick().AddListener([self = engine::Handle<PopupRapidCat>(&popup), handler] {
    if (PopupRapidCat* live = self.Get()) {
      (live->*handler)();
    }
  });
}

}  // namespace

void PopupRapidCat::OnCreate() {
  UIBase::OnCreate();
  Listen(AdsBtn.Get(), *this, &PopupRapidCat::OnClickAds);
  Listen(BuyBtn.Get(), *this, &PopupRapidCat::OnClickBuy);
  if (engine::Button* dim = HideDim.Get()) {
    dim->OnClick().AddListener([self = engine::Handle<PopupRapidCat>(this)] {
      if (PopupRapidCat* popup = self.Get(); popup != nullptr && popup->IsOpen()) {
        popup->Hide();
      }
    });
  }
  // The price is set once here, while the texts that depend on progress or theme are rebuilt at
  // each showing.
  screen_texts::Set(PriceText, ShopEtcPrice(kRapidCatShopIdx));
}

void PopupRapidCat::OnDisable() {
  disposables.Clear();
  UIBase::OnDisable();
}

void PopupRapidCat::OnShowBefore() {
  UIBase::OnShowBefore();
  Varnholt::EventSystem* events = Events();
  if (events == nullptr) {
    return;
  }
  // The setting is in seconds and the text shows minutes: 300 is shown as 5.
  screen_texts::Set(ActiveTimeText,
                    screen_texts::Format(
                        "str_event_rapidcat_ad",
                        std::to_string(events->event_rapidcat_ad_activetime / kSecondsPerMinute)));
  screen_texts::Set(StaffCountText,
                    screen_texts::Format("str_event_rapidcat_maxcount", std::to_string(Hired()),
                                         std::to_string(events->event_rapidcat_max_count)));
  // Without a row for the current theme there is no name to fill in, so the description keeps its
  // former text.
  if (ThemeRow(CurrentTheme()) != nullptr) {
    screen_texts::Set(DescText, screen_texts::Format("str_event_rapidcat_purchase_desc",
                                                     ThemeName(CurrentTheme())));
  }
  // Clearing first keeps a repeated showing from leaving two subscriptions behind.
  disposables.Clear();
  const engine::Handle<PopupRapidCat> self(this);
  // The offer went (hired elsewhere, the event over): nothing is left to take here.
  disposables.Add(events->EventStaffProperty.Subscribe([self](const bool& offered) {
    if (offered) {
      return;
    }
    if (GameRoot* root = GameRoot::Existing()) {
      // The close is put off to the end of the frame and the popup is looked at again then,
      // because it may have closed or become busy in between.
      root->WaitEndFrameCallback([self] {
        if (PopupRapidCat* popup = self.Get();
            popup != nullptr && popup->IsOpen() && !popup->busy_) {
          popup->Hide();
        }
      });
    }
  }));
}

// With a maximum of 3, two hired cats leave the offer open and three close it. The stage counts
// too, because a hired cat has to be placed there.
bool PopupRapidCat::OfferOpen() {
  const Varnholt::EventSystem* events = Events();
  return events != nullptr && events->EventStaffProperty.Value() &&
         Hired() < events->event_rapidcat_max_count && Stage() != nullptr;
}

void PopupRapidCat::Hire(bool isAd) {
  if (InGameRestaurantStage* stage = Stage()) {
    stage->AddEventStaff(isAd);
  }
  // The popup can have been closed while the ad or purchase was running, so it is hidden only if
  // still open.
  if (IsOpen()) {
    Hide();
  }
}

void PopupRapidCat::OnClickAds() {
  GameRoot* root = GameRoot::Existing();
  VhMaxProp* ads = root != nullptr ? root->PluginSystem().ADProp.get() : nullptr;
  if (ads == nullptr || busy_ || !IsOpen() || !OfferOpen()) {
    return;
  }
  // Raised before the call, so that an answer arriving at once still finds the flag set and can
  // clear it.
  busy_ = true;
  ads->ShowRewardAD(VhMaxProp::AdRewardType::RapidCat,
                    [self = engine::Handle<PopupRapidCat>(this)](bool success) {
                      PopupRapidCat* popup = self.Get();
                      if (popup == nullptr) {
                        return;
                      }
                      // Cleared on failure as well, or both buttons would stay blocked after an ad
                      // that gave no reward.
                      popup->busy_ = false;
                      // A watched ad hires the offer only while it is still there.
                      if (success && OfferOpen()) {
                        popup->Hire(true);
                      }
                    });
}

void PopupRapidCat::OnClickBuy() {
  GameRoot* root = GameRoot::Existing();
  const auto* etc = UiTables::Table<Varnholt::ShopEtc>();
  const auto* row = etc != nullptr ? etc->GetData(kRapidCatShopIdx) : nullptr;
  // The shop row is required because the product id and index of the purchase come from it.
  if (root == nullptr || row == nullptr || busy_ || !IsOpen() || !OfferOpen()) {
    return;
  }
  busy_ = true;
  const engine::Handle<PopupRapidCat> self(this);
  root->ShopSystem().InappPurchase(
      row->product_id(), row->idx(), ShopSystem::InAppPurchaseLocation::shop,
      [self] {
        // Paid: the cat is the player's, even when the popup went meanwhile.
        if (PopupRapidCat* popup = self.Get()) {
          popup->busy_ = false;
          // Unlike the ad path, this does not ask OfferOpen again: the payment alone decides.
          popup->Hire(false);
        } else if (InGameRestaurantStage* stage = Stage()) {
          stage->AddEventStaff(false);
        }
      },
      [self] {
        if (PopupRapidCat* popup = self.Get()) {
          // Without a purchase only the flag is released, and the popup stays as it is for another
          // try.
          popup->busy_ = false;
        }
      });
}
