#pragma once

#include <functional>

#include "engine/core/handle.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class ScrollRect;
class SceneObject;
}  // namespace engine

// The abilities bought with gems, one row per ability in table order: unlocked in a chain,
// then levelled up to their maximum. The values take effect through the ability system.
class PopupAbility : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupAbility"};

  engine::Handle<engine::ScrollRect> Scroll;
  // Makes one row under the list's content.
  std::function<engine::SceneObject&(engine::SceneObject& content)> ScrollItem;

  // Refreshes the buttons of every row (after a purchase the next ability's button shows).
  void UpdateList();

  // The 720 x 1280 layout, registered at UIPath.
  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;
  void OnActivate() override;
};
