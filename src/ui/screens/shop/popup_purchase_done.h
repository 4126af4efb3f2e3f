#pragma once

#include <functional>

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
}

// What a package purchase brought: one reward cell per content of the package.
class PopupPurchaseDone : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupPurchaseDone"};
  static constexpr int kCells = 3;

  static void RegisterTemplate(engine::Assets& assets);

  engine::Handle<engine::SceneObject> Root;
  // Makes one more reward cell under a parent.
  std::function<engine::SceneObject&(engine::SceneObject& parent)> Item;

  void Set(int PackageIdx);
};
