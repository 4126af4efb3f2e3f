/*
 * Makes machine lines tappable, loads their upgrade panels and decides what a tap does. BuildLine
 * records the line in lines_, hooks its click callback, lays a tap box over its copies and asks
 * for the panel if copies are already open; a slot count that rises later asks again.
 * LoadUpgradeUI fills the line's entry when the panel arrives, and the lookups and ClickSlot read
 * it from there. ClickSlot opens waiting boxes first, then offers the install panel for a line
 * with no open copies, or toggles the upgrade panel of one that has them.
 */
#include "restaurant/view/widgets/floor_widgets.h"

#include <algorithm>
#include <string>

#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/slot_data.h"
#include "restaurant/floor/car_customer.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/floor_events.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_front.h"
#include "restaurant/floor/in_game_restaurant_pass_section.h"
#include "restaurant/floor/in_game_restaurant_slot.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor/staff/i_staff.h"
#include "restaurant/floor/tip.h"
#include "restaurant/view/components/in_world_components.h"
#include "restaurant/view/widgets/floor_widget_pools.h"
#include "restaurant/view/widgets/in_game_item_value.h"
#include "restaurant/view/widgets/in_game_open_slot.h"
#include "restaurant/view/widgets/in_game_order_ui.h"
#include "restaurant/view/widgets/in_game_progress.h"
#include "restaurant/view/widgets/in_game_upgrade_ui.h"
#include "restaurant/view/widgets/spare/in_game_line_marks.h"
#include "restaurant/view/widgets/widget_support.h"
#include "systems/buff_system.h"
#include "tutorial/tutorial_register.h"

using floor_widget_parts::kPanelSound;
using floor_widget_parts::SiblingIndexOf;
using floor_widget_parts::Ui;

namespace {

// A machine line takes taps over its copies and half a cell around them.
constexpr float kTapMargin = 0.5f;
// The first stages of the main road and of the event road, where the tutorials begin.
constexpr int kFirstStage = 1;
constexpr int kFirstEventStage = 10001;

}  // namespace

// ---------------------------------------------------------------- machine-line panels

