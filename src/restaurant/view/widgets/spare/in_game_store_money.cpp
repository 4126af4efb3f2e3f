/*
 * Shows the amount the owner passes in and hands taps on to ClickAction, which is read at each tap
 * and may be unset or assigned after OnCreate.
 */
#include "restaurant/view/widgets/spare/in_game_store_money.h"

#include "core/utility.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"

void InGameStoreMoney::OnCreate() {
  if (engine::Button* button = Btn.Get()) {
    button->OnClick().AddListener([self = engine::Handle<InGameStoreMoney>(this)] {
      if (InGameStoreMoney* widget = self.Get(); widget != nullptr && widget->ClickAction) {
        widget->ClickAction();
      }
    });
  }
}

void InGameStoreMoney::UpdateValue(const engine::BigInteger& money) {
  if (engine::Text* text = MoneyText.Get()) {
    text->SetText(Varnholt::Utility::CalculateMoneyToString(money));
  }
}
