#pragma once

#include <array>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/big_integer.h"
#include "engine/reactive/subscription.h"
#include "engine/routine/timer_service.h"
#include "restaurant/view/widgets/in_game_floating_ui.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine
class ButtonPressed;
class IconTextEffect;
class SlotData;

// The panel over a machine line: the dish, its level and step stars, the value of one dish,
// its production time and the button that buys the next level with the mode's money. It keeps
// itself up to date from the line's level and buff, the money and the price buffs.
class InGameUpgradeUI : public InGameFloatingUI, public Varnholt::ILocalizeRefresh {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/UpgradeUI"};
  static constexpr Varnholt::FloatingDepthAttribute FloatingDepth{7};
  // How long the step and copy notices stay.
  static constexpr float kNoticeSeconds = 1.5f;
  // The gems a step level pays on a bonus stage.
  static constexpr int kStepBonusGems = 2;

  void SetSlotGroup(int slotGroup);
  // Positive: the line is on the right of the floor, negative: on the left, 0: in the middle.
  void SetDir(int dir);
  void UpdateCoolTime(float time);
  void RefreshText() override;
  void Hide() override;
  // Buys one level; refused when the money is short, the level is the top one or the panel is
  // closing.
  void OnClickBtn();
  void OnUpdateLv(int level);
  void SetStar();

  engine::Handle<ButtonPressed> UpgradeBtn;
  engine::Handle<engine::Text> UpgradeText;
  engine::Handle<engine::Text> NameText;
  std::vector<engine::Handle<engine::Image>> StepStars;
  engine::Handle<engine::Text> LevelText;
  engine::Handle<engine::Text> ObjectValueText;
  engine::Handle<engine::Text> ProductionTimeText;
  engine::Handle<engine::Slider> LevelProgress;
  engine::Handle<engine::Image> ProgressImg;
  engine::Handle<engine::SceneObject> AddSlotNoti;
  engine::Handle<engine::SceneObject> DoubleNoti;
  engine::Handle<engine::SceneObject> BonusGem;
  engine::Handle<engine::RectTransform> UIRectTrans;
  engine::Handle<engine::RectTransform> ArrowRectTrans;
  std::array<engine::Handle<engine::Image>, 2> Stars;
  std::vector<engine::Handle<IconTextEffect>> valueAnim;
  engine::BigInteger UpgradePrice;
  int SlotGroup = 0;
  int CurLevel = 0;
  int Level = 0;
  bool stepLvUpReward = false;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Update(float deltaTime) override;

 private:
  SlotData* Slot() const;
  void ShowNotice(engine::Handle<engine::SceneObject> notice, engine::TimerHandle& timer);
  void SetInteractable(bool value);

  engine::SubscriptionGroup subscriptions_;
  engine::TimerHandle doubleNotiTimer_;
  engine::TimerHandle addSlotNotiTimer_;
  bool registered_ = false;
  // The button's look is played at the first step after an enable: its animator starts over
  // when it is enabled, which happens after this widget's own enable.
  bool buttonStateDue_ = false;
};
