#pragma once

#include "engine/core/handle.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class SceneObject;
}  // namespace engine
class ItemHitMenu;

// The choice of the featured dish among the dishes of the current stage's installed machines.
// Its rows are made once, for the stage current when it is created; a stage change releases
// the popup, so the next stage gets rows of its own.
class PopupHitMenu : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupHitMenu"};

  engine::Handle<engine::SceneObject> MenuRoot;
  // The row the missing ones are made like.
  engine::Handle<ItemHitMenu> ItemObj;

  void OnShowBefore() override;
  void OnClickItem(int slotIdx);

  // The 720 x 1280 layout, registered at UIPath.
  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;
};
