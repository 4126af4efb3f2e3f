#pragma once

#include "engine/core/handle.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Button;
}  // namespace engine

// The invitation to rate the game, opened once after the stage upgrade that unlocks it. Its
// one button starts the store's review flow; closing it any other way asks for nothing.
class PopupReview : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/Review"};

  engine::Handle<engine::Button> ReviewBtn;

  void OnClickReview();
  // Kept for its openers; it does nothing.
  void ShowPopup() {}

  // The 720 x 1280 layout, registered at UIPath.
  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;
};
