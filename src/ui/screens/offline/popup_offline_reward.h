#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/big_integer.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Button;
class Image;
class SceneObject;
class Slider;
class Text;
}  // namespace engine

// What the restaurant earned while the player was away: the time, the maximum and the money.
// Every way of closing pays it; a watched ad doubles it first, the offline-earnings ability
// multiplies it, and the offline-time ability stretches the maximum.
class PopupOfflineReward : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupOfflineReward"};

  // --- views, set by the template ---
  engine::Handle<engine::Text> RewardText;
  engine::Handle<engine::Slider> RewardTimeProgress;
  engine::Handle<engine::Button> DoubleBtn;
  engine::Handle<engine::Text> TimeText;
  engine::Handle<engine::Text> MaxTimeText;
  engine::Handle<engine::SceneObject> AbilityObj;
  engine::Handle<engine::Text> AbilityText;
  engine::Handle<engine::SceneObject> AbilityTimeObj;
  engine::Handle<engine::Text> AbilityTimeText;
  std::vector<engine::Handle<engine::Image>> AbilityFrameImgs;
  engine::Handle<engine::SceneObject> maxReddot;
  // The line under the title: long in some languages, so it is broken to fit.
  engine::Handle<engine::Text> descText;

  // --- state ---
  int offlineTime = 0;
  bool isDoubleReward = false;
  engine::BigInteger RewardValue{0};
  float AbilityBuff = 0.0f;

  // Fills the popup for seconds away. A second call while an earlier offer is still unpaid
  // pays that offer first, so no earned money is lost when a second return refreshes it.
  void Set(int seconds);
  // The ad button: a watched ad doubles the reward and closes the popup.
  void OnClickDoubleReward();
  // Every close goes through here and pays the offer of the last Set, once.
  void Hide() override;

  // Whether the offer of the last Set has been paid.
  bool Paid() const { return paid_; }
  // The maximum offline time the last Set showed, in seconds.
  int MaxTime() const { return maxTime_; }
  // What closing now pays: the shown reward, doubled by a watched ad, times the ability.
  engine::BigInteger PayableAmount() const;

  // The 720 x 1280 layout, registered at UIPath.
  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;

 private:
  // Pays the current offer and stamps the play mode's last login; nothing when already paid.
  void Pay();

  bool paid_ = true;
  bool adPending_ = false;
  int maxTime_ = 0;
  // Counts the Sets, so an ad answer for an earlier offer does not double a later one.
  std::uint64_t offer_ = 0;
};
