/*
 * Ties the panel to the game's roulette timer: OnCreate subscribes, each value passes through
 * OnRemainTime to the time row, and lifetime_ holds the subscription until OnDestroy clears it.
 * Both buttons lead to the same OnClickBtn.
 */
#include "restaurant/view/widgets/spare/in_game_roulette_coin.h"

#include <array>
#include <string>

#include "core/root/game_root.h"
#include "core/time/timer_system.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/derived/localize_extention.h"
#include "restaurant/view/widgets/widget_support.h"

void InGameRouletteCoin::OnCreate() {
  const engine::Handle<InGameRouletteCoin> self(this);
  for (const engine::Handle<engine::Button>& handle : {CoinBtn, RunBtn}) {
    if (engine::Button* button = handle.Get()) {
      button->OnClick().AddListener([self] {
        if (InGameRouletteCoin* widget = self.Get()) {
          widget->OnClickBtn();
        }
      });
    }
  }
  // With no game root there is nothing to follow, and the row stays as it was built.
  if (GameRoot* root = GameRoot::Instance()) {
    lifetime_.Add(root->TimerSystem().RemainRouletteAutoTime.Subscribe([self](int seconds) {
      if (InGameRouletteCoin* widget = self.Get()) {
        widget->OnRemainTime(seconds);
      }
    }));
  }
}

void InGameRouletteCoin::OnRemainTime(int seconds) {
  // At 0 the row still shows; at -1 it goes and its text is left as it was.
  Varnholt::Utility::SetActiveCheck(timeObj, seconds >= 0);
  if (seconds < 0) {
    return;
  }
  if (engine::Text* text = timeText.Get()) {
    const std::array<std::string, 1> args{Varnholt::Utility::GetTimeStringFormattingShort(seconds)};
    text->SetText(Varnholt::LocalizeExtention::FillPlaceholders(
        WidgetSupport::Text("str_remaining_time"), args));
  }
}
