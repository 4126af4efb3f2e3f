#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/anim/anim_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

// Writes the channels a pose sets onto an object: position and scale on its transform, the
// active flag, colour on its graphic and alpha on its canvas group (else on its graphic).
// State machines on UI objects run in engine::AnimatorComponent (restarted when the object is
// shown again); a screen's own show and hide animator is driven by Varnholt::UIBase.
void ApplyClipPose(engine::SceneObject& object, const engine::ClipPose& pose);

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

  // The texture offset the image is drawn with ("_MainTex"), written to the image each frame.
  engine::Vec2 MainTexOffset() const { return mainTexOffset_; }
  static engine::Vec2 OffsetAt(moveDir direction, float t);

 protected:
  void OnStart() override;
  void Update(float deltaTime) override;

 private:
  engine::Handle<engine::Image> image_;  // taken at the first frame; none, and it rests
  engine::Vec2 mainTexOffset_;
};
