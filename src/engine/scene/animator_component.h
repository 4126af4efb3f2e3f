#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/component.h"

namespace engine {

// Plays an animator on its object. Each frame (in game time) the animator advances and its
// pose is applied:
//   position  an offset on the object's local position, so code that moves the object keeps
//             its moves (the previous offset is taken back before the new one goes on)
//   scale     the object's local scale
//   alpha     the object's canvas group when it has one, else every world drawable in its
//             subtree (inactive ones too), like a group fade
//   color     the object's own world drawables and UI graphic
//   active    the object's active flag (a clip that hides its object ends its own updates)
// The state machine restarts from its default state each time the object is enabled again,
// and stops with its object.
class AnimatorComponent : public Component {
 public:
  explicit AnimatorComponent(std::shared_ptr<const AnimatorController> controller);

  Animator& GetAnimator() { return animator_; }
  const Animator& GetAnimator() const { return animator_; }

  bool Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f) {
    return animator_.Play(state, layer, normalizedTime);
  }
  void SetTrigger(std::string_view trigger) { animator_.SetTrigger(trigger); }
  void ResetTrigger(std::string_view trigger) { animator_.ResetTrigger(trigger); }
  std::string_view CurrentStateName(int layer = 0) const {
    return animator_.CurrentStateName(layer);
  }
  AnimStateInfo CurrentStateInfo(int layer = 0) const { return animator_.CurrentStateInfo(layer); }
  bool HasState(std::string_view state, int layer = -1) const {
    return animator_.HasState(state, layer);
  }
  void Rebind() { animator_.Rebind(); }

  AnimListenerId Subscribe(AnimatorListener listener) {
    return animator_.Subscribe(std::move(listener));
  }
  void Unsubscribe(AnimListenerId id) { animator_.Unsubscribe(id); }
  void SetEventHandler(std::string name, std::function<void(const std::string&)> handler) {
    animator_.SetEventHandler(std::move(name), std::move(handler));
  }

 protected:
  void OnEnable() override;
  void Update(float deltaTime) override;

 private:
  void ApplyPose(const ClipPose& pose);

  Animator animator_;
  std::optional<Vec3> appliedOffset_;
  bool enabledBefore_ = false;
};

}  // namespace engine
