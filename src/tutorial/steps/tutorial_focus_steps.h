#pragma once

#include <string>

#include "engine/core/handle.h"
#include "engine/tween/ease.h"
#include "tutorial/tutorial_entity.h"
#include "tutorial/tutorial_ident.h"

namespace engine {
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

// Places the hole over the target and goes on at once; the hole stays for the next steps.
class TutorialEntityFocus : public TutorialEntity {
 public:
  engine::Handle<engine::RectTransform> maskTrans;
  TutorialIdent id = TutorialIdent::None;
  int targetIdx = -1;
  int targetSubIdx = -1;
  float paddingValue = 1.5f;

  void StartEntity() override;
};

// A hole that closes in on the target from zoomOutSize to zoomInSize.
class TutorialEntityFocusZoom : public TutorialEntity {
 public:
  static constexpr float kZoomSeconds = 0.6f;

  engine::Handle<engine::RectTransform> maskTrans;
  TutorialIdent id = TutorialIdent::None;
  int targetIdx = -1;
  float zoomOutSize = 3.0f;
  engine::Ease zoomEaseType = engine::Ease::OutQuart;
  float zoomInSize = 1.6f;
  float zoomedTime = 0.0f;

  void StartEntity() override;

 private:
  void PlaceHole(float zoom);
  engine::Routine WaitThenDone();
  engine::Handle<engine::SceneObject> target_;
};

// Typed speech: the first tap while it types shows the whole text, the next one ends the step.
class TutorialEntityConversation : public TutorialEntity {
 public:
  static constexpr float kSecondsPerCharacter = 0.05f;
  static constexpr const char* kTweenId = "TutorialTextPrint";

  engine::Handle<engine::Text> context;
  std::string npcTextKey;
  bool isNext = false;
  std::string contextOriginal;

  void StartEntity() override;
  void TextAllPrint();

 protected:
  void Update(float deltaTime) override;

 private:
  bool started_ = false;
};

// Plays an animator state on the target.
class TutorialEntityAni : public TutorialEntity {
 public:
  TutorialIdent id = TutorialIdent::None;
  int targetIdx = -1;
  int targetSubIdx = -1;
  std::string aniName;
  engine::Handle<engine::SceneObject> target;

  void StartEntity() override;
};

// Shows or hides the target.
class TutorialEntityObjActive : public TutorialEntity {
 public:
  TutorialIdent id = TutorialIdent::None;
  int targetIdx = -1;
  int targetSubIdx = -1;
  bool active = false;
  engine::Handle<engine::SceneObject> target;

  void StartEntity() override;
};

// Shows or hides a lock object of the scenario.
class TutorialEntityLockFree : public TutorialEntity {
 public:
  bool on = false;
  engine::Handle<engine::SceneObject> Lock;

  void StartEntity() override;
};

// Moves the first shown object (a marker) over a registered world object.
class TutorialEntityWorldPosition : public TutorialEntity {
 public:
  TutorialIdent id = TutorialIdent::None;

  void StartEntity() override;
};

// Moves the restaurant's camera to a target, or zooms it where it stands.
class TutorialEntityInGameCamera : public TutorialEntity {
 public:
  // The size against the zoom-out size, with and without a target.
  static constexpr float kZoomFactor = 1.2f;

  bool basicZoom = false;
  bool noZoom = false;
  bool Immediately = false;
  TutorialIdent id = TutorialIdent::None;
  int targetIdx = -1;
  int targetSubIdx = -1;

  void StartEntity() override;

 protected:
  // The out-of-game camera has no noZoom.
  bool outGame_ = false;
};

// The same with the camera of the scene's main camera.
class TutorialEntityOutGameCamera : public TutorialEntityInGameCamera {
 public:
  TutorialEntityOutGameCamera() { outGame_ = true; }
};
