#pragma once

#include "engine/core/handle.h"
#include "engine/geometry/rect.h"
#include "tutorial/tutorial_entity.h"
#include "tutorial/tutorial_ident.h"

namespace engine {
class Image;
class RectTransform;
class SceneObject;
}  // namespace engine

class TutorialFinishChecker;

// Brings one UI object above the dim until the slider it carries is pulled far enough.
class TutorialEnityForceFrontUI : public TutorialEntity {
 public:
  engine::Handle<engine::Image> dim;
  TutorialIdent id = TutorialIdent::None;
  int targetIdx = -1;
  int targetSubIdx = -1;
  engine::Handle<engine::SceneObject> target;
  engine::Handle<engine::SceneObject> originParent;
  engine::Handle<TutorialFinishChecker> checker;

  void StartEntity() override;
  // Back to its own parent: a target left under the step would go with the scenario.
  void Abandon() override;

 protected:
  void Update(float deltaTime) override;

 private:
  bool started_ = false;
};

// The guided tap: a hole over the target, and a release inside the tap box passes the tap on.
class TutorialEntityClickWait : public TutorialEntity {
 public:
  bool mask = false;
  engine::Handle<engine::RectTransform> maskTrans;
  TutorialIdent id = TutorialIdent::None;
  // The tap marker stretched over the target.
  engine::Handle<engine::SceneObject> clickobj;
  int targetIdx = -1;
  int targetSubIdx = -1;
  float paddingValue = 1.5f;
  // The tap box, in screen pixels (y up).
  engine::Rect ClickAble;
  engine::Handle<engine::SceneObject> target;
  // Test taps in the step's own rectangle space instead of the screen's.
  bool checkUI = false;
  bool isClicked = false;

  void StartEntity() override;
  // Ends the step, then passes the tap to the target.
  void Click();

 protected:
  void Update(float deltaTime) override;

 private:
  bool armed_ = false;
};

// Any release (or one inside ClickAble, when set) ends the step.
class TutorialEntityClickAny : public TutorialEntity {
 public:
  engine::Handle<engine::RectTransform> ClickAble;

  void StartEntity() override;
  void Click() { Done(); }

 protected:
  void Update(float deltaTime) override;

 private:
  bool started_ = false;
};

// Passes a tap to an object the way the player's tap would reach it: a button's click, a
// toggle's click, a floor object's tap, a hold button's release.
void PassTapTo(engine::SceneObject& target);
