/*
 * Measures from the string and font size alone, so the wrap setting plays no part; without a UI
 * system, a shared fixed-advance measurer steps in.
 */
#include "engine/ui/widgets/text.h"

#include "engine/render/text_measurer.h"
#include "engine/ui/ui_system.h"

namespace engine {

Vec2 Text::PreferredSize() const {
  const UiSystem* system = UiSystem::For(GetRuntime());
  static const FixedAdvanceTextMeasurer fallback;
  const TextMeasurer& measurer = system != nullptr ? system->Measurer() : fallback;
  const TextSize size = measurer.MeasureText(text_, fontSize_);
  return {size.width, size.height};
}

}  // namespace engine
