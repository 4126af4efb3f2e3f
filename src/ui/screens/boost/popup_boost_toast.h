#pragma once

#include "engine/core/handle.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Image;
class Text;
}  // namespace engine

// Confirms a boost token just received: its icon and name, the income multiplier, and its time
// left, which then turns into the time left with the new token. The opener extends the token;
// the toast only shows it. It ends by itself.
class PopupBoostToast : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupBoostToast"};
  // How long the toast rests on screen before it runs into its hide.
  static constexpr float kHoldSeconds = 2.4f;
  // How long after coming to rest the time turns into the extended one.
  static constexpr float kChangeDelaySeconds = 0.8f;

  engine::Handle<engine::Text> title;
  engine::Handle<engine::Text> desc;
  engine::Handle<engine::Text> RemainTime;
  engine::Handle<engine::Image> icon;
  int NextRemainTime = 0;

  // Fills the toast for the ShopBoost row tokenIdx, whose token had remainTime seconds left
  // before the new token's time was added (0 when it was not running).
  void ShowUseToken(int tokenIdx, int remainTime);
  // The time left after the new token: the layout's change during the toast's animation.
  void ChangeNextTime();

  void OnShowAfter() override;
  void OnHideAfter() override;

  // The 720 x 1280 layout, registered at UIPath.
  static void RegisterTemplate(engine::Assets& assets);
};
