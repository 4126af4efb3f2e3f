/*
 * Turns the stage's events into positional sounds, and shows an effect for a dish made at once and
 * for each level value of a machine line. Build subscribes to the stage's events and to each
 * line's level, and the group in watches_ holds those subscriptions until OnDestroy or the next
 * Build. The event handlers capture this component and the level handlers a plain line pointer, so
 * neither may outlive the subscriptions.
 */
#include "restaurant/view/floor_feedback.h"

#include "core/root/game_root.h"
#include "playerdata/records/slot_data.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/floor_events.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor/staff/i_staff.h"
#include "restaurant/view/effect_system.h"
#include "restaurant/view/effects/effect_types.h"

void FloorFeedback::Build(InGameRestaurantStage& stage) {
  stage_ = &stage;
  // Dropping the earlier subscriptions first keeps a repeated Build from sounding each event
  // twice.
  watches_.Clear();
  FloorEvents& events = stage.Events();
  watches_.Add(events.Watch<OrderPlaced>(
      [this](const OrderPlaced& e) { Play(e.guest, "effect_bubble", e.at); }));
  watches_.Add(events.Watch<GuestLeaving>(
      [this](const GuestLeaving& e) { Play(e.guest, "effect_nyang", e.at); }));
  watches_.Add(events.Watch<TipThrown>(
      [this](const TipThrown& e) { Play(e.source, "effect_tipappear", e.at); }));
  watches_.Add(
      events.Watch<TipPaid>([this](const TipPaid& e) { Play(e.jar, "effect_tipget", e.at); }));
  watches_.Add(events.Watch<DishFinished>(
      [this](const DishFinished& e) { Play(e.cook, "effect_cook", e.at); }));
  watches_.Add(events.Watch<DishMadeAtOnce>([](const DishMadeAtOnce& e) {
    GameRoot* root = GameRoot::Existing();
    if (e.cook != nullptr && root != nullptr) {
      root->EffectSystem().Play<DirectMakeEffect>(e.at, {}, e.cook->Trans);
    }
  }));
  // Every level value a line is given bursts over it, the first one at set-up included.
  for (const auto& line : stage.SlotList) {
    // A line without saved slot data has no level to follow and gets no burst.
    if (SlotData* data = FloorData::SlotOf(line->SlotGroupIdx)) {
      const InGameRestaurantSlotGroup* shown = line.get();
      watches_.Add(data->LevelProperty.Subscribe([shown](int) { PlayLevelBurst(*shown); }));
    }
  }
}

void FloorFeedback::PlayLevelBurst(const InGameRestaurantSlotGroup& line) {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  // Drawn on the UI layer, so it is placed where the camera shows the line; back in its pool
  // once it has played.
  root->EffectSystem().MultiPlay<UpgradeEffect>(
      EffectSystem::UIPointOver(line.UpgradeUItrans), [](UpgradeEffect* effect) {
        if (effect != nullptr) {
          effect->SetAutoRemove(true, UpgradeEffect::kAutoReturnSeconds);
        }
      });
}

void FloorFeedback::Play(const void* source, std::string_view key, engine::Vec3 at) {
  // The source is only a key and is never read through, so the first sound from an address makes
  // its spot and later ones reuse it.
  spots_[source].Play(key, stage_, at);
}
