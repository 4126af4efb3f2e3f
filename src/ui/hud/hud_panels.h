#pragma once

#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "engine/reactive/subscription.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"
#include "ui/hud/hud_slide.h"

namespace engine {
class BigInteger;
class Button;
class SceneObject;
class Text;
}  // namespace engine

// The smaller HUD panels of the screen set. No screen flow opens them today (the game opens the
// HUD page), but each slides in and out with the screen actions like the HUD page does.
class HudPanelBase : public Varnholt::UIBase, public Varnholt::IScreenAction {
 public:
  static constexpr int kTopOrder = 20000;

  HudPanelBase(std::vector<HUDType> groups, int normalOrder);

  HudSlideState slide;

  const std::vector<HUDType>& HudType() const override { return groups_; }
  bool IsScreenAction() const override { return slide.screenAction; }
  void ScreenAction(bool value) override { slide.ScreenAction(value); }
  bool IsScreenTopOn() const override;
  void ScreenTopOn(bool value) override;
  void OnScreenActionStep() { slide.OnScreenActionStep(); }
  void OnScreenActionComplete() { slide.OnScreenActionComplete(); }

 protected:
  void OnCreate() override;

 private:
  std::vector<HUDType> groups_;
  int normalOrder_;
};

// Top bar: money, gems, the boost multiplier and the options button.
class HUD : public HudPanelBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Page/HUD", true, false};
  static constexpr int kNormalOrder = 99;

  HUD() : HudPanelBase({HUDType::All, HUDType::OnlyTop}, kNormalOrder) {}

  engine::Handle<engine::Text> MoneyText;
  engine::Handle<engine::Text> CashText;
  engine::Handle<engine::Text> BoostValueText;  // "x{0}", shown only while a boost runs
  engine::Handle<engine::Button> MenuBtn;
  engine::Handle<engine::Button> MoneyBtn;
  engine::Handle<engine::Button> CashBtn;

  void OnShowBefore() override;
  void CustomSortingOrder() override;
  // The gem text for gems (2), the money text for money (1), the zero vector otherwise.
  engine::Vec3 GetHUDWorldPos(int currencyId) const;

 protected:
  void OnCreate() override;

 private:
  engine::SubscriptionGroup lifetime_;
};

// Bottom bar: next stage, upgrades, boost, ability and costume.
class HUDBottom : public HudPanelBase, public Varnholt::ILocalizeRefresh {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Page/HUDBottom"};

  HUDBottom() : HudPanelBase({HUDType::All, HUDType::OnlyBottom}, 100) {}

  engine::Handle<engine::Button> UpgradeBtn;
  engine::Handle<engine::Button> NextStageBtn;
  engine::Handle<engine::Button> BoostBtn;
  engine::Handle<engine::Button> AbilityBtn;
  engine::Handle<engine::Button> CostumeBtn;
  engine::Handle<engine::Text> BoostTime;

  void RefreshText() override {}
  // Writes the boost's time left as the short time text.
  void UpdateBoostTime(int seconds);
  void OnClickBoost();

 protected:
  void OnCreate() override;
};

// Left column: boost and package icons.
class HUDLeft : public HudPanelBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Page/HUDLeft", true, false};

  HUDLeft() : HudPanelBase({HUDType::All, HUDType::OnlyLeft}, 100) {}

  engine::Handle<engine::Button> BoostBtn;
  // The package icons: made from the template under the root, reused once hidden.
  engine::Handle<engine::SceneObject> PackageIconRoot;
  std::function<engine::SceneObject&(engine::SceneObject& parent)> PackageIconTemplate;
  std::vector<engine::Handle<engine::SceneObject>> IconCache;

  void OnClickBoost();
  // The first hidden icon of the cache, or a new one from the template (null without one).
  engine::SceneObject* GetCachedObject();
  // Pass, VIP, package and set-up: no content of their own.
  void OnClickPass() {}
  void OnClickVip() {}
  void OnClickPackage() {}
  void Init() {}

 protected:
  void OnCreate() override;
};

// Right column: nothing of its own beyond the slide.
class HudRight : public HudPanelBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Page/HUDRight", true, false};

  HudRight() : HudPanelBase({HUDType::All, HUDType::OnlyLeft}, 100) {}
};
