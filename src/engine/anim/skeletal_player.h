#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/skeleton_data.h"

namespace engine {

using SkeletalHandlerId = std::uint32_t;

// Plays one named animation of a skeleton at a time and tells when it completes: a looping
// animation completes at the end of every pass, a one-shot once, after which it holds its
// last pose and stays the current animation. Drawing the bones is the renderer's business.
class SkeletalPlayer {
 public:
  explicit SkeletalPlayer(std::shared_ptr<const SkeletonData> data);

  // Starts the animation from its beginning; false (and nothing changes) for an unknown name.
  bool SetAnimation(std::string_view name, bool loop);
  void ClearAnimation();
  // Empty when none is set.
  std::string_view CurrentAnimation() const;
  bool IsLooping() const { return loop_; }
  float Time() const { return time_; }
  float Duration() const;
  bool IsComplete() const { return complete_; }

  void Update(float dt);

  // Told the animation's name each time it completes.
  SkeletalHandlerId OnComplete(std::function<void(const std::string&)> handler);
  void RemoveCompleteHandler(SkeletalHandlerId id);

 private:
  void Completed();

  std::shared_ptr<const SkeletonData> data_;
  const SkeletonAnimation* current_ = nullptr;
  bool loop_ = false;
  float time_ = 0.0f;
  bool complete_ = false;
  // Bumped by every SetAnimation, so a handler that starts the next animation ends the step.
  std::uint64_t generation_ = 0;
  std::vector<std::pair<SkeletalHandlerId, std::function<void(const std::string&)>>> handlers_;
  SkeletalHandlerId nextHandler_ = 1;
};

}  // namespace engine
