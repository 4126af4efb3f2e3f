#pragma once

#include <functional>
#include <string>

#include "engine/core/handle.h"
#include "engine/reactive/subscription.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class ScrollRect;
class SceneObject;
class Text;
}  // namespace engine

// The helper invitations: the list to invite one from, or, while a helper works or the
// cooldown runs, the time until the next list.
class PopupHelper : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupHelper"};

  engine::Handle<engine::ScrollRect> Scroll;
  // Builds one row (an ItemHelper) under the given parent.
  std::function<engine::SceneObject&(engine::SceneObject& parent)> HelperObj;
  engine::Handle<engine::SceneObject> CooltimeObj;
  engine::Handle<engine::SceneObject> DescObj;
  engine::Handle<engine::Text> RemainTimeText;
  std::string remaintime_str = "{0}";

  void OnShowBefore() override;
  // A row's invite: the helper's stay starts and the popup closes. A second tap (or a tap on
  // a list already used) invites nobody more.
  void InviteHelper(int idx);

  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnDisable() override;

 private:
  void ShowState();

  engine::SubscriptionGroup disposables;
};
