#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/reactive/subscription.h"

namespace engine {
class Image;
}  // namespace engine

// A notice shown while the player has a suitcase to open, with the picture of one of them. It
// follows the shop state's list of openable suitcases and the position the shop moves along it.
class BoxOpenNotiObj : public engine::Component {
 public:
  engine::Handle<engine::Image> BoxImg;
  engine::Handle<engine::Image> BoxOutlineImg;

  // The Suitcase row pictured for the offer (ShopSuitCase idx); the ad offer takes the suitcases
  // of "shop_ad_suitcase_idx1..3" in turn as it is opened. Nothing when there is none.
  static int SuitcaseFor(int offerIdx);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void ShowPosition(int position);
  void UpdateVisible();

  engine::SubscriptionGroup lifetime_;
};
