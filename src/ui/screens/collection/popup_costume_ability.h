/*
 * Declares a popup whose state is its widget handles, a list of ability rows and a factory that
 * makes a row object under a given parent; its show-time work hangs on the OnShowBefore hook.
 */
#pragma once

#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"
#include "ui/screens/collection/costume_system.h"

namespace engine {
class Assets;
class SceneObject;
class Text;
}  // namespace engine

// The worn costumes' total basic bonus and their open special abilities, highest grade first.
class PopupCostumeAbility : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupCostumeAbility"};

  engine::Handle<engine::Text> TotalBasicBuff;
  engine::Handle<engine::SceneObject> AddAbilityRoot;
  // Returns a reference, so a call must yield a live object.
  std::function<engine::SceneObject&(engine::SceneObject& parent)> AddAbilityObj;
  engine::Handle<engine::SceneObject> NoAddAbilityObj;
  std::vector<CostumeSystem::AbilityRow> addAbilities;

  void OnShowBefore() override;

  static void RegisterTemplate(engine::Assets& assets);
};
