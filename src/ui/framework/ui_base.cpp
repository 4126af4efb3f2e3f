/*
 * Takes a screen through show, rest and hide. Show() only prepares it, with children off and the
 * close button locked; switching the object on afterwards starts the animator at its show state.
 * From there the animator leads: leaving Init runs OnShowBefore(), entering Idle runs
 * OnShowAfter() and leaving Hide runs OnHideAfter(), each moving phase_ on and firing its one-shot
 * hook. A screen without an animator runs the same steps directly. The full-screen and HUD
 * variants wrap Show() and Hide() to switch the world camera or the HUD.
 */
#include "ui/framework/ui_base.h"

#include <utility>

#include "engine/core/scene_object.h"
#include "engine/routine/awaitables.h"
#include "engine/scene/particle_emitter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/widgets/button.h"
#include "ui/framework/components/button_press_feel.h"
#include "ui/framework/ui_system.h"

namespace Varnholt {
namespace {

constexpr std::string_view kStateInit = "Init";
constexpr std::string_view kStateIdle = "Idle";
constexpr std::string_view kStateHide = "Hide";
constexpr std::string_view kHideTrigger = "Hide";

// Runs a one-shot hook: invoked when set, then cleared. A copy runs, so a hook that assigns
// itself again while it runs cannot pull its own closure out from under itself (the new
// assignment is lost, as a one-shot hook's is).
void RunOnce(std::function<void()>& hook) {
  if (!hook) {
    return;
  }
  const std::function<void()> running = hook;
  running();
  hook = nullptr;
}

// The callback is taken by value so that it lives in the routine's frame until the wait is over.
engine::Routine WaitThen(float seconds, std::function<void()> callback) {
  co_await engine::WaitSeconds(seconds);
  if (callback) {
    callback();
  }
}

void SetChildrenActive(engine::SceneObject& object, bool active) {
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    engine::SceneObject& child = object.Child(i);
    if (child.ActiveSelf() != active) {
      child.SetActive(active);
    }
  }
}

}  // namespace

UIBase::UIBase() = default;

UIBase::~UIBase() = default;

engine::Canvas* UIBase::GetCanvas() const {
  return GetComponent<engine::Canvas>();
}

// A hiding screen is still active but counts as closed, so Show() can bring it back in the middle
// of its hide.
bool UIBase::IsOpen() const {
  return Owner().ActiveSelf() && phase_ != Phase::Hiding;
}

void UIBase::OnCreate() {
  if (engine::Button* button = closeBtn.Get()) {
    engine::Handle<UIBase> self(this);
    button->OnClick().AddListener([self] {
      if (UIBase* screen = self.Get()) {
        screen->Hide();
      }
    });
  }
  if (activeAnimator) {
    UIBaseStateMachine::Attach(*this);
  }
}

void UIBase::OnEnable() {
  OnActivate();
}

void UIBase::OnActivate() {
  if (!activeAnimator) {
    OnShowBefore();
    ButtonPressFeel::AttachAll(Owner());
    OnShowAfter();
    if (engine::Button* button = closeBtn.Get()) {
      button->SetInteractable(true);
    }
    return;
  }
  if (manualAnimator) {
    return;
  }
  if (!activeAnimator->IsEnabled()) {
    activeAnimator->SetEnabled(true);
  }
  activeAnimator->Play(uiShowStateName, 0, 0.0f);
  if (closeBtn) {
    // Show() locked the button; it opens again touchLockTime seconds after activation, whether or
    // not the show animation has ended.
    WaitCallback(touchLockTime, [button = closeBtn] {
      if (button) {
        button->SetInteractable(true);
      }
    });
  }
}

void UIBase::OnDisable() {
  phase_ = Phase::Hidden;
  // An inactive screen starts its next show from the animator's first state, as a freshly
  // enabled animator does.
  if (activeAnimator) {
    activeAnimator->Rebind();
  }
}

void UIBase::Update(float deltaTime) {
  if (!activeAnimator) {
    return;
  }
  // A state change in this step can end the hide and switch the object off, which is why
  // ApplyAnimatorPose() checks that it is still active.
  activeAnimator->Update(deltaTime);
  ApplyAnimatorPose();
}

void UIBase::ApplyAnimatorPose() {
  if (!activeAnimator || !Owner().ActiveInHierarchy()) {
    return;
  }
  const engine::ClipPose pose = activeAnimator->Pose();
  if (pose.scale) {
    Owner().SetLocalScale(*pose.scale);
  }
  if (pose.alpha) {
    if (auto* group = GetComponent<engine::CanvasGroup>()) {
      group->SetAlpha(*pose.alpha);
    }
  }
}

