#pragma once

#include "engine/core/handle.h"
#include "engine/reactive/subscription.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Button;
class Text;
}  // namespace engine

// The rapid cat waiting to be hired: for a while after a watched ad, or for the rest of the
// theme by purchase. One offer hires one cat and is paid once: while an ad or a purchase is
// running both buttons wait for it, and the popup closes when the offer is gone.
class PopupRapidCat : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupRapidCat"};

  engine::Handle<engine::Button> AdsBtn;
  engine::Handle<engine::Button> BuyBtn;
  engine::Handle<engine::Button> HideDim;
  engine::Handle<engine::Text> PriceText;
  engine::Handle<engine::Text> ActiveTimeText;
  engine::Handle<engine::Text> StaffCountText;
  engine::Handle<engine::Text> DescText;

  void OnShowBefore() override;
  void OnClickAds();
  void OnClickBuy();
  // An ad or a purchase of this popup is waiting for its answer.
  bool Busy() const { return busy_; }

  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  // The offer is still there to take.
  static bool OfferOpen();
  void Hire(bool isAd);

  engine::SubscriptionGroup disposables;
  bool busy_ = false;
};
