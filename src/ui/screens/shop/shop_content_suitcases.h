#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/reactive/subscription.h"
#include "engine/tween/tween.h"
#include "ui/screens/shop/shop_contents.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
namespace Varnholt {
class ScreenBuilder;
struct ShopSuitCaseData;
}  // namespace Varnholt

// One suitcase offer of the shop: its suitcase, the price (a key held, else gems, or the ad
// step), the guarantee and, for the event's offer, the time left.
class ItemShopSuitCase : public engine::Component {
 public:
  engine::Handle<engine::Button> Btn;
  engine::Handle<engine::Image> Icon;
  engine::Handle<engine::Text> Title;
  engine::Handle<engine::Image> PriceIcon;
  engine::Handle<engine::Text> PriceText;
  engine::Handle<engine::Text> Desc;
  engine::Handle<engine::SceneObject> SpecialObj;
  engine::Handle<engine::Text> limitTime;

  std::function<void(int idx)> clickAction;
  int Idx = -1;
  const Varnholt::ShopSuitCaseData* Info = nullptr;

  void Init(int idx);
  void DrawSuitCase();
  void UpdatePriceBtn();
  void UpdateLimitTime(int remainTime);
  void OnClickItem();

  // Whether the highlight is turning now (one turn at a time, however often the row is drawn).
  bool SpecialTurning() const { return spin_.IsActive(); }

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void StopSpin();

  engine::SubscriptionGroup disposables;
  engine::TweenHandle spin_;
};

// The suitcase section: the offers of the ShopSuitCase table, the ad suitcase's three steps
// and its cooldown, and the event's offer while the event can be entered.
class ShopContentSuitCases : public IShopContents {
 public:
  static constexpr int AD_SUITCASE = 101;
  static constexpr int kAdSteps = 3;
  static constexpr int kRows = 4;

  std::vector<engine::Handle<ItemShopSuitCase>> items;
  std::array<engine::Handle<engine::Image>, kAdSteps> AdsBoxImage;
  std::array<engine::Handle<engine::Image>, kAdSteps> AdsBoxFrame;
  std::array<engine::Handle<engine::Image>, kAdSteps> AdsBoxInner;
  std::array<engine::Handle<engine::Image>, kAdSteps - 1> AdsArrow;
  engine::Handle<engine::SceneObject> EnableAdRoot;
  engine::Handle<engine::Image> EnableAdImg;
  engine::Handle<engine::Image> EnableAdFrameImg;
  engine::Handle<engine::Text> RemainTime;
  engine::Handle<engine::SceneObject> eventLayout;

  void Init() override;
  void InitList();
  void OnClickBox(int itemIdx);
  void SetAdStep();
  void UpdateAdsTime(int remainTime);
  void UpdateAdStat(int remainTime);
  void SetEventStep();

  // Subscriptions held for the cooldown and the event (tests: nothing piles up across shows).
  std::size_t HeldSubscriptions() const { return adDisposables.Size() + eventDisposables.Size(); }

  static ShopContentSuitCases& Build(Varnholt::ScreenBuilder& b, engine::SceneObject& parent);

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  engine::SubscriptionGroup adDisposables;
  engine::SubscriptionGroup eventDisposables;
};
