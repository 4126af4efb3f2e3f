/*
 * Drives bottom-bar buttons through three components. BottomComponent swaps between a lock overlay
 * and a time display, and hides the overlay from an animator listener, so an unlock ends some
 * frames after it is asked for. ButtonIconText fills an icon and a count, and hands its stored
 * callback to at most one click. Click listeners and the animator listener hold handles, so a call
 * that arrives after the component is gone does nothing.
 */
#include "ui/framework/components/bottom_bar.h"

#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/scene/animator_component.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/components/good_effect.h"
#include "ui/framework/components/image_sprite.h"

void BottomComponent::SetButtonInteractable(bool on) {
  if (btn) {
    btn->SetInteractable(on);
  }
}

void BottomComponent::StopWaitingForUnlock() {
  // Zero means no listener. The id is cleared even when the animator is already gone, so calling
  // this again, as OnDestroy may, is harmless.
  if (unlockWait_ != 0) {
    if (engine::AnimatorComponent* ani = lockAni.Get()) {
      ani->Unsubscribe(unlockWait_);
    }
    unlockWait_ = 0;
  }
}

void BottomComponent::Set(bool locked) {
  lockState = locked;
  SetButtonInteractable(!locked);
  Varnholt::Utility::SetActiveCheck(lockObj, locked);
  Varnholt::Utility::SetActiveCheck(TimeObj, !locked);
  // One wait at a time: setting the lock again must not stack listeners.
  StopWaitingForUnlock();
  engine::AnimatorComponent* ani = lockAni.Get();
  // Without an animator a locked button gets no listener, so the overlay then stays until
  // Set(false).
  if (!locked || ani == nullptr) {
    return;
  }
  engine::Handle<BottomComponent> self(this);
  engine::AnimatorListener listener;
  listener.onUpdate = [self](const engine::AnimStateInfo& info) {
    BottomComponent* bar = self.Get();
    // Updates for other states are ignored, and the unlock state must finish one pass: a
    // normalizedTime of 0.98 keeps waiting, 1.0 ends the wait.
    if (bar == nullptr || !info.IsName("UnLock") || info.normalizedTime < 1.0f) {
      return;
    }
    bar->SetButtonInteractable(true);
    bar->StopWaitingForUnlock();
    Varnholt::Utility::SetActiveCheck(bar->lockObj, false);
  };
  unlockWait_ = ani->Subscribe(std::move(listener));
}

// Only starts the animation; the overlay is hidden by the listener that Set(true) subscribed.
// lockState is not touched, so LockState() still reports the last Set.
void BottomComponent::UnLock() {
  if (engine::AnimatorComponent* ani = lockAni.Get()) {
    ani->Play("UnLock", 0, 0.0f);
  }
  Varnholt::Utility::SetActiveCheck(TimeObj, true);
  SetButtonInteractable(true);
}

void BottomComponent::Lock() {
  SetButtonInteractable(false);
  Varnholt::Utility::SetActiveCheck(lockObj, true);
}

void ButtonIconText::OnCreate() {
  if (btn) {
    engine::Handle<ButtonIconText> self(this);
    btn->OnClick().AddListener([self] {
      if (self) {
        self->OnClickButton();
      }
    });
  }
}

void ButtonIconText::OnEnable() {
  if (OneClick) {
    SetBtnEnable(true);
  }
}

void ButtonIconText::OnClickButton() {
  // Taken out before the call, so a callback that hands a new one keeps it.
  std::function<void()> callback = std::move(OnClick);
  OnClick = nullptr;
  if (callback) {
    callback();
  }
  // A one-shot button stays disabled until SetData, SetIcon, SetBtnEnable(true) or the next
  // OnEnable turns it on again.
  if (OneClick) {
    SetBtnEnable(false);
  }
}

void ButtonIconText::SetData(int rewardType, int rewardIdx, const engine::BigInteger& count,
                             bool shortCount) {
  SetBtnEnable(true);
  SetImageSprite(icon.Get(), UiReward::RewardIcon(rewardType, rewardIdx));
  SetCnt(count, shortCount);
}

void ButtonIconText::SetCnt(const engine::BigInteger& count, bool shortCount) {
  SetCnt(shortCount ? Varnholt::Utility::CalculateMoneyToString(count) : count.ToString());
}

void ButtonIconText::SetCnt(const std::string& count) {
  if (text) {
    text->SetText(count);
  }
}

void ButtonIconText::SetIcon(const std::optional<SpriteRef>& sprite) {
  SetBtnEnable(true);
  SetImageSprite(icon.Get(), sprite);
}

void ButtonIconText::SetBtnEnable(bool on) {
  if (btn) {
    btn->SetInteractable(on);
  }
}

void VipBanner::OnCreate() {
  if (vipBtn) {
    engine::Handle<VipBanner> self(this);
    vipBtn->OnClick().AddListener([self] {
      if (self) {
        self->OnClickGotoVip();
      }
    });
  }
}
