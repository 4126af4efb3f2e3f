/*
 * Show stores the queue, and PlayNext takes one entry off it, fills the widget and starts the
 * animation; the animator's update callback calls PlayNext again at the end of that pass. The loop
 * runs until PlayNext finds the queue empty, hides the widget and calls onEnd. The callback is
 * ignored while playing_ is false.
 */
#include "restaurant/view/widgets/spare/in_game_production.h"

#include <utility>

#include "engine/core/scene_object.h"
#include "engine/scene/animator_component.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "restaurant/view/widgets/widget_support.h"

void InGameProduction::Show(std::deque<ProductionInfo> queue, std::function<void()> onEnd) {
  queue_ = std::move(queue);
  onEnd_ = std::move(onEnd);
  isHide = false;
  Owner().SetActive(true);
  engine::AnimatorComponent* animator = Ani.Get();
  // One listener per animator: a second Show on the same one must not subscribe again, or a single
  // end could advance the queue twice.
  if (animator != nullptr && listened_.Get() != animator) {
    engine::AnimatorListener listener;
    listener.onUpdate =
        [self = engine::Handle<InGameProduction>(this)](const engine::AnimStateInfo& state) {
          if (InGameProduction* widget = self.Get()) {
            widget->OnAnimatorUpdate(state);
          }
        };
    listener_ = animator->Subscribe(std::move(listener));
    listened_ = engine::Handle<engine::AnimatorComponent>(animator);
  }
  PlayNext();
}

void InGameProduction::OnDestroy() {
  if (engine::AnimatorComponent* animator = listened_.Get()) {
    animator->Unsubscribe(listener_);
  }
}

void InGameProduction::OnAnimatorUpdate(const engine::AnimStateInfo& state) {
  if (playing_ && state.IsName(kShowValueState) && state.normalizedTime >= 1.0f) {
    PlayNext();
  }
}

void InGameProduction::PlayNext() {
  if (queue_.empty()) {
    playing_ = false;
    isHide = true;
    Owner().SetActive(false);
    // Taken out first: the callback may start a new queue on this widget.
    if (std::function<void()> onEnd = std::exchange(onEnd_, nullptr)) {
      onEnd();
    }
    return;
  }
  const ProductionInfo entry = std::move(queue_.front());
  queue_.pop_front();
  if (engine::Text* text = titleText.Get()) {
    text->SetText(entry.title);
  }
  if (engine::Image* image = iconImg.Get()) {
    WidgetSupport::SetStageSprite(*image, entry.icon);
  }
  if (engine::Text* text = valueText.Get()) {
    text->SetText(entry.value);
  }
  engine::AnimatorComponent* animator = Ani.Get();
  // Without the animation there is nothing to wait for: the entries pass at once.
  if (animator == nullptr || !animator->HasState(kShowValueState, 0)) {
    // The calls nest: three entries run four deep, and the innermost finds the queue empty and
    // ends the show.
    PlayNext();
    return;
  }
  playing_ = true;
  // Starts at time 0 because the state may still stand at the end of the last entry.
  animator->Play(kShowValueState, 0, 0.0f);
}
