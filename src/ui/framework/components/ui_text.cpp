/*
 * Builds a two-coloured progress label with rich-text colour tags, and fills the amounts of the
 * money effect before starting its animation. SetValue looks up its colours by key on each call,
 * so a changed key shows with the next value.
 */
#include "ui/framework/components/ui_text.h"

#include <algorithm>
#include <cmath>

#include "core/config.h"
#include "engine/log/log.h"
#include "engine/scene/animator_component.h"
#include "engine/ui/widgets/text.h"

namespace {

// Falls back to a default-constructed Color while no configuration exists.
Color TextColorOf(std::string_view key) {
  return Config::IsCreate() ? Config::Instance()->GetTextColor(key) : Color{};
}

// Rounds to the nearest step, then clamps: 0.5 becomes 128, and 1.2 becomes 306 and then 255.
int ToByte(float channel) {
  return std::clamp(static_cast<int>(std::lround(channel * 255.0f)), 0, 255);
}

}  // namespace

std::string ProgressText::ToHexRGB(const Color& color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (const float channel : {color.r, color.g, color.b}) {
    // The quotient and remainder by 16 are the two digits: 128 gives 8 and 0. Alpha is left out.
    const int value = ToByte(channel);
    hex.push_back(kDigits[value / 16]);
    hex.push_back(kDigits[value % 16]);
  }
  return hex;
}

void ProgressText::OnCreate() {
  text = GetComponent<engine::Text>();
}

// Looks the label up again when the handle is empty, so SetValue also works before OnCreate has
// run or after the label was replaced.
engine::Text* ProgressText::Label() {
  if (!text) {
    text = GetComponent<engine::Text>();
  }
  return text.Get();
}

void ProgressText::SetValue(const std::string& front, const std::string& back, bool fullColor,
                            const std::string& separator) {
  engine::Text* label = Label();
  if (label == nullptr) {
    engine::Log().error("ProgressText::SetValue  text is null");
    return;
  }
  Color frontColor = TextColorOf(frontTextColorKey);
  Color backColor = TextColorOf(backTextColorKey);
  const Color full = fullTextColorKey.empty() ? Color{} : TextColorOf(fullTextColorKey);
  // Needs both the caller's request and the component's own switch; otherwise the front and back
  // colours stay.
  if (fullColor && FullColorPossible) {
    frontColor = full;
    backColor = full;
  }
  label->SetText("<color=#" + ToHexRGB(frontColor) + ">" + front + "</color><color=#" +
                 ToHexRGB(backColor) + ">" + separator + back + "</color>");
}

// Each handle is optional, and an empty one skips just its own step.
void TextEffect_StoreMoney::Set(const std::string& origin, const std::string& additive) {
  if (originMoney) {
    originMoney->SetText(origin);
  }
  if (addMoney) {
    addMoney->SetText(additive);
  }
  if (ani) {
    ani->Play("Component_GetPointEffect", 0, 0.0f);
  }
}
