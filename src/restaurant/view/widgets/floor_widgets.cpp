/*
 * Sets up a floor's widgets, drives their per-frame update and answers which widget stands over an
 * actor. Build must come first: it stores the stage, prepares the lines and the window anchor,
 * subscribes to sales and tips, and loads the install panel. After that, events feed pop-ups and
 * the queue of paid jars, while LateUpdate refreshes the entry lists that the query methods search
 * by actor address.
 */
#include "restaurant/view/widgets/floor_widgets.h"

#include <algorithm>
#include <string>

#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/scene/collider_component.h"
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
#include "restaurant/view/widgets/floor_widget_pools.h"
#include "restaurant/view/widgets/in_game_item_value.h"
#include "restaurant/view/widgets/in_game_open_slot.h"
#include "restaurant/view/widgets/in_game_order_ui.h"
#include "restaurant/view/widgets/in_game_progress.h"
#include "restaurant/view/widgets/in_game_upgrade_ui.h"
#include "restaurant/view/widgets/widget_support.h"
#include "systems/buff_system.h"
#include "tutorial/tutorial_register.h"

using floor_widget_parts::kPanelSound;
using floor_widget_parts::SiblingIndexOf;
using floor_widget_parts::Ui;

// ---------------------------------------------------------------- set-up

InGameRestaurant* FloorWidgets::Restaurant() const {
  InGameRestaurantStage* stage = stage_.Get();
  return stage == nullptr ? nullptr : stage->Restaurant();
}

void FloorWidgets::Build(InGameRestaurantStage& stage) {
  stage_ = engine::Handle<InGameRestaurantStage>(&stage);
  lines_.clear();
  for (const auto& line : stage.SlotList) {
    BuildLine(*line);
  }
  // The callbacks hold a handle instead of a bare this, because a panel may finish loading after
  // the component is gone; Get then gives null and they do nothing.
  const engine::Handle<FloorWidgets> self(this);
  if (InGameRestaurantFront* front = stage.GetFront()) {
    window_ = MakeAnchor("Window", front->ValueEffectTrans).GetHandle();
  }
  subscriptions_.Add(stage.Events().Watch<SaleMade>([self](const SaleMade& sale) {
    FloorWidgets* widgets = self.Get();
    if (widgets == nullptr) {
      return;
    }
    // A desk takes precedence over the front, and the seat picks the price: seat 1 reads
    // shownPrice[1]. A sale with neither shows nothing.
    if (sale.desk != nullptr) {
      const auto seat = static_cast<std::size_t>(sale.seat);
      widgets->ShowValue(*sale.desk, sale.seat, sale.desk->shownPrice[seat]);
    } else if (sale.front != nullptr) {
      widgets->ShowSale(widgets->window_, sale.front->shownPrice);
    }
  }));
  subscriptions_.Add(stage.Events().Watch<TipPaid>([self](const TipPaid& paid) {
    if (FloorWidgets* widgets = self.Get()) {
      // The sum is turned into text while the event is at hand and queued with its jar, so the
      // pop-up doesn't depend on what the jar holds later.
      widgets->paidJars_.emplace_back(paid.jar,
                                      Varnholt::Utility::CalculateMoneyToShortString(paid.paid));
    }
  }));
  if (Varnholt::UISystem* ui = Ui()) {
    ui->LoadFloatingUI<InGameOpenSlot>([self](InGameOpenSlot* panel) {
      FloorWidgets* widgets = self.Get();
      if (widgets == nullptr || panel == nullptr) {
        return;
      }
      widgets->openSlot_ = engine::Handle<InGameOpenSlot>(panel);
      panel->isHide = true;
      panel->Owner().SetActive(false);
    });
  }
}

engine::SceneObject& FloorWidgets::MakeAnchor(const char* name, engine::Vec3 position) {
  // The anchor is created as a child of this component's object, so it can't outlive the floor's
  // widgets.
  engine::SceneObject& anchor = GetRuntime().CreateObject(name, &Owner());
  anchor.SetPosition(position);
  return anchor;
}

void FloorWidgets::OnDestroy() {
  // Subscriptions go first, so no sale or tip reaches a component being torn down. The lines
  // belong to the stage and may live on, so their tap callbacks are emptied too; if the stage has
  // already gone, there is nothing to empty.
  subscriptions_.Clear();
  if (InGameRestaurantStage* stage = stage_.Get()) {
    for (const auto& line : stage->SlotList) {
      line->OnClickSlot = nullptr;
    }
  }
}

// Running in the late pass lets anchors take the positions actors reached in this frame's Update,
// so widgets don't trail a frame behind.
void FloorWidgets::LateUpdate(float deltaTime) {
  static_cast<void>(deltaTime);
  UpdateGuests();
  UpdateCats();
  UpdateCopies();
  UpdateCarried();
  UpdateCounters();
  UpdateTipJars();
  UpdateOfferNotices();
}

// ---------------------------------------------------------------- queries

InGameOrderUI* FloorWidgets::OrderUIOf(const ICustomer& customer) const {
  for (const auto& e : orders_) {
    if (e.actor == &customer) {
      return e.widget.Get();
    }
  }
  return nullptr;
}

namespace {

// Compares addresses without ever dereferencing the actor. Null means either that no entry matches
// or that the entry's widget hasn't loaded yet. The return type follows the list's widget type, so
// one template serves lists of different widgets.
template <class Entries>
auto WidgetOf(const Entries& entries, const void* actor) -> decltype(entries.front().widget.Get()) {
  for (const auto& e : entries) {
    if (e.actor == actor) {
      return e.widget.Get();
    }
  }
  return nullptr;
}

}  // namespace

InGameRapidProgress* FloorWidgets::RapidProgressOf(const IStaff& staff) const {
  // The IStaff address is the key, so entries must be made from an IStaff pointer too; a derived
  // pointer turned straight into const void* could differ.
  return WidgetOf(rapid_, &staff);
}

InGameOrderUI* FloorWidgets::CarBubbleOf(const CarCustomer& car, int line) const {
  // The range is checked before indexing, so a line of -1 or kMaxOrderLines gives null.
  if (line < 0 || line >= CarCustomer::kMaxOrderLines) {
    return nullptr;
  }
  return WidgetOf(carBubbles_, &car.OrderUI[static_cast<std::size_t>(line)]);
}

InGameItemValue* FloorWidgets::CarriedValueOf(const IStaff& staff) const {
  // The key is the address of the cat's FoodInfo member, not of the cat; tracking and lookup must
  // use the same one or the label is never found.
  return WidgetOf(carried_, &staff.FoodInfo);
}

InGameItemValue* FloorWidgets::CounterValueOf(const InGameRestaurantPassSection& section) const {
  return WidgetOf(counters_, &section);
}

InGameItemValue* FloorWidgets::TipValueOf(const Tip& jar) const {
  return WidgetOf(tipJars_, &jar);
}

InGameRapidCatUI* FloorWidgets::OfferNoticeOf(const IStaff& staff) const {
  // Keyed by the address of the RapidUIShown member; its value isn't read here.
  return WidgetOf(offers_, &staff.RapidUIShown);
}

InGameProgress* FloorWidgets::ProgressOf(const IStaff& staff) const {
  for (const auto& e : progress_) {
    if (e.actor == &staff) {
      return e.widget.Get();
    }
  }
  return nullptr;
}
