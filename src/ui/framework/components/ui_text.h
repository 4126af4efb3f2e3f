#pragma once

#include <string>
#include <string_view>

#include "core/color.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class AnimatorComponent;
class Text;
}  // namespace engine

// Writes "front/back" with the front in one colour and the separator and back in another,
// both from the shared text-colour table.
class ProgressText : public engine::Component {
 public:
  std::string frontTextColorKey;
  std::string backTextColorKey;
  std::string fullTextColorKey;
  bool FullColorPossible = false;

  void SetValue(const std::string& front, const std::string& back, bool fullColor,
                const std::string& separator);
  void Test() { SetValue("0", "1", false, "/"); }

  // Six upper-case hexadecimal digits of the colour's red, green and blue.
  static std::string ToHexRGB(const Color& color);

 protected:
  void OnCreate() override;

 private:
  engine::Text* Label();

  engine::Handle<engine::Text> text;
};

// The earned-money pop of the store widget: both amounts and their animation.
class TextEffect_StoreMoney : public engine::Component {
 public:
  engine::Handle<engine::AnimatorComponent> ani;
  engine::Handle<engine::Text> originMoney;
  engine::Handle<engine::Text> addMoney;

  void Set(const std::string& origin, const std::string& additive);
};
