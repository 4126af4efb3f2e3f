#pragma once

#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

// The event screens the HUD opens. Their screens are not built yet: each class names only its
// address (and what its openers call), so an open finds no template, logs it and changes
// nothing else.
class PageEventMap : public Varnholt::FullScreenUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Page/PageEventMap"};
};

class PopupEventRemaining : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupEventRemaining"};
};

class PageSeasonPass : public Varnholt::FullScreenUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Page/PageSeasonPass"};

  // Fills the pass list; with scrollToReward the list moves to the first reward to collect.
  void SetList(bool scrollToReward) { listScrolled = scrollToReward; }
  bool listScrolled = false;
};
