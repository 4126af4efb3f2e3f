#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/big_integer.h"
#include "engine/reactive/subscription.h"

namespace engine {
class SceneObject;
}  // namespace engine
class ItemUpgrades;

// The small offer beside the HUD's upgrade button on the first stages: the first stage upgrade
// not bought yet, shown only while the player can afford it, bought with one tap. It lives on
// the HUD, which calls Init at every show.
class TooltipUpgrade : public engine::Component {
 public:
  // Stages from this one on have no tooltip (event stages, numbered above 10000, neither).
  static constexpr int kCloseStage = 3;

  engine::Handle<ItemUpgrades> UpgradeItem;
  engine::Handle<engine::SceneObject> Reddot;
  int targetOrder = -1;
  engine::BigInteger Price{0};
  int close_stage = kCloseStage;

  void Init();
  void SetUpgradeItem();
  // The purchase: pays, records the order, applies its effect and offers the next one.
  void OnClickUpgrade(int order);

  // Held back: the first stage's first upgrade is the guide's to show through the popup.
  bool HeldBack() const { return holdBack_; }

 protected:
  void OnDestroy() override { disposables_.Clear(); }

 private:
  void OnMoney(const engine::BigInteger& money);

  engine::SubscriptionGroup disposables_;
  bool holdBack_ = false;
};
