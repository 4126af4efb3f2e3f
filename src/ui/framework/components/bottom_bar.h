#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/sprite_atlas.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/big_integer.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class AnimatorComponent;
class Text;
}  // namespace engine

// A bottom-bar button that can be locked behind an overlay; the overlay goes once the unlock
// animation has played through.
class BottomComponent : public engine::Component {
 public:
  engine::Handle<engine::Button> btn;
  engine::Handle<engine::AnimatorComponent> lockAni;
  engine::Handle<engine::SceneObject> lockObj;
  engine::Handle<engine::SceneObject> TimeObj;

  void Set(bool locked);
  void UnLock();
  void Lock();
  bool LockState() const { return lockState; }

 protected:
  void OnDestroy() override { StopWaitingForUnlock(); }

 private:
  void SetButtonInteractable(bool on);
  void StopWaitingForUnlock();

  bool lockState = false;
  engine::AnimListenerId unlockWait_ = 0;
};

// A button with a reward icon and a count; its click callback is used once per set-up.
class ButtonIconText : public engine::Component {
 public:
  bool OneClick = false;
  engine::Handle<engine::Button> btn;
  engine::Handle<engine::Image> icon;
  engine::Handle<engine::Text> text;
  std::function<void()> OnClick;

  void SetData(int rewardType, int rewardIdx, const engine::BigInteger& count, bool shortCount);
  // Letter units when shortCount, else every digit.
  void SetCnt(const engine::BigInteger& count, bool shortCount);
  void SetCnt(const std::string& count);
  void SetIcon(const std::optional<SpriteRef>& sprite);
  void SetBtnEnable(bool on);
  engine::Image* GetImage() const { return icon.Get(); }
  engine::Text* GetText() const { return text.Get(); }
  engine::Button* GetBtn() const { return btn.Get(); }

  void OnClickButton();

 protected:
  void OnCreate() override;
  void OnEnable() override;
};

// The VIP banner: its button is wired and does nothing.
class VipBanner : public engine::Component {
 public:
  engine::Handle<engine::Button> vipBtn;
  bool offlineVip = false;
  std::function<void()> OnRefreshVipCheck;

  void OnClickGotoVip() {}

 protected:
  void OnCreate() override;
};
