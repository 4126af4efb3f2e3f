#pragma once

#include <memory>

#include "engine/core/handle.h"
#include "engine/reactive/subscription.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Button;
class SceneObject;
class Text;
}  // namespace engine
class CostumeData;
class ItemCostume;

// Sets an owned costume back to level 1 and gives back every gem spent on its levels. A show
// takes one reset: a second tap while it hides gives nothing more.
class PopupCostumeLevelReset : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupCostumeLevelReset"};

  engine::Handle<ItemCostume> CurCostumeItem;
  engine::Handle<ItemCostume> ResetCostumeItem;
  engine::Handle<engine::Text> CashCount;
  engine::Handle<engine::Button> ResetBtn;
  engine::Handle<engine::Text> CashText;
  engine::Handle<engine::Button> CashBtn;
  engine::Handle<engine::SceneObject> CashIcon;
  std::shared_ptr<CostumeData> CurData;
  long long UsedGem = 0;

  void Set(int itemIdx);
  void OnClickReset();
  void OnClickCashShop();

  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  engine::SubscriptionGroup disposables;
  bool resetTaken_ = false;
};
