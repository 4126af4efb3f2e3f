#pragma once

#include "engine/core/handle.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Button;
}  // namespace engine

// Shown when a purchase is short of gems once the shop is open: its button leads to the gem
// section of the shop.
class PopupInsufficient : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupInsufficient"};

  engine::Handle<engine::Button> GoShopBtn;

  void OnClickGotoShop();

  // The 720 x 1280 layout, registered at UIPath.
  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;
};
