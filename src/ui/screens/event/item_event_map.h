#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/reactive/subscription.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine

// One theme on the event map: cleared, current (with the time left and the way in) or coming.
class ItemEventMap : public engine::Component {
 public:
  // The theme an item shows when it is a placeholder for a theme not in the table yet.
  static constexpr int kPlaceholder = -1;
  // How long the hand-over's step of one item takes.
  static constexpr float kStepSeconds = 0.6f;

  engine::Handle<engine::Image> Icon;
  engine::Handle<engine::Image> grayIcon;
  engine::Handle<engine::Text> Name;
  engine::Handle<engine::SceneObject> DescRoot;
  engine::Handle<engine::SceneObject> TimeRoot;
  engine::Handle<engine::Text> RemainTime;
  engine::Handle<engine::SceneObject> CompObj;
  engine::Handle<engine::Button> EnterBtn;
  engine::Handle<engine::SceneObject> OfflineReddot;
  // The button on the item's root.
  engine::Handle<engine::Button> RootBtn;
  int MapIdx = kPlaceholder;
  std::function<void()> EnterAction;

  void Init(int mapIdx);
  void Set();
  void OnClickRoot();
  void OnClickEnter();
  // The cleared look comes on; callback runs once it is in place.
  void SetComplete(std::function<void()> callback);
  // The current look comes on; callback runs once it is in place.
  void SetAble(std::function<void()> callback);

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  void After(float seconds, std::function<void()> step);

  engine::SubscriptionGroup disposables;
  bool rootAnswers_ = true;
};

// The theme the map is about: the one played, or past every theme while the next event is
// awaited.
int EventMapFocusTheme();
