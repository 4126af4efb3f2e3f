#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/anim/anim_clip.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {
class SceneObject;
}

// Writes the channels a pose sets onto an object: position and scale on its transform, the
// active flag, colour on its graphic and alpha on its canvas group (else on its graphic).
void ApplyClipPose(engine::SceneObject& object, const engine::ClipPose& pose);

// The animator of a UI object: runs its state machine with the frame time and shows the pose
// on the object. Its operations are named as the engine's scene animator component names them,
// so the UI can move onto that component once it is in the engine.
class UiAnimator : public engine::Component {
 public:
  explicit UiAnimator(std::shared_ptr<const engine::AnimatorController> controller)
      : animator_(std::move(controller)) {}

  engine::Animator& GetAnimator() { return animator_; }
  const engine::Animator& GetAnimator() const { return animator_; }
  bool Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f) {
    return animator_.Play(state, layer, normalizedTime);
  }
  std::string_view CurrentStateName(int layer = 0) const {
    return animator_.CurrentStateName(layer);
  }
  engine::AnimListenerId Subscribe(engine::AnimatorListener listener) {
    return animator_.Subscribe(std::move(listener));
  }
  void Unsubscribe(engine::AnimListenerId id) { animator_.Unsubscribe(id); }

 protected:
  void Update(float deltaTime) override;

 private:
  engine::Animator animator_;
};

// Plays one clip on its object while it is shown, outside any state machine.
class PlayAnimationOnEnable : public engine::Component {
 public:
  std::shared_ptr<const engine::AnimClip> animationClip;

  // The private playback of the clip; empty while the object is hidden.
  struct PlayableGraph {
    std::shared_ptr<const engine::AnimClip> clip;
    float time = 0.0f;
  };
  const std::optional<PlayableGraph>& Graph() const { return playableGraph; }

 protected:
  void OnEnable() override;
  void Update(float deltaTime) override;
  void OnDisable() override;

 private:
  std::optional<PlayableGraph> playableGraph;
};

// Receiver of an animation event of a facility widget.
class ReceiveAniEvent_Facility : public engine::Component {
 public:
  std::function<void()> OnEvent;

  void OnChange() {
    if (OnEvent) {
      OnEvent();
    }
  }
};

// Scrolls the texture of the image on its object diagonally with game time.
class TileComponent : public engine::Component {
 public:
  enum class moveDir : std::int32_t {
    LeftTop_To_RightBottom = 0,
    RightTop_To_LeftBottom = 1,
    LeftBottom_To_RightTop = 2,
    RightBottom_To_LeftlTop = 3,
  };

  float moveSpeed = 0.1f;
  moveDir direction = moveDir::LeftTop_To_RightBottom;

  // The texture offset the image is drawn with ("_MainTex").
  engine::Vec2 MainTexOffset() const { return mainTexOffset_; }
  static engine::Vec2 OffsetAt(moveDir direction, float t);

 protected:
  void OnStart() override;
  void Update(float deltaTime) override;

 private:
  bool hasImage_ = false;
  engine::Vec2 mainTexOffset_;
};
