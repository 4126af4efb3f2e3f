#pragma once

#include "engine/core/handle.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Button;
class Image;
class Text;
}  // namespace engine

// The free boost a tutorial hands over at its end: the offer the Define key names, shown with
// its icon, duration, name and price, granted when the player confirms.
class PopupTutorialBoostGive : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupTutorialBoostGive"};
  static constexpr const char* kRewardKey = "event_tutorial_end_booster_reward";

  engine::Handle<engine::Button> confirmBtn;
  engine::Handle<engine::Image> Icon;
  engine::Handle<engine::Text> Time;
  engine::Handle<engine::Text> Name;
  engine::Handle<engine::Text> Price;

  void Init();
  // Grants the boost once, however often it is tapped, and closes.
  void OnClickConfirm();
  // Whole minutes of a duration, "{0}m".
  static std::string DurationText(int seconds);

  // The 720 x 1280 layout, registered at UIPath.
  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;
  void OnActivate() override;

 private:
  bool granted_ = false;
};
