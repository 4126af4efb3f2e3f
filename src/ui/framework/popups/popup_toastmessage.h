#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/handle.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Image;
class SceneObject;
class Text;
}  // namespace engine

// What the toast needs of the rest of the game, wired by the game root: the current play
// mode's stage index and the reward flight from the screen centre to the HUD (onLanded runs
// once the icon has arrived; nothing is granted). Left empty: no stage, and a reward lands at
// once without a flight.
struct PopupToastHooks {
  std::function<int()> currentStageIndex;
  std::function<void(int rewardType, int rewardIdx, int rewardCount,
                     std::function<void()> onLanded)>
      playGoodsEffect;
};

// A toast with icon, title, text and an optional reward that flies to the HUD when the toast
// ends. It has no timer: its animation runs from the show into "Hide" by itself, and its
// close bookkeeping runs when that animation (or the reward flight after it) has ended.
class PopupToastmessage : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupToastmessage"};
  // How long the toast rests on screen before it runs into its hide.
  static constexpr float kHoldSeconds = 2.0f;

  static void SetHooks(PopupToastHooks hooks) { hooks_ = std::move(hooks); }
  static const PopupToastHooks& Hooks() { return hooks_; }

  engine::Handle<engine::Text> title;
  engine::Handle<engine::Text> desc;
  engine::Handle<engine::Image> icon;
  engine::Handle<engine::SceneObject> RewardObj;
  engine::Handle<engine::Image> RewardIcon;
  engine::Handle<engine::Text> RewardValue;
  std::int32_t RewardType = 0;
  std::int32_t RewardIdx = 0;
  std::int32_t RewardCount = 0;

  using Varnholt::UIBase::Show;
  void Show(const std::string& _title, const std::string& _desc);
  // The welcome to the current stage, with the suitcase key the previous stage's clear earned.
  void ShowNewStage();
  // The stage table has no next stage yet.
  void ShowPrepareStage();
  void ShowUseToken(int tokenIdx);

  void OnHideAfter() override;

  // The 720 x 1280 layout, registered at UIPath.
  static void RegisterTemplate(engine::Assets& assets);

 private:
  static inline PopupToastHooks hooks_;
};

// The same toast on an asset of its own, shown by the HUD's event button while events are
// still locked.
class PopupToastEventUnfulfilled : public PopupToastmessage {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupToastmessage_EventUnfulfilled"};

  static void RegisterTemplate(engine::Assets& assets);
};
