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

// Ends the running featured dish early; the full cooldown starts from that moment.
class PopupHitMenuStop : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupHitMenuStop"};

  engine::Handle<engine::Button> CancelBtn;
  engine::Handle<engine::Text> DescText;
  // The featured dish on the plate above the question.
  engine::Handle<engine::Image> DishIcon;

  void OnShowBefore() override;
  void OnClickCancel();

  // The 720 x 1280 layout, registered at UIPath.
  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;
};
