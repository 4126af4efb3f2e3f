#include "engine/ui/widgets/text.h"

#include "engine/ui/text_measure.h"
#include "engine/ui/ui_system.h"

namespace engine {

Vec2 Text::PreferredSize() const {
  const UiSystem* system = UiSystem::For(GetRuntime());
  static const FixedAdvanceTextMeasurer fallback;
  const UiTextMeasurer& measurer = system != nullptr ? system->Measurer() : fallback;
  return measurer.Measure(text_, fontSize_);
}

}  // namespace engine
