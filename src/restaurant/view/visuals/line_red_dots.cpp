/*
 * Gives each machine line of a stage two notification dots at the same spot and lets one of them
 * at a time be seen. Two switches decide this: the holder object is active for the dot that fits
 * the line's stage, and the dot inside it is left to its notification register. Build creates the
 * dots, binds the one that applies, and subscribes to the line's copy count so that the binding
 * and the holders are redone when it changes.
 */
#include "restaurant/view/visuals/line_red_dots.h"

#include "core/root/game_root.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/scene/sprite_renderer.h"
#include "playerdata/records/slot_data.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/in_game_restaurant_slot.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "systems/game_notification_system.h"
#include "ui/framework/components/game_notification_register.h"

namespace {

constexpr const char* kAtlas = "Floor";
constexpr const char* kDotSprite = "HUD_Reddot";

using Category = GameNotificationSystem::NotificationCategory;

// The holder of one dot: the dot itself is what its register shows and hides, the holder what
// says whether the line is at that dot's stage.
engine::Handle<engine::SceneObject> MakeDot(engine::SceneObject& parent, const char* name,
                                            engine::Vec3 at, float size) {
  // The returned handle is the dot's; ShowDotsOfStage reaches the holder through the dot's parent,
  // so the dot must stay a direct child of it.
  engine::SceneObject& holder = parent.GetRuntime().CreateObject(name, &parent);
  engine::SceneObject& dot = holder.CreateChild("Reddot");
  dot.SetPosition(at);
  dot.AddComponent<engine::SpriteRenderer>(kAtlas, kDotSprite, engine::Vec2{size, size})
      .SetSortingOrder(LineRedDots::kOrder);
  // Hidden until its entry says otherwise.
  dot.SetActive(false);
  return dot.GetHandle();
}

// May run repeatedly on one dot: a register already there is reused and initialised again. The dot
// is handed over before Init. Without an existing GameRoot the register is still bound, but no
// re-evaluation is requested here.
void Bind(engine::SceneObject* dot, Category category, int machine) {
  if (dot == nullptr) {
    return;
  }
  auto* badge = dot->GetComponent<GameNotificationRegister>();
  if (badge == nullptr) {
    badge = &dot->AddComponent<GameNotificationRegister>();
  }
  badge->SetReddot(dot->GetHandle());
  badge->Init(category, machine, -1);
  if (GameRoot* root = GameRoot::Existing()) {
    root->GameNotification().UpdateNotification(category);
  }
}

// Accepts null, which lets callers pass the result of a failed handle lookup, and skips SetActive
// when the state already fits.
void SetActiveIfOther(engine::SceneObject* object, bool value) {
  if (object != nullptr && object->ActiveSelf() != value) {
    object->SetActive(value);
  }
}

}  // namespace

void LineRedDots::Build(InGameRestaurantStage& stage) {
  const float cell = stage.Layout.cellSize;
  for (const auto& line : stage.SlotList) {
    // A line with no slots has no first copy to stand at, so its upgrade position serves as the
    // base.
    const engine::Vec3 base =
        line->Slots.empty() ? line->UpgradeUItrans : line->Slots.front()->Position;
    const engine::Vec3 at = base + engine::Vec3{kRightCells * cell, kUpCells * cell, 0.0f};
    Dots dots;
    dots.line = line.get();
    dots.EnableOpenReddot = MakeDot(Owner(), "EnableOpenReddot", at, kSizeCells * cell);
    dots.EnableUpgradeReddot = MakeDot(Owner(), "EnableUpgradeReddot", at, kSizeCells * cell);
    dots_.push_back(dots);
  }
  for (const Dots& dots : dots_) {
    const InGameRestaurantSlotGroup& line = *dots.line;
    CreateOpenReddot(line, dots);
    CreateUpgradeReddot(line, dots);
    ShowDotsOfStage(line, dots);
    // Installing a line gives it its level dot in place of the install dot.
    if (SlotData* data = FloorData::SlotOf(line.SlotGroupIdx)) {
      watches_.Add(data->SlotCountProperty.Subscribe([&line, dots](int) {
        CreateUpgradeReddot(line, dots);
        ShowDotsOfStage(line, dots);
      }));
    }
  }
}

void LineRedDots::CreateOpenReddot(const InGameRestaurantSlotGroup& line, const Dots& dots) {
  if (line.OpenSlotCount > 0) {
    return;
  }
  Bind(dots.EnableOpenReddot.Get(), Category::SlotGroupOpen, line.SlotGroupIdx);
}

void LineRedDots::CreateUpgradeReddot(const InGameRestaurantSlotGroup& line, const Dots& dots) {
  if (line.OpenSlotCount <= 0) {
    return;
  }
  Bind(dots.EnableUpgradeReddot.Get(), Category::EnableSlotUpgrade, line.SlotGroupIdx);
}

void LineRedDots::ShowDotsOfStage(const InGameRestaurantSlotGroup& line, const Dots& dots) {
  const bool installed = line.OpenSlotCount > 0;
  engine::SceneObject* open = dots.EnableOpenReddot.Get();
  engine::SceneObject* upgrade = dots.EnableUpgradeReddot.Get();
  // The old install dot is not unbound after an installation; its inactive holder is what keeps it
  // out of sight, whatever its register does.
  SetActiveIfOther(open == nullptr ? nullptr : open->Parent(), !installed);
  SetActiveIfOther(upgrade == nullptr ? nullptr : upgrade->Parent(), installed);
}
