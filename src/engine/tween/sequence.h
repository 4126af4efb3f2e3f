#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace engine {

// Tweens, waits and callbacks played one after another on one timeline. A sequence is itself a
// tween: it has its own delay, loops (restart only), id, owner and callbacks, and its items
// start when the timeline reaches them, so a move takes its start value when its turn comes.
class Sequence final : public Tween {
 public:
  explicit Sequence(TweenManager& manager) : Tween(0.0f), manager_(&manager) {}

  // Moves a tween made by the same manager (and not yet in a sequence) to the end of the
  // timeline; its delay counts as a wait before it. A tween that loops forever plays once.
  Sequence& Append(Tween& tween);
  Sequence& AppendInterval(float seconds);
  // Runs when the timeline reaches the current end, once per pass.
  Sequence& AppendCallback(std::function<void()> callback);

 protected:
  void OnBegin() override;
  void Apply(double localTime) override;
  void OnNewPass() override;

 private:
  struct Item {
    double start = 0.0;
    std::unique_ptr<Tween> tween;
    std::function<void()> callback;
    bool done = false;
  };

  void Grow(double end);

  TweenManager* manager_;
  std::vector<Item> items_;
  double length_ = 0.0;
};

}  // namespace engine
