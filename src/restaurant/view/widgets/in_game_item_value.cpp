#include "restaurant/view/widgets/in_game_item_value.h"

#include <optional>
#include <string_view>

#include "core/config.h"
#include "engine/core/scene_object.h"
#include "engine/scene/particle_emitter.h"
#include "engine/ui/widgets/text.h"

namespace {

constexpr const char* kCriticalColour = "MoneyText_Critical";
constexpr const char* kNormalColour = "Default_White";
// The registered colours when the configuration has none of its own: gold for a critical
// sale, white for the rest.
constexpr engine::Color kCriticalFallback{1.0f, 0.78f, 0.18f, 1.0f};

engine::Color ValueColour(bool isCritical) {
  const std::string_view key = isCritical ? kCriticalColour : kNormalColour;
  if (const Config* config = Config::Instance()) {
    if (const std::optional<Color> colour = config->FindTextColor(key)) {
      return *colour;
    }
  }
  // A configuration without the keys still tells a critical sale apart.
  return isCritical ? kCriticalFallback : engine::Color::White();
}

}  // namespace

void InGameItemValue::UpdateValue(const std::string& value, bool isCritical) {
  isHide = false;
  if (engine::Text* text = MoneyText.Get()) {
    text->SetText(value);
    text->SetColor(ValueColour(isCritical));
  }
}

void InGameItemValue::Hide() {
  InGameFloatingUI::Hide();
  if (engine::ParticleEmitter* burst = particle.Get()) {
    burst->Play();
  }
}

void InGameItemValue::PopUp(const std::string& value, bool isCritical) {
  UpdateValue(value, isCritical);
  if (!Owner().ActiveSelf()) {
    Owner().SetActive(true);
  }
  UpdatePos();
  Hide();
}

void InGamePriceUp::Show() {
  isHide = false;
  if (!Owner().ActiveSelf()) {
    Owner().SetActive(true);
  }
}
