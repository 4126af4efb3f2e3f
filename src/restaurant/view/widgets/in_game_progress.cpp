/*
 * Drives the progress bars and the rapid-cat notice, and gives their images the current stage's
 * sprites. InGameProgress is pushed a value by its owner, whereas InGameRapidProgress works out
 * its own fill on each Update from EndTime and the current time.
 */
#include "restaurant/view/widgets/in_game_progress.h"

#include <cmath>
#include <string>

#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/slider.h"
#include "restaurant/view/widgets/widget_support.h"
#include "systems/event_system.h"

namespace {

constexpr std::string_view kCloneSuffix = "(Clone)";

std::string WithoutClone(std::string name) {
  // Searches again after each removal, so a name copied twice, such as "Bar(Clone)(Clone)", comes
  // back as "Bar".
  for (auto at = name.find(kCloneSuffix); at != std::string::npos; at = name.find(kCloneSuffix)) {
    name.erase(at, kCloneSuffix.size());
  }
  return name;
}

}  // namespace

void InGameProgress::OnCreate() {
  for (engine::Image* image : Owner().GetComponentsInChildren<engine::Image>(true)) {
    if (image->HasSprite()) {
      // The sprite's present name serves as the key for the stage's version, so the copy suffix
      // has to go first.
      WidgetSupport::SetStageSprite(*image, WithoutClone(image->Sprite()));
    }
  }
}

void InGameProgress::UpdateValue(float value) {
  if (engine::Image* image = progressImg.Get()) {
    // A job of no length reads as done, never as a NaN fill.
    image->SetFillAmount(std::isfinite(value) ? value : 1.0f);
  }
}

void InGameRapidCatUI::Init(engine::Handle<engine::SceneObject> parent) {
  // Done on every Init and not once at creation, so a widget anchored again takes the sprites of
  // the stage it is in by then.
  InGameFloatingUI::Init(parent);
  if (engine::Image* bg = notiBG.Get()) {
    WidgetSupport::SetStageSprite(*bg, "Food_Frame_Order");
  }
  if (engine::Image* icon = notiIcon.Get()) {
    WidgetSupport::SetStageSprite(*icon, "Food_Icon_ExclamationMark");
  }
}

void InGameRapidProgress::Update(float deltaTime) {
  // The base call handles following the anchor and its loss, so it runs even when there is no bar
  // to fill.
  InGameFloatingUI::Update(deltaTime);
  engine::Slider* slider = progress.Get();
  // Zero ticks means no end time was set; the slider then keeps its value.
  if (slider == nullptr || EndTime.Ticks() == 0) {
    return;
  }
  const GameRoot* root = GameRoot::Instance();
  const int activeTime = root == nullptr ? 0 : root->EventSystem().event_rapidcat_ad_activetime;
  const double remaining = static_cast<double>(EndTime.Ticks() - TimeSystem::GetCurTime().Ticks()) /
                           static_cast<double>(engine::DateTime::kTicksPerSecond);
  // Without an active time from the data there is no share to show: the bar reads empty.
  const double share = activeTime > 0 ? remaining / activeTime : 0.0;
  // With an active time of 600 and 150 seconds left the bar stands at 0.25. Once the end has
  // passed the share is negative and reads as 0.
  slider->SetValueWithoutNotify(std::isfinite(share) && share > 0.0 ? static_cast<float>(share)
                                                                    : 0.0f);
}
