#pragma once

#include <string>

#include "engine/core/handle.h"
#include "restaurant/view/effects/effect.h"

namespace engine {
class AnimatorComponent;
class Text;
}  // namespace engine

// Effects that show a text with an animator on the world canvas.

class ClickFacilityEffect : public Effect {
 public:
  static constexpr EffectPathAttribute EffectPath{"Effect/ClickFacility", false, true};
  static constexpr const char* kTextState = "Common_Text_Animation_02";

  void SetText(const std::string& value);

  engine::Handle<engine::AnimatorComponent> ani;
  engine::Handle<engine::Text> text;
};

class FacilityLvUpEffect : public Effect {
 public:
  static constexpr EffectPathAttribute EffectPath{"Effect/FacilityLvUp", false, true};
  static constexpr const char* kTextState = "Common_Text_Animation";

  using Effect::Play;
  // Plays the text animation instead of the particles.
  void Play() override;

  engine::Handle<engine::AnimatorComponent> ani;
};

// An animated value text; the machine upgrade widget holds several and resets them on hiding.
class IconTextEffect : public Effect {
 public:
  static constexpr EffectPathAttribute EffectPath{"Effect/IconText", false, true};
  static constexpr const char* kShowState = "Show";

  void SetText(const std::string& value, bool playAni);
  void Reset();

  engine::Handle<engine::AnimatorComponent> ani;
  engine::Handle<engine::Text> text;
};
