#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/handle.h"
#include "restaurant/view/widgets/in_game_floating_ui.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// What a facility produced, told one entry at a time: each entry fills the title, the icon and
// the value and plays "ShowValue"; the next follows when that has played once, and the widget
// goes when the queue is empty.
class InGameProduction : public InGameFloatingUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/Production"};
  static constexpr const char* kShowValueState = "ShowValue";

  struct ProductionInfo {
    std::string title;
    // A sprite of the current stage's atlas.
    std::string icon;
    std::string value;
  };

  using InGameFloatingUI::Show;
  // Plays the queue; onEnd runs once, when the last entry has played (at once for an empty
  // queue). A new call replaces a queue still playing, whose onEnd is dropped.
  void Show(std::deque<ProductionInfo> queue, std::function<void()> onEnd);

  engine::Handle<engine::Text> titleText;
  engine::Handle<engine::Image> iconImg;
  engine::Handle<engine::Text> valueText;

 protected:
  void OnDestroy() override;

 private:
  void PlayNext();
  void OnAnimatorUpdate(const engine::AnimStateInfo& state);

  std::deque<ProductionInfo> queue_;
  std::function<void()> onEnd_;
  // An entry is on show and waits for its "ShowValue" to reach its end.
  bool playing_ = false;
  engine::Handle<engine::AnimatorComponent> listened_;
  engine::AnimListenerId listener_ = 0;
};