void UIBase::SaveOringSortingData() {
  if (const engine::Canvas* canvas = GetCanvas()) {
    originSortingData.sortingLayerName = canvas->SortingLayerName();
    originSortingData.sortingOrder = canvas->SortingOrder();
  }
}

void UIBase::RecoverySortingData() {
  if (engine::Canvas* canvas = GetCanvas()) {
    canvas->SetSortingLayerName(originSortingData.sortingLayerName);
    canvas->SetSortingOrder(originSortingData.sortingOrder);
  }
}

void UIBase::Show() {
  if (IsOpen()) {
    return;
  }
  if (Owner().ActiveSelf()) {
    // Still hiding: stop the hide here, so the activation that follows replays the show
    // instead of the hide switching the screen off under a player who just asked for it.
    Owner().SetActive(false);
  }
  if (engine::Button* button = closeBtn.Get()) {
    button->SetInteractable(false);
  }
  SetChildrenActive(Owner(), false);
  // Set last, because switching the object off above runs OnDisable(), which sets Hidden.
  phase_ = Phase::Preparing;
}

void UIBase::OnShowBefore() {
  phase_ = Phase::Showing;
  // Switches on every direct child, also one that was off before Show(); what should stay hidden
  // must be switched off after this, for instance in the hook.
  SetChildrenActive(Owner(), true);
  RunOnce(OnUIShowBefore);
}

void UIBase::OnShowAfter() {
  phase_ = Phase::AtRest;
  RunOnce(OnUIShowAfter);
}

void UIBase::Hide() {
  RunOnce(OnUIHide);
  if (activeAnimator) {
    // The phase moves to Hiding only if the Hide state really starts; OnHideAfter() then waits for
    // that state to end.
    if (Owner().ActiveInHierarchy() && activeAnimator->Play(kStateHide, -1, 0.0f)) {
      phase_ = Phase::Hiding;
    }
  } else {
    OnHideAfter();
  }
  if (engine::Button* button = closeBtn.Get()) {
    button->SetInteractable(false);
  }
}

void UIBase::OnHideAfter() {
  // The object goes off first, so the hook finds the screen inactive and Hidden; the service's
  // step comes last.
  if (Owner().ActiveSelf()) {
    Owner().SetActive(false);
  }
  phase_ = Phase::Hidden;
  RunOnce(OnUIHideAfter);
  RunServiceHideAfter();
}

void UIBase::RunServiceHideAfter() {
  if (serviceHideAfter_) {
    // Taken out before it runs, so unlike with RunOnce() a step that sets a new one keeps it.
    std::function<void()> step = std::move(serviceHideAfter_);
    serviceHideAfter_ = nullptr;
    step();
  }
}

void UIBase::ReOderParticleInUIBase() {
  const engine::Canvas* canvas = GetCanvas();
  if (canvas == nullptr) {
    return;
  }
  // Read at the call, so run this again whenever the canvas order changes. With a base of 100, an
  // entry of 5 lands at 105.
  const int base = canvas->SortingOrder();
  for (const SortingOrder& entry : sortingObjects) {
    engine::SceneObject* target = entry.target.Get();
    if (target == nullptr) {
      continue;
    }
    if (auto* inner = target->GetComponent<engine::Canvas>()) {
      inner->SetSortingOrder(base + entry.order);
    } else if (auto* particles = target->GetComponent<engine::ParticleEmitter>()) {
      particles->SetSortingOrder(base + entry.order);
    }
  }
  // Runs after the list, so an active emitter named there ends with the batch offset instead of
  // its own order.
  if (batchParticleOrder) {
    // Only what is active now: during an animated show the children are still hidden.
    for (engine::ParticleEmitter* particles :
         Owner().GetComponentsInChildren<engine::ParticleEmitter>(false)) {
      particles->SetSortingOrder(base + kBatchParticleOrderOffset);
    }
  }
}

void UIBase::ShowImediately() {
  if (!activeAnimator) {
    return;
  }
  // A hide trigger left pending could send the fresh show straight into its hide.
  activeAnimator->ResetTrigger(kHideTrigger);
  activeAnimator->Play(uiShowStateName, 0, 0.0f);
}

void UIBase::WaitCallback(float time, std::function<void()> callback) {
  StartRoutine(WaitThen(time, std::move(callback)));
}

