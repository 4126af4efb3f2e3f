#pragma once

#include "engine/core/handle.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
}
class PiggyBankComponent;

// The piggy bank over the stage upgrades: the same view as the shop's section, redrawn before
// every show.
class PopupPiggyBank : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupPiggyBank"};

  static void RegisterTemplate(engine::Assets& assets);

  engine::Handle<PiggyBankComponent> piggyComp;

  void OnShowBefore() override;
};
