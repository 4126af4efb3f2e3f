#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Button;
class Canvas;
class SceneObject;
}  // namespace engine

namespace Varnholt {

class UISystem;

// The kind of a screen; decides its layer, order and close bookkeeping when it is shown.
enum class UIBaseType : std::int32_t {
  Ingame = 0,
  Page = 1,
  Popup = 2,
  Top = 3,
};

class IUIBase {
 public:
  virtual ~IUIBase() = default;
  virtual UIBaseType UIType() const = 0;
};

// Implemented by the in-world widgets; the service closes a whole class through Hide.
class IFloatingUI {
 public:
  virtual ~IFloatingUI() = default;
  // Attaches the widget to the floor object it follows.
  virtual void Init(engine::Handle<engine::SceneObject> parent) = 0;
  virtual void Hide() = 0;
};

// Re-reads localized texts after a language change.
class ILocalizeRefresh {
 public:
  virtual ~ILocalizeRefresh() = default;
  virtual void RefreshText() = 0;
};

// Base of every page, popup, top layer and HUD page. The screen's root object carries this
// component and the canvas the service sorts. The show and hide choreography:
//   Show (children hidden) -> activation -> "Init" left: children shown (OnShowBefore)
//   -> "Idle" entered: at rest (OnShowAfter)
//   Hide -> "Hide" entered (OnHideBefore) -> "Hide" left: inactive (OnHideAfter)
// Without an animator the show comes to rest inside the activation and the hide ends inside
// Hide. Subclasses that override a step call the base step: the hooks live there.
class UIBase : public engine::Component, public IUIBase {
 public:
  // The HUD groups that screen actions address.
  enum class HUDType : std::int32_t {
    None = 0,
    All = 1,
    OnlyBottom = 2,
    OnlyTop = 3,
    OnlyQuest = 4,
    OnlyLeft = 5,
  };

  // An inner canvas or particle renderer kept at a fixed offset above the screen's canvas.
  struct SortingOrder {
    engine::Handle<engine::SceneObject> target;
    int order = 0;
  };

  struct OriginSortingData {
    std::string sortingLayerName;
    int sortingOrder = 0;
  };

  // Where the screen is in its cycle; kept so the service can tell a screen that is on its
  // way out from one that is staying.
  enum class Phase : std::uint8_t {
    Hidden,     // inactive
    Preparing,  // activated, children still hidden
    Showing,    // children visible, show animation running
    AtRest,     // show finished
    Hiding,     // hide animation running
  };

  // Particle renderers sit this far above the screen's canvas when batchParticleOrder is on.
  static constexpr int kBatchParticleOrderOffset = 88;
  static constexpr float kDefaultTouchLockTime = 0.5f;

  UIBase();
  ~UIBase() override;

  // --- fields set by the screen's template ---
  UIBaseType uiType = UIBaseType::Ingame;
  std::string uiShowStateName;
  // Drives show and hide; empty means instant. The screen ticks it while active and applies
  // its scale and alpha (through the root's canvas group) to the root, so a screen that
  // overrides Update calls UIBase::Update.
  std::unique_ptr<engine::Animator> activeAnimator;
  engine::Handle<engine::Button> closeBtn;
  std::vector<SortingOrder> sortingObjects;
  bool batchParticleOrder = false;
  bool DontCloseInteraction = false;
  float touchLockTime = kDefaultTouchLockTime;
  // --- one-shot hooks, each run at most once per assignment and cleared after it ran ---
  std::function<void()> OnUIHide;        // Hide starts
  std::function<void()> OnUIHideAfter;   // hide finished, screen inactive
  std::function<void()> OnUIShowBefore;  // visible show starts
  std::function<void()> OnUIShowAfter;   // show came to rest
  bool manualAnimator = false;
  OriginSortingData originSortingData;

  UIBaseType UIType() const override { return uiType; }

  virtual void SaveOringSortingData();
  virtual void RecoverySortingData();
  // Prepares an inactive screen for its appearance: close button locked, children hidden. A
  // screen still running its hide counts as inactive: the hide is cut short so the show can
  // play again.
  virtual void Show();
  virtual void OnShowBefore();
  virtual void OnShowAfter();
  // Called by the service after it set the screen's layer and order.
  virtual void CustomSortingOrder() {}
  virtual void OnHideBefore() {}
  virtual void OnHideAfter();
  virtual void Hide();

  void ReOderParticleInUIBase();
  void ShowImediately();
  // After time seconds of game time, while the screen stays active, runs callback.
  void WaitCallback(float time, std::function<void()> callback);

  engine::Canvas* GetCanvas() const;
  Phase CurrentPhase() const { return phase_; }
  // Active and not on its way out.
  bool IsOpen() const;
  // The service that last showed this screen; empty for a screen shown by nobody.
  UISystem* GetUISystem() const { return uiSystem_.Get(); }

 protected:
  void OnCreate() override;
  // The screen became active; screens override OnActivate instead.
  void OnEnable() final;
  virtual void OnActivate();
  void OnDisable() override;
  void Update(float deltaTime) override;

 private:
  friend class UISystem;
  friend class UIBaseStateMachine;

  void ApplyAnimatorPose();
  // Runs the service's own after-hide step (the delayed destroy outside the cache mode),
  // apart from OnUIHideAfter, which callers replace.
  void RunServiceHideAfter();

  Phase phase_ = Phase::Hidden;
  engine::Handle<UISystem> uiSystem_;
  std::function<void()> serviceHideAfter_;
  engine::AnimListenerId stateMachineListener_ = 0;
};

// A HUD page that popups and tutorials slide in and out or raise above the popups.
class IScreenAction {
 public:
  virtual ~IScreenAction() = default;
  // The groups the panel belongs to.
  virtual const std::vector<UIBase::HUDType>& HudType() const = 0;
  // Slid in.
  virtual bool IsScreenAction() const = 0;
  virtual void ScreenAction(bool value) = 0;
  // Raised above the popups.
  virtual bool IsScreenTopOn() const = 0;
  virtual void ScreenTopOn(bool value) = 0;
};

// The observer on a screen animator's states that turns them into the screen's steps:
// "Init" left -> OnShowBefore, "Idle" entered -> OnShowAfter, "Hide" entered -> OnHideBefore,
// "Hide" left -> OnHideAfter. Every other state and notice is ignored.
class UIBaseStateMachine {
 public:
  // Places the observer on the screen's animator (once; a second call does nothing).
  static void Attach(UIBase& screen);
  static void OnStateEnter(UIBase* screen, const engine::AnimStateInfo& state);
  static void OnStateExit(UIBase* screen, const engine::AnimStateInfo& state);
};

// A page that covers the whole world view: the world camera is off while it is open.
class FullScreenUI : public UIBase {
 public:
  void Show() override;
  void Hide() override;
};

// A popup that slides a HUD group in or out and raises another above the popups while open.
class HUDAniBase : public UIBase {
 public:
  // Screen actions are left alone while this tutorial runs.
  static constexpr std::string_view kHudTutorialKey = "1";

  HUDType anitype = HUDType::None;
  HUDType toptype = HUDType::None;
  bool showUIAni = false;
  bool originAniEnalbe = true;
  bool originTopEnalbe = false;

  void Show() override;
  void Hide() override;

 private:
  bool HudTutorialActive() const;
};

}  // namespace Varnholt