void FloorWidgets::BuildLine(InGameRestaurantSlotGroup& line) {
  engine::SceneObject& anchor =
      MakeAnchor(("Line_" + std::to_string(line.SlotGroupIdx)).c_str(), line.UpgradeUItrans);
  // Must come before LoadUpgradeUI below, which looks the line up in lines_ and gives up if it is
  // not there. The entry keeps the line's address, so the line has to outlive it.
  lines_.push_back({&line, anchor.GetHandle(), {}, false});
  // The callbacks hold a handle instead of this, because they may be called after the widgets are
  // gone.
  const engine::Handle<FloorWidgets> self(this);
  line.OnClickSlot = [self](InGameRestaurantSlotGroup& tapped) {
    if (FloorWidgets* widgets = self.Get()) {
      widgets->ClickSlot(tapped);
    }
  };
  // Taps reach the line through a box over its copies; only a run that draws can be tapped.
  if (!line.Slots.empty() && engine::World::For(GetRuntime()) != nullptr) {
    // Starting from a real copy and not from zero keeps the box from stretching to the origin.
    engine::Vec2 min = line.Slots.front()->Position.XY();
    engine::Vec2 max = min;
    for (const auto& slot : line.Slots) {
      const engine::Vec2 p = slot->Position.XY();
      min = {std::min(min.x, p.x), std::min(min.y, p.y)};
      max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    engine::SceneObject& tap = GetRuntime().CreateObject("Tap", &anchor);
    // Copies from x 2 to 4, all at y 1, give a centre of (3, 1) and a box 3 wide and 1 high. The
    // margin keeps a single copy from giving a box of no size.
    const engine::Vec2 centre = (min + max) * 0.5f;
    tap.SetPosition({centre.x, centre.y, 0.0f});
    // A plain pointer: the relay checks only that the widgets live, so the line must last as long
    // as they do.
    InGameRestaurantSlotGroup* tapped = &line;
    AddTapRelay(tap,
                engine::BoxShape{
                    {}, {max.x - min.x + 2.0f * kTapMargin, max.y - min.y + 2.0f * kTapMargin}},
                0, [self, tapped](engine::Vec2) {
                  if (self.Get() != nullptr) {
                    tapped->ClickSlot();
                  }
                });
    // The first tutorial of a road starts by pointing at its first machine line.
    const int stageIdx = line.Stage().StageIdx;
    if (line.SlotGroupIdx == 1 && (stageIdx == kFirstStage || stageIdx == kFirstEventStage)) {
      tap.AddComponent<TutorialRegister>().AddData(stageIdx == kFirstStage
                                                       ? TutorialIdent::Stage1_FirstSlot
                                                       : TutorialIdent::Stage10001_FirstSlot);
      // A copy's box opens with a tap on its line, so the line is also the first box.
      tap.AddComponent<TutorialRegister>().AddData(stageIdx == kFirstStage
                                                       ? TutorialIdent::Stage1_FirstBox
                                                       : TutorialIdent::Stage10001_FirstBox);
    }
  }
  if (line.OpenSlotCount > 0) {
    LoadUpgradeUI(line);
  }
  if (SlotData* data = FloorData::SlotOf(line.SlotGroupIdx)) {
    InGameRestaurantSlotGroup* installed = &line;
    // Covers a line that gets its first copy after it was built. LoadUpgradeUI tests OpenSlotCount
    // itself, so a count above zero is not enough on its own.
    subscriptions_.Add(data->SlotCountProperty.Subscribe([self, installed](int count) {
      if (FloorWidgets* widgets = self.Get(); widgets != nullptr && count > 0) {
        widgets->LoadUpgradeUI(*installed);
      }
    }));
  }
}

void FloorWidgets::LoadUpgradeUI(InGameRestaurantSlotGroup& line) {
  auto entry = std::find_if(lines_.begin(), lines_.end(),
                            [&line](const LineEntry& e) { return e.line == &line; });
  Varnholt::UISystem* ui = Ui();
  // Keeps it to one panel a line: loading blocks a second request until the panel arrives, and the
  // live handle blocks it from then on.
  if (entry == lines_.end() || ui == nullptr || line.OpenSlotCount <= 0 || entry->loading ||
      entry->widget.Get() != nullptr) {
    return;
  }
  // Set before the request, since a callback that ran inside the call would clear it and a later
  // set would leave it stuck on true.
  entry->loading = true;
  // The callback finds its entry by group number, because a pointer into lines_ could go stale
  // when the vector grows.
  const int group = line.SlotGroupIdx;
  ui->LoadFloatingUI<InGameUpgradeUI>(
      [self = engine::Handle<FloorWidgets>(this), group](InGameUpgradeUI* widget) {
        FloorWidgets* widgets = self.Get();
        if (widgets == nullptr || widget == nullptr) {
          return;
        }
        for (LineEntry& e : widgets->lines_) {
          if (e.line->SlotGroupIdx != group) {
            continue;
          }
          e.loading = false;
          e.widget = engine::Handle<InGameUpgradeUI>(widget);
          widget->SetDir(e.line->XPos);
          widget->Init(e.anchor);
          widget->SetSlotGroup(group);
          widget->UpdateCoolTime(e.line->ProductionTime);
          // Off until the first tap on its line.
          widget->isHide = true;
          // ClickSlot takes a panel as open only if it is active and isHide is false, so the first
          // tap shows this one.
          widget->Owner().SetActive(false);
          return;
        }
      });
}

// Null both for an unknown group and for a panel that has not arrived; ClickSlot treats the two
// alike.
InGameUpgradeUI* FloorWidgets::UpgradeUIOf(int slotGroup) const {
  for (const LineEntry& e : lines_) {
    if (e.line->SlotGroupIdx == slotGroup) {
      return e.widget.Get();
    }
  }
  return nullptr;
}

engine::SceneObject* FloorWidgets::LineAnchor(int slotGroup) const {
  for (const LineEntry& e : lines_) {
    if (e.line->SlotGroupIdx == slotGroup) {
      return e.anchor.Get();
    }
  }
  return nullptr;
}

void FloorWidgets::ClickSlot(InGameRestaurantSlotGroup& line) {
  Varnholt::UISystem* ui = Ui();
  if (ui == nullptr) {
    return;
  }
  // A new copy waits in its box: the tap unpacks it, as it does on the floor.
  if (line.HasWaitingBox()) {
    line.OpenAllBox();
    return;
  }
  if (line.OpenSlotCount <= 0) {
    // Sent before the Installable test, so a tap on a locked line makes this request too.
    ui->SetFloatingUITargetAniHide<InGameUpgradeUI>(-1);
    if (!line.Installable) {
      return;  // locked until an earlier line is in
    }
    // The install panel keeps this pointer in its callback until the player confirms, so the line
    // must still exist then.
    InGameRestaurantSlotGroup* target = &line;
    OpenSlotUI(line.SlotGroupIdx, [target] { target->Install(); });
    return;
  }
  // Looked up before the hide requests because the second one needs this panel's sibling index.
  InGameUpgradeUI* own = UpgradeUIOf(line.SlotGroupIdx);
  ui->SetFloatingUITargetAniHide<InGameOpenSlot>(-1);
  ui->SetFloatingUITargetAniHide<InGameUpgradeUI>(SiblingIndexOf(own));
  if (WidgetSupport::StageIdx() == kFirstStage) {
    ui->SetFloatingUITargetAniHide<InGameNextSlotGuideFeedback>(-1);
  }
  if (own == nullptr) {
    return;  // still loading; the next tap opens it
  }
  // A panel that is active but has isHide set is shown again, not hidden twice. The sound belongs
  // to opening only.
  if (own->Owner().ActiveSelf() && !own->isHide) {
    own->Hide();
  } else {
    WidgetSupport::PlaySound(kPanelSound);
    own->Show();
  }
}
