#pragma once

#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/geometry/rect.h"
#include "engine/math/big_integer.h"
#include "engine/reactive/subscription.h"
#include "engine/routine/routine.h"
#include "restaurant/flow/start_popup_queue.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Button;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

// The guide through the first stage: a dim with a hole over the control to use next, whose tap
// goes on to that control, and steps that wait for the game (money, an opened machine, levels)
// and then go on by themselves. Nothing of it is saved: it starts again on each visit.
class PagePlayGuide : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Page/PagePlayGuide"};
  enum class GuidType : int { StageFirst = 0, StageSecond = 1 };

  static constexpr int kStepCount = 17;
  static constexpr float kZoomSeconds = 0.6f;
  static constexpr float kOpenDelaySeconds = 0.1f;
  static constexpr float kSettleSeconds = 1.0f;
  static constexpr float kDefaultPadding = 1.6f;
  static constexpr float kButtonPadding = 1.2f;
  static constexpr int kTopOrder = 20000;
  static constexpr int kPageOrder = 101;
  // Step 14 waits for a machine above this level.
  static constexpr int kRaisedLevel = 4;

  engine::Handle<engine::RectTransform> maskTrans;
  engine::Handle<engine::Button> maskBtn;
  engine::Handle<engine::SceneObject> speechRoot;
  engine::Handle<engine::Text> textSpeech;
  engine::Handle<engine::SceneObject> clickObj;
  std::vector<std::function<void()>> guideActions;
  int curActionIdx = 0;
  int Stage1ClearGuide = 15;
  float zoomoutValue = 4.0f;
  float paddingValue = kDefaultPadding;
  engine::Handle<engine::SceneObject> target;
  // The hole in screen pixels (y up); a release inside it is a tap on the target.
  engine::Rect ClickAble;
  bool bWait = false;
  bool isClicked = false;
  engine::SubscriptionGroup disposables;

  // The guide's run, on the game root.
  engine::Routine StartGuide(GuidType guidtype);
  void OnClickNext();
  void OnClickPrevious();
  void Clear();
  void ChangeCanvasDepth(bool Top);
  engine::Routine MaskOn(engine::Handle<engine::SceneObject> maskTarget);
  engine::Routine WaitOpenSlotUI();
  engine::Routine coMaskPopupUpgradeBtn();

  // The 720 x 1280 layout, registered at UIPath.
  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;
  void Update(float deltaTime) override;

 private:
  void BuildSteps();
  void RunStep(int index);
  // Moves on from the step that began as serial, once: a late or repeated call does nothing.
  void NextFrom(int serial);
  void PlaceHole(float zoom);
  void StartMask(engine::Handle<engine::SceneObject> maskTarget);
  void ResetHud(bool nextStageShown);
  void WaitMoney(const engine::BigInteger& amount);
  void Finish();
  void SendOpening(int idx);

  // Counts step starts; what a step set going carries its serial.
  int stepSerial_ = 0;
};

// What the start of play runs for StartPopup::PlayGuide: the guide opened (cached, no event
// stage) and started on the game root once loaded, handing over when it closes.
StartPopupOpener PlayGuideStartOpener();
