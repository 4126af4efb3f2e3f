#pragma once

#include "engine/core/handle.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Button;
class Text;
}  // namespace engine

// Tells the gems a merge gave back; on its close the gems fly to the HUD (they were credited
// already).
class PopupRestoreGem : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupRestoreGem"};

  engine::Handle<engine::Text> RestoreGem;
  engine::Handle<engine::Button> ConfirmBtn;
  int gemCount = 0;

  void SetGem(int restoreGem);
  void Hide() override;

  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;
};
