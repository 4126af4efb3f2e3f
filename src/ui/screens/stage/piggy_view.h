#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/skeletal_player.h"
#include "engine/core/component.h"

namespace engine {
struct SkeletonData;
}

// The pig of the upgrades popup's piggy-bank panel: its skeleton's animations ("Idle",
// "Idle2", "Full", "Run", "Run2") played in game time over its drawing.
class PiggyView : public engine::Component {
 public:
  explicit PiggyView(std::shared_ptr<const engine::SkeletonData> skeleton);

  // The pig's skeleton from the content folder; a built-in one with the same animations when
  // the file is missing or broken (logged), so the panel still plays.
  static std::shared_ptr<const engine::SkeletonData> LoadSkeleton(const std::string& contentFolder);

  bool SetAnimation(std::string_view name, bool loop) { return player_.SetAnimation(name, loop); }
  std::string_view CurrentAnimation() const { return player_.CurrentAnimation(); }
  // Told the animation's name each time one completes.
  void OnComplete(std::function<void(const std::string&)> handler);

 protected:
  void Update(float deltaTime) override { player_.Update(deltaTime); }

 private:
  engine::SkeletalPlayer player_;
};
