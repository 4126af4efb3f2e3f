#pragma once

#include <string>

#include "engine/core/handle.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Text;
}  // namespace engine

// A one-line toast. Like the big toast it has no timer: its animation runs from the show into
// "Hide" by itself, and the opener's close action runs when it has ended.
class PopupToastSmall : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupToastSmall"};
  // How long the line rests on screen before it runs into its hide.
  static constexpr float kHoldSeconds = 1.5f;

  engine::Handle<engine::Text> Desc;

  // The line becomes the localized text of descKey.
  void SetText(const std::string& descKey);

  void OnHideAfter() override;

  // The 720 x 1280 layout, registered at UIPath.
  static void RegisterTemplate(engine::Assets& assets);
};