// --- UIBaseStateMachine ---

void UIBaseStateMachine::Attach(UIBase& screen) {
  // A listener id of 0 means not attached; the check keeps each step from running twice.
  if (!screen.activeAnimator || screen.stateMachineListener_ != 0) {
    return;
  }
  engine::Handle<UIBase> self(&screen);
  engine::AnimatorListener listener;
  listener.onEnter = [self](const engine::AnimStateInfo& state) {
    OnStateEnter(self.Get(), state);
  };
  listener.onExit = [self](const engine::AnimStateInfo& state) { OnStateExit(self.Get(), state); };
  screen.stateMachineListener_ = screen.activeAnimator->Subscribe(std::move(listener));
}

void UIBaseStateMachine::OnStateEnter(UIBase* screen, const engine::AnimStateInfo& state) {
  if (screen == nullptr) {
    return;
  }
  if (state.IsName(kStateIdle)) {
    screen->OnShowAfter();
  } else if (state.IsName(kStateHide)) {
    // Set here too, since a toast's animator moves into Hide by itself without Hide() being
    // called.
    screen->phase_ = UIBase::Phase::Hiding;
    screen->OnHideBefore();
  }
}

void UIBaseStateMachine::OnStateExit(UIBase* screen, const engine::AnimStateInfo& state) {
  if (screen == nullptr) {
    return;
  }
  // An animated show has to pass through Init, because this exit is what switches the children on.
  if (state.IsName(kStateInit)) {
    screen->OnShowBefore();
    // The rows a screen builds as its show starts answer taps as its fixed buttons do.
    ButtonPressFeel::AttachAll(screen->Owner());
  } else if (state.IsName(kStateHide)) {
    screen->OnHideAfter();
  }
}

// --- FullScreenUI ---

void FullScreenUI::Show() {
  if (UISystem* ui = GetUISystem(); ui != nullptr && ui->setWorldCameraActive) {
    ui->setWorldCameraActive(false);
  }
  UIBase::Show();
}

void FullScreenUI::Hide() {
  // The world stays hidden while another full-screen page is still open under this one.
  if (UISystem* ui = GetUISystem(); ui != nullptr && ui->setWorldCameraActive) {
    bool otherPageOpen = false;
    for (engine::SceneObject* opened : ui->GetOpendedUI()) {
      const auto* page = opened->GetComponent<FullScreenUI>();
      // The closing page may still be in the list, so it must not count itself.
      otherPageOpen = otherPageOpen || (page != nullptr && page != this);
    }
    if (!otherPageOpen) {
      // Done before the hide starts, so the world is already there behind the fading page.
      ui->setWorldCameraActive(true);
    }
  }
  UIBase::Hide();
}

// --- HUDAniBase ---

bool HUDAniBase::HudTutorialActive() const {
  const UISystem* ui = GetUISystem();
  return ui != nullptr && ui->isTutorialActive && ui->isTutorialActive(kHudTutorialKey);
}

void HUDAniBase::Show() {
  // Used to skip a repeated Show(), which would otherwise save the HUD state this screen itself
  // had set as the original.
  const bool wasOpen = IsOpen();
  UIBase::Show();
  UISystem* ui = GetUISystem();
  if (ui == nullptr || wasOpen || HudTutorialActive()) {
    return;
  }
  if (ui->GetOpenPopupCount() == 0) {
    ui->ScreenAction(showUIAni, anitype);
  } else {
    // Over an open popup the HUD's state is saved for Hide(). If the HUD was out and showUIAni is
    // true, it is brought in here and Hide() sends it out again. A top part that was already on is
    // left on by both.
    originAniEnalbe = ui->IsScreenAction(anitype);
    originTopEnalbe = ui->IsScreenTopOn(anitype);
    if (showUIAni != originAniEnalbe) {
      ui->ScreenAction(showUIAni, anitype);
    }
    if (originTopEnalbe) {
      return;
    }
  }
  ui->ScreenTopOn(true, toptype);
}

void HUDAniBase::Hide() {
  UIBase::Hide();
  UISystem* ui = GetUISystem();
  if (ui == nullptr || HudTutorialActive() || ui->GetOpenPopupCount() == 0) {
    return;
  }
  if (showUIAni != originAniEnalbe) {
    ui->ScreenAction(originAniEnalbe, anitype);
  }
  if (!originTopEnalbe) {
    ui->ScreenTopOn(false, toptype);
  }
}

}  // namespace Varnholt
