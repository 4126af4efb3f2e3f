/*
 * Both widgets display what their owner pushes in and pass presses back out through ClickAction;
 * neither computes a level, a price or a time. OnCreate hooks the button up, and the update calls
 * may come in any order, except that UpdateValue writes to the fill chosen by the last SetAuto. An
 * unset text, image, slider or button is skipped.
 */
#include "restaurant/view/widgets/spare/in_game_farm_widgets.h"

#include <cmath>

#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/text.h"
#include "restaurant/view/widgets/widget_support.h"
#include "ui/framework/components/button_pressed.h"

void InGameFarmFacilityUI::OnCreate() {
  if (ButtonPressed* button = UpgradeBtn.Get()) {
    // The callback holds a handle, so a press after the widget is gone finds null. ClickAction is
    // read at the press, so the owner may assign or replace it later.
    button->OnPressed = [self = engine::Handle<InGameFarmFacilityUI>(this)] {
      if (InGameFarmFacilityUI* widget = self.Get(); widget != nullptr && widget->ClickAction) {
        widget->ClickAction();
      }
    };
  }
}

void InGameFarmFacilityUI::UpdateLv(int level, float progress) {
  if (engine::Text* text = LvText.Get()) {
    text->SetText(WidgetSupport::Format("str_level", level));
  }
  if (engine::Slider* slider = LvSlider.Get()) {
    slider->SetValueWithoutNotify(std::isfinite(progress) ? progress : 0.0f);
  }
}

void InGameFarmFacilityUI::UpdateUpgradeValue(const engine::BigInteger& value) {
  if (engine::Text* text = UpgradeValueText.Get()) {
    text->SetText(Varnholt::Utility::CalculateMoneyToString(value));
  }
}

void InGameFarmFacilityUI::SetUpgradeBtn(bool interactable) {
  if (ButtonPressed* button = UpgradeBtn.Get()) {
    button->SetInteractable(interactable);
  }
}

void InGameFarmProgress::OnCreate() {
  if (engine::Button* button = Btn.Get()) {
    button->OnClick().AddListener([self = engine::Handle<InGameFarmProgress>(this)] {
      if (InGameFarmProgress* widget = self.Get(); widget != nullptr && widget->ClickAction) {
        widget->ClickAction();
      }
    });
  }
}

void InGameFarmProgress::UpdateValue(float value) {
  if (engine::Image* image = isAuto ? autoFillImg.Get() : fillImg.Get()) {
    // A value that is not finite, such as 0/0, shows as a full bar, while UpdateLv falls back to
    // an empty one.
    image->SetFillAmount(std::isfinite(value) ? value : 1.0f);
  }
}

void InGameFarmProgress::SetAuto(bool value) {
  // The fill switched to keeps its old amount until the next UpdateValue.
  isAuto = value;
  Varnholt::Utility::SetActiveCheck(autoObj, value);
  Varnholt::Utility::SetActiveCheck(nonAutoObj, !value);
}

void InGameFarmProgress::SetProduct(std::string_view sprite) {
  if (engine::Image* image = productImg.Get()) {
    WidgetSupport::SetStageSprite(*image, sprite);
  }
}

void InGameFarmProgress::SetPrice(const engine::BigInteger& price) {
  if (engine::Text* text = priceText.Get()) {
    text->SetText(Varnholt::Utility::CalculateMoneyToString(price));
  }
}

void InGameFarmProgress::SetStep(int step) {
  // Step -1 shows neither mark, 0 the first, 1 and above both.
  Varnholt::Utility::SetActiveCheck(lvUpMarks[0], step >= 0);
  Varnholt::Utility::SetActiveCheck(lvUpMarks[1], step > 0);
}
