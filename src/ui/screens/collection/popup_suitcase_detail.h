#pragma once

#include <functional>

#include "engine/core/handle.h"
#include "engine/reactive/subscription.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine

// One suitcase offer before it is bought: its name and picture, the chance of each grade, the
// guarantee counter and the way to pay (free or an ad for the ad suitcase, a key or gems for
// the others). Buying pays, opens the suitcase on the opening page and adds the costume. A show
// takes one buy: a second tap while it hides buys nothing.
class PopupSuitCaseDetail : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupSuitCaseDetail"};

  int ShopBoxIdx = -1;
  int OpenBoxIdx = -1;
  int NextFixedGrade = -1;

  engine::Handle<engine::Text> BoxName;
  engine::Handle<engine::Image> BoxIcon;
  engine::Handle<engine::Image> BoxIconShadow;
  engine::Handle<engine::Text> BoxDesc;
  engine::Handle<engine::Image> NeedIcon;
  engine::Handle<engine::Text> NeedText;
  engine::Handle<engine::Text> NeedGemText;
  std::function<engine::SceneObject&(engine::SceneObject& parent)> RatioObj;
  engine::Handle<engine::SceneObject> RatioRoot;
  engine::Handle<engine::Button> BuyBtn;
  engine::Handle<engine::Button> BuyGemBtn;
  engine::Handle<engine::Button> AdsBtn;
  engine::Handle<engine::SceneObject> AdsIcon;
  engine::Handle<engine::SceneObject> remainTimeObj;
  engine::Handle<engine::Text> remainTimeText;

  // What a shop section calls: opens the popup for the offer; afterChange runs when the popup
  // closes and again when the opening page it led to closes, so the section can redraw.
  static void OpenFor(int shopBoxIdx, std::function<void()> afterChange = {});

  void Show(int shopBoxIdx);
  void OnClickBuy();
  // Opens a suitcase drawn from Suitcase row boxIdx for the offer shown.
  void OpenBox(int boxIdx);

  using UIBase::Show;

  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  engine::SubscriptionGroup disposables;
  std::function<void()> afterOpening_;
  bool buyTaken_ = false;
};
