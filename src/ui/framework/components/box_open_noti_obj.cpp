/*
 * Shows or hides its own object by whether the shop lists any openable suitcase, and pictures the
 * one at the position the shop publishes. List changes go to UpdateVisible and position changes to
 * ShowPosition, which turns position into offer, offer into suitcase row, and row into sprite. The
 * subscriptions last until OnDestroy rather than until the object is hidden, because a hidden
 * notice must still hear of the next suitcase to show itself again.
 */
#include "ui/framework/components/box_open_noti_obj.h"

#include <string>

#include "core/config.h"
#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "masterdata/costume_tables.h"
#include "masterdata/define.h"
#include "masterdata/shop_tables.h"
#include "masterdata/tables.h"
#include "playerdata/user_data_system.h"
#include "systems/shop_system.h"
#include "ui/framework/components/image_sprite.h"

namespace {

// The ad suitcase offer's price type.
constexpr int kAdPriceType = 2;
// The ad offer shows three suitcases in turn.
constexpr int kAdSuitcaseSteps = 3;

// Null when the tables are not loaded or this one is absent, so callers check the table before
// they look up a row.
template <class T>
const T* Table() {
  const auto* tables = Varnholt::Tables::Instance();
  return tables != nullptr ? tables->GetTable<T>() : nullptr;
}

}  // namespace

// Returns -1 when the offer row or the ad define is missing. An offer that is not an ad names its
// suitcase directly.
int BoxOpenNotiObj::SuitcaseFor(int offerIdx) {
  const auto* offers = Table<Varnholt::ShopSuitCase>();
  const auto* offer = offers != nullptr ? offers->GetData(offerIdx) : nullptr;
  if (offer == nullptr) {
    return -1;
  }
  if (offer->price_type() != kAdPriceType) {
    return offer->suitcase_idx();
  }
  GameRoot* root = GameRoot::Instance();
  const int opened = root != nullptr ? root->UserData().GetRecordCount(
                                           Config::RecordCountKeys::OpenSuitCase, offer->idx())
                                     : 0;
  // A count below zero (a damaged record) still names one of the three keys.
  const int step = ((opened % kAdSuitcaseSteps) + kAdSuitcaseSteps) % kAdSuitcaseSteps + 1;
  return Varnholt::DefineValue("shop_ad_suitcase_idx" + std::to_string(step)).value_or(-1);
}

void BoxOpenNotiObj::OnCreate() {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  ShopSystem& shop = root->ShopSystem();
  engine::Handle<BoxOpenNotiObj> self(this);
  shop.EnableOpenBoxProperty
      .Subscribe([self](int position) {
        if (BoxOpenNotiObj* notice = self.Get()) {
          notice->ShowPosition(position);
        }
      })
      .AddTo(lifetime_);
  shop.EnableOpenBox
      .ObserveAdd([self](const engine::ListAddEvent<int>&) {
        if (BoxOpenNotiObj* notice = self.Get()) {
          notice->UpdateVisible();
        }
      })
      .AddTo(lifetime_);
  shop.EnableOpenBox
      .ObserveRemove([self](const engine::ListRemoveEvent<int>&) {
        if (BoxOpenNotiObj* notice = self.Get()) {
          notice->UpdateVisible();
        }
      })
      .AddTo(lifetime_);
  // The observers above report changes to the list, so the state at creation is applied here by
  // hand.
  UpdateVisible();
}

void BoxOpenNotiObj::OnDestroy() {
  lifetime_.Clear();
}

void BoxOpenNotiObj::UpdateVisible() {
  GameRoot* root = GameRoot::Instance();
  const bool any = root != nullptr && root->ShopSystem().EnableOpenBox.Count() > 0;
  if (Owner().ActiveSelf() != any) {
    Owner().SetActive(any);
  }
}

void BoxOpenNotiObj::ShowPosition(int position) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  const auto& boxes = root->ShopSystem().EnableOpenBox;
  // The position and the list are separate shop values, so the position is checked against the
  // list as it is now before it is used as an offset.
  if (position < 0 || static_cast<std::size_t>(position) >= boxes.Count()) {
    return;
  }
  const int offerIdx = *(boxes.begin() + position);
  const auto* suitcases = Table<Varnholt::Suitcase>();
  const auto* suitcase = suitcases != nullptr ? suitcases->GetData(SuitcaseFor(offerIdx)) : nullptr;
  // Any failed lookup leaves the previous picture in place.
  if (suitcase == nullptr) {
    return;
  }
  Config* config = Config::Instance();
  if (config == nullptr) {
    return;
  }
  // The suitcase drawings are packed with the boxes; the shop atlas is asked first.
  auto sprite = config->GetDynamicShop(suitcase->icon());
  if (!sprite) {
    sprite = config->GetBoxImage(suitcase->icon());
  }
  SetImageSprite(BoxImg.Get(), sprite);
  SetImageSprite(BoxOutlineImg.Get(), sprite);
}
