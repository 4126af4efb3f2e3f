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
#include "restaurant/view/widgets/in_game_item_value.h"
#include "restaurant/view/widgets/in_game_open_slot.h"
#include "restaurant/view/widgets/in_game_order_ui.h"
#include "restaurant/view/widgets/in_game_progress.h"
#include "restaurant/view/widgets/in_game_upgrade_ui.h"
#include "restaurant/view/widgets/widget_support.h"
#include "systems/buff_system.h"
#include "tutorial/tutorial_register.h"
#include "ui/framework/ui_system.h"

namespace {

// Value pop-ups kept for reuse; a busier floor restarts the oldest one instead of making more.
constexpr std::size_t kMaxValuePopUps = 24;
// A machine line takes taps over its copies and half a cell around them.
constexpr float kTapMargin = 0.5f;
constexpr const char* kPanelSound = "toast";
// The first stages of the main road and of the event road, where the tutorials begin.
constexpr int kFirstStage = 1;
constexpr int kFirstEventStage = 10001;
// A walk-in's one bubble is drawn unturned.
constexpr int kWalkInBubbleDir = 3;

Varnholt::UISystem* Ui() {
  GameRoot* root = GameRoot::Instance();
  return root == nullptr ? nullptr : &root->UISystem();
}

int SiblingIndexOf(const engine::Component* widget) {
  return widget == nullptr ? -1 : static_cast<int>(widget->Owner().GetSiblingIndex());
}

// Portions ordered and not yet delivered: what the bubble counts down.
int OpenPortions(const ICustomer& customer) {
  if (customer.state == ICustomer::State::Out || customer.state == ICustomer::State::WaitOut) {
    return 0;
  }
  int count = 0;
  for (const ICustomer::OrderInfo& line : customer.OrderFoodList) {
    count += line.RemainCount();
  }
  return count;
}

void SwitchOff(InGameFloatingUI& widget) {
  widget.OnFollowLost = nullptr;
  widget.FollowTrans = {};
  widget.isHide = true;
  if (widget.Owner().ActiveSelf()) {
    widget.Owner().SetActive(false);
  }
}

}  // namespace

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
  const engine::Handle<FloorWidgets> self(this);
  if (InGameRestaurantFront* front = stage.GetFront()) {
    window_ = MakeAnchor("Window", front->ValueEffectTrans).GetHandle();
  }
  subscriptions_.Add(stage.Events().Watch<SaleMade>([self](const SaleMade& sale) {
    FloorWidgets* widgets = self.Get();
    if (widgets == nullptr) {
      return;
    }
    if (sale.desk != nullptr) {
      const auto seat = static_cast<std::size_t>(sale.seat);
      widgets->ShowValue(*sale.desk, sale.seat, sale.desk->shownPrice[seat]);
    } else if (sale.front != nullptr) {
      widgets->ShowSale(widgets->window_, sale.front->shownPrice);
    }
  }));
  subscriptions_.Add(stage.Events().Watch<TipPaid>([self](const TipPaid& paid) {
    if (FloorWidgets* widgets = self.Get()) {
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

void FloorWidgets::BuildLine(InGameRestaurantSlotGroup& line) {
  engine::SceneObject& anchor =
      MakeAnchor(("Line_" + std::to_string(line.SlotGroupIdx)).c_str(), line.UpgradeUItrans);
  lines_.push_back({&line, anchor.GetHandle(), {}, false});
  const engine::Handle<FloorWidgets> self(this);
  line.OnClickSlot = [self](InGameRestaurantSlotGroup& tapped) {
    if (FloorWidgets* widgets = self.Get()) {
      widgets->ClickSlot(tapped);
    }
  };
  // Taps reach the line through a box over its copies; only a run that draws can be tapped.
  if (!line.Slots.empty() && engine::World::For(GetRuntime()) != nullptr) {
    engine::Vec2 min = line.Slots.front()->Position.XY();
    engine::Vec2 max = min;
    for (const auto& slot : line.Slots) {
      const engine::Vec2 p = slot->Position.XY();
      min = {std::min(min.x, p.x), std::min(min.y, p.y)};
      max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    engine::SceneObject& tap = GetRuntime().CreateObject("Tap", &anchor);
    const engine::Vec2 centre = (min + max) * 0.5f;
    tap.SetPosition({centre.x, centre.y, 0.0f});
    auto& collider = tap.AddComponent<engine::ColliderComponent>(engine::BoxShape{
        {}, {max.x - min.x + 2.0f * kTapMargin, max.y - min.y + 2.0f * kTapMargin}});
    InGameRestaurantSlotGroup* tapped = &line;
    collider.SetOnClick([self, tapped](const std::string&, engine::Vec2) {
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
    }
  }
  if (line.OpenSlotCount > 0) {
    LoadUpgradeUI(line);
  }
  if (SlotData* data = FloorData::SlotOf(line.SlotGroupIdx)) {
    InGameRestaurantSlotGroup* installed = &line;
    subscriptions_.Add(data->SlotCountProperty.Subscribe([self, installed](int count) {
      if (FloorWidgets* widgets = self.Get(); widgets != nullptr && count > 0) {
        widgets->LoadUpgradeUI(*installed);
      }
    }));
  }
}

engine::SceneObject& FloorWidgets::MakeAnchor(const char* name, engine::Vec3 position) {
  engine::SceneObject& anchor = GetRuntime().CreateObject(name, &Owner());
  anchor.SetPosition(position);
  return anchor;
}

void FloorWidgets::OnDestroy() {
  subscriptions_.Clear();
  if (InGameRestaurantStage* stage = stage_.Get()) {
    for (const auto& line : stage->SlotList) {
      line->OnClickSlot = nullptr;
    }
  }
}

// ---------------------------------------------------------------- machine lines

void FloorWidgets::LoadUpgradeUI(InGameRestaurantSlotGroup& line) {
  auto entry = std::find_if(lines_.begin(), lines_.end(),
                            [&line](const LineEntry& e) { return e.line == &line; });
  Varnholt::UISystem* ui = Ui();
  if (entry == lines_.end() || ui == nullptr || line.OpenSlotCount <= 0 || entry->loading ||
      entry->widget.Get() != nullptr) {
    return;
  }
  entry->loading = true;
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
          widget->Owner().SetActive(false);
          return;
        }
      });
}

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
    ui->SetFloatingUITargetAniHide<InGameUpgradeUI>(-1);
    if (!line.Installable) {
      return;  // locked until an earlier line is in
    }
    InGameRestaurantSlotGroup* target = &line;
    OpenSlotUI(line.SlotGroupIdx, [target] { target->Install(); });
    return;
  }
  InGameUpgradeUI* own = UpgradeUIOf(line.SlotGroupIdx);
  ui->SetFloatingUITargetAniHide<InGameOpenSlot>(-1);
  ui->SetFloatingUITargetAniHide<InGameUpgradeUI>(SiblingIndexOf(own));
  if (own == nullptr) {
    return;  // still loading; the next tap opens it
  }
  if (own->Owner().ActiveSelf() && !own->isHide) {
    own->Hide();
  } else {
    WidgetSupport::PlaySound(kPanelSound);
    own->Show();
  }
}

void FloorWidgets::OpenSlotUI(int slotGroup, std::function<void()> callback) {
  Varnholt::UISystem* ui = Ui();
  InGameOpenSlot* panel = openSlot_.Get();
  InGameRestaurantStage* stage = stage_.Get();
  const Varnholt::Tables* tables = FloorData::Tables();
  const auto* machines = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageMachine>();
  if (ui == nullptr || panel == nullptr || stage == nullptr || machines == nullptr) {
    return;
  }
  const auto price =
      Varnholt::StageMachineExtention::GetInstallPrice(*machines, stage->StageIdx, slotGroup);
  InGameRestaurantSlotGroup* line = stage->GetSlotGroup(slotGroup - 1);
  if (!price || line == nullptr) {
    engine::Log().error("Stage {} has no machine {} to install", stage->StageIdx, slotGroup);
    return;
  }
  ui->SetFloatingUITargetAniHide<InGameOpenSlot>(SiblingIndexOf(panel));
  const bool shownHere =
      panel->Owner().ActiveSelf() && !panel->isHide && openSlotGroup_ == slotGroup;
  if (shownHere) {
    panel->Hide();
    return;
  }
  // A tap on another closed line moves the panel there.
  WidgetSupport::PlaySound(kPanelSound);
  panel->SetPrice(*price);
  panel->SetCallback(std::move(callback));
  panel->SetDir(line->XPos);
  panel->Init(LineAnchor(slotGroup) != nullptr ? LineAnchor(slotGroup)->GetHandle()
                                               : engine::Handle<engine::SceneObject>());
  panel->Show();
  openSlotGroup_ = slotGroup;
}

// ---------------------------------------------------------------- actors

template <class W>
void FloorWidgets::Attach(std::vector<ActorEntry<W>>& entries, ActorEntry<W>& entry, W& widget,
                          std::vector<engine::Handle<W>>& free) {
  entry.widget = engine::Handle<W>(&widget);
  entry.shown = -1;
  SwitchOff(widget);
  widget.Init(entry.anchor);
  widget.OnFollowLost = [self = engine::Handle<FloorWidgets>(this), list = &entries,
                         freeList = &free, id = entry.id](InGameFloatingUI& lost) {
    if (self.Get() == nullptr) {
      return;
    }
    // The anchor went from under the widget: the widget is off already and serves the next
    // actor; the entry is dropped, so its actor gets a fresh anchor and widget.
    for (ActorEntry<W>& e : *list) {
      if (e.id == id) {
        e.widget = {};
        e.actor = nullptr;
      }
    }
    freeList->push_back(engine::Handle<W>(static_cast<W*>(&lost)));
  };
}

template <class W>
FloorWidgets::ActorEntry<W>& FloorWidgets::Track(std::vector<ActorEntry<W>>& entries,
                                                 std::size_t hint, const void* actor,
                                                 engine::Vec3 position,
                                                 std::vector<engine::Handle<W>>& free) {
  ActorEntry<W>* entry =
      hint < entries.size() && entries[hint].actor == actor ? &entries[hint] : nullptr;
  if (entry == nullptr) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [actor](const ActorEntry<W>& e) { return e.actor == actor; });
    entry = found == entries.end() ? nullptr : &*found;
  }
  if (entry == nullptr) {
    ActorEntry<W> made;
    made.actor = actor;
    made.id = nextId_++;
    made.anchor = MakeAnchor("Anchor", position).GetHandle();
    entries.push_back(std::move(made));
    entry = &entries.back();
    // A free widget first; a new one only when the crowd has grown.
    while (!free.empty() && entry->widget.Get() == nullptr) {
      W* widget = free.back().Get();
      free.pop_back();
      if (widget != nullptr) {
        Attach(entries, *entry, *widget, free);
      }
    }
    if (entry->widget.Get() == nullptr) {
      if (Varnholt::UISystem* ui = Ui()) {
        const std::uint64_t id = entry->id;
        auto* list = &entries;
        auto* freeList = &free;
        ui->LoadFloatingUI<W>(
            [self = engine::Handle<FloorWidgets>(this), id, list, freeList](W* widget) {
              FloorWidgets* widgets = self.Get();
              if (widgets == nullptr || widget == nullptr) {
                return;
              }
              for (ActorEntry<W>& e : *list) {
                if (e.id == id && e.widget.Get() == nullptr) {
                  widgets->Attach(*list, e, *widget, *freeList);
                  return;
                }
              }
              // Its actor left while it loaded: it waits for the next one.
              SwitchOff(*widget);
              freeList->push_back(engine::Handle<W>(widget));
            });
      }
    }
  }
  entry->seen = true;
  if (engine::SceneObject* anchor = entry->anchor.Get()) {
    anchor->SetPosition(position);
  }
  return *entry;
}

template <class W>
void FloorWidgets::Sweep(std::vector<ActorEntry<W>>& entries,
                         std::vector<engine::Handle<W>>& free) {
  for (ActorEntry<W>& e : entries) {
    if (e.seen) {
      continue;
    }
    if (W* widget = e.widget.Get()) {
      SwitchOff(*widget);
      free.push_back(e.widget);
    }
    if (engine::SceneObject* anchor = e.anchor.Get()) {
      engine::Destroy(*anchor);
    }
  }
  std::erase_if(entries, [](const ActorEntry<W>& e) { return !e.seen; });
  for (ActorEntry<W>& e : entries) {
    e.seen = false;
  }
}

void FloorWidgets::UpdateGuests() {
  InGameRestaurant* restaurant = Restaurant();
  if (restaurant == nullptr) {
    return;
  }
  const engine::Vec3 head{0.0f, kGuestHead, 0.0f};
  for (std::size_t i = 0; i < restaurant->activecustomer.size(); ++i) {
    const ICustomer& guest = *restaurant->activecustomer[i];
    if (const auto* car = dynamic_cast<const CarCustomer*>(&guest)) {
      UpdateCar(*car, i);
      continue;
    }
    auto& entry = Track(orders_, i, &guest, guest.position + head, freeOrders_);
    InGameOrderUI* bubble = entry.widget.Get();
    if (bubble == nullptr) {
      continue;
    }
    const int count = OpenPortions(guest);
    if (entry.shown == -1) {
      bubble->SetDir(kWalkInBubbleDir);
    }
    if (count != entry.shown) {
      if (!guest.OrderFoodList.empty() &&
          bubble->ItemSlotIdx.Value() != guest.OrderFoodList.front().MenuIdx) {
        bubble->SetOrderItem(guest.OrderFoodList.front().MenuIdx);
      }
      bubble->SetCount(count);
      entry.shown = count;
    } else if (count > 0 && bubble->isHide) {
      // Closed while portions were still due (a fade that ran out): shown again.
      bubble->Show();
    }
    bubble->UpdatePos();
  }
  Sweep(orders_, freeOrders_);
  Sweep(carBubbles_, freeOrders_);
}

void FloorWidgets::UpdateCar(const CarCustomer& car, std::size_t hint) {
  // Lower left, lower right, upper right, upper left: the places the bubble's mirrorings fit.
  const engine::Vec3 places[CarCustomer::kMaxOrderLines] = {
      {-kCarBubbleSide, kCarBubbleBelow, 0.0f},
      {kCarBubbleSide, kCarBubbleBelow, 0.0f},
      {kCarBubbleSide, kCarBubbleAbove, 0.0f},
      {-kCarBubbleSide, kCarBubbleAbove, 0.0f},
  };
  if (car.state == ICustomer::State::Out) {
    return;
  }
  const std::size_t lines =
      std::min<std::size_t>(car.OrderFoodList.size(), CarCustomer::kMaxOrderLines);
  for (std::size_t i = 0; i < lines; ++i) {
    const CarCustomer::OrderBubble& line = car.OrderUI[i];
    auto& entry = Track(carBubbles_, hint * CarCustomer::kMaxOrderLines + i, &line,
                        car.position + places[i], freeOrders_);
    InGameOrderUI* bubble = entry.widget.Get();
    if (bubble == nullptr) {
      continue;
    }
    if (entry.shown == -1) {
      bubble->SetDir(static_cast<int>(i));
    }
    const int count = line.shown ? line.count : 0;
    if (count != entry.shown) {
      if (bubble->ItemSlotIdx.Value() != line.ItemSlotIdx && line.ItemSlotIdx > 0) {
        bubble->SetOrderItem(line.ItemSlotIdx);
      }
      bubble->SetCount(count);
      entry.shown = count;
    }
    bubble->UpdatePos();
  }
}

void FloorWidgets::UpdateCats() {
  InGameRestaurant* restaurant = Restaurant();
  if (restaurant == nullptr) {
    return;
  }
  const engine::Vec3 head{0.0f, kCatHead, 0.0f};
  for (std::size_t i = 0; i < restaurant->activeWaiter.size(); ++i) {
    const IStaff& cat = *restaurant->activeWaiter[i];
    auto& entry = Track(progress_, i, &cat, cat.position + head, freeProgress_);
    if (InGameProgress* bar = entry.widget.Get()) {
      const bool working = cat.state == IStaff::State::Process;
      if (working) {
        bar->UpdateValue(cat.process_time > 0.0f ? cat.deltaTime / cat.process_time : 1.0f);
        if (!bar->Owner().ActiveSelf()) {
          bar->Show();
        }
        bar->UpdatePos();
      } else if (bar->Owner().ActiveSelf()) {
        bar->Hide();
      }
    }
    if (cat.isEventStaff && cat.EndTime.Ticks() != 0) {
      // The bar's own art stands it over the job's bar, so both read while it works.
      auto& hired = Track(rapid_, i, &cat, cat.position + head, freeRapid_);
      if (InGameRapidProgress* bar = hired.widget.Get()) {
        bar->SetEndTime(cat.EndTime);
        if (!bar->Owner().ActiveSelf()) {
          bar->Show();
        }
        bar->UpdatePos();
      }
    }
  }
  Sweep(progress_, freeProgress_);
  Sweep(rapid_, freeRapid_);
}

void FloorWidgets::UpdateCopies() {
  InGameRestaurantStage* stage = stage_.Get();
  if (stage == nullptr) {
    return;
  }
  std::size_t hint = 0;
  for (const auto& line : stage->SlotList) {
    for (const auto& slot : line->Slots) {
      if (slot->state != InGameRestaurantSlot::State::Grow) {
        continue;
      }
      auto& entry = Track(copies_, hint++, slot.get(), slot->Position, freeProgress_);
      if (InGameProgress* bar = entry.widget.Get()) {
        bar->UpdateValue(slot->GrowProgress());
        if (!bar->Owner().ActiveSelf()) {
          bar->Show();
        }
        bar->UpdatePos();
      }
    }
  }
  Sweep(copies_, freeProgress_);
}

void FloorWidgets::ShowLabel(ActorEntry<InGameItemValue>& entry, const engine::BigInteger* value,
                             bool critical, bool shortText) {
  InGameItemValue* label = entry.widget.Get();
  if (label == nullptr) {
    return;
  }
  if (value == nullptr) {
    if (entry.shown > 0) {
      // The value has gone (delivered, fetched, collected): the label rises and fades.
      label->Hide();
      entry.shown = 0;
    }
    return;
  }
  const int look = critical ? 2 : 1;
  if (entry.shown <= 0 || entry.value != *value || entry.shown != look) {
    label->UpdateValue(shortText ? Varnholt::Utility::CalculateMoneyToShortString(*value)
                                 : Varnholt::Utility::CalculateMoneyToString(*value),
                       critical);
    entry.value = *value;
  }
  if (entry.shown <= 0) {
    label->Show();
  }
  entry.shown = look;
  label->UpdatePos();
}

void FloorWidgets::UpdateCarried() {
  InGameRestaurant* restaurant = Restaurant();
  if (restaurant == nullptr) {
    return;
  }
  const engine::Vec3 overDish{0.0f, kCarriedLabel, 0.0f};
  for (std::size_t i = 0; i < restaurant->activeWaiter.size(); ++i) {
    const IStaff& cat = *restaurant->activeWaiter[i];
    auto& entry = Track(carried_, i, &cat.FoodInfo, cat.position + overDish, freeLabels_);
    const bool carrying = cat.FoodInfo.has_value() && cat.Visible;
    ShowLabel(entry, carrying ? &cat.FoodInfo->itemValue : nullptr,
              carrying && cat.FoodInfo->isCritical, false);
  }
  Sweep(carried_, freeLabels_);
}

void FloorWidgets::UpdateCounters() {
  InGameRestaurantStage* stage = stage_.Get();
  if (stage == nullptr) {
    return;
  }
  const engine::Vec3 top{0.0f, kCounterLabel, 0.0f};
  for (std::size_t i = 0; i < stage->PassSections.size(); ++i) {
    const InGameRestaurantPassSection& section = *stage->PassSections[i];
    auto& entry = Track(counters_, i, &section, section.Position + top, freeLabels_);
    const Config::FoodInfo* food = section.ShownFood();
    ShowLabel(entry, food == nullptr ? nullptr : &food->itemValue,
              food != nullptr && food->isCritical, true);
  }
  Sweep(counters_, freeLabels_);
}

void FloorWidgets::UpdateTipJar(Tip& jar, std::size_t hint) {
  auto& entry = Track(tipJars_, hint, &jar, jar.ValueTrans, freeLabels_);
  const bool full = jar.IsActive();
  ShowLabel(entry, full ? &jar.TipValue : nullptr, full && jar.isCritical, true);
  // The amount just collected pops up once over the jar.
  for (auto paid = paidJars_.begin(); paid != paidJars_.end();) {
    if (paid->first != &jar) {
      ++paid;
      continue;
    }
    const std::string text = std::move(paid->second);
    const engine::Handle<engine::SceneObject> anchor = entry.anchor;
    paid = paidJars_.erase(paid);
    PopUp<InGameItemValue>(values_, [anchor, text](InGameItemValue& value) {
      value.Init(anchor);
      value.PopUp(text, false);
    });
  }
}

void FloorWidgets::UpdateTipJars() {
  InGameRestaurantStage* stage = stage_.Get();
  if (stage == nullptr) {
    return;
  }
  std::size_t hint = 0;
  for (const auto* list : {&stage->DeskList, &stage->SubDeskList}) {
    for (const auto& desk : *list) {
      for (const auto& tip : desk->tips) {
        UpdateTipJar(*tip, hint++);
      }
    }
  }
  if (InGameRestaurantFront* front = stage->GetFront(); front != nullptr && front->Tip) {
    UpdateTipJar(*front->Tip, hint);
  }
  // A jar that is gone has nothing to pop up over.
  paidJars_.clear();
  Sweep(tipJars_, freeLabels_);
}

void FloorWidgets::UpdateOfferNotices() {
  InGameRestaurant* restaurant = Restaurant();
  if (restaurant == nullptr) {
    return;
  }
  const engine::Vec3 head{0.0f, kCatHead, 0.0f};
  for (std::size_t i = 0; i < restaurant->activeWaiter.size(); ++i) {
    const IStaff& cat = *restaurant->activeWaiter[i];
    if (!cat.IsOfferCat()) {
      continue;
    }
    auto& entry = Track(offers_, 0, &cat.RapidUIShown, cat.position + head, freeOffers_);
    InGameRapidCatUI* notice = entry.widget.Get();
    if (notice == nullptr) {
      continue;
    }
    const int shown = cat.RapidUIShown && cat.Visible ? 1 : 0;
    if (shown != entry.shown) {
      if (shown == 1) {
        notice->Show();
      } else if (notice->Owner().ActiveSelf()) {
        notice->Hide();
      }
      entry.shown = shown;
    }
    notice->UpdatePos();
  }
  Sweep(offers_, freeOffers_);
}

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

// ---------------------------------------------------------------- value pop-ups

engine::Handle<engine::SceneObject> FloorWidgets::SeatAnchorOf(const InGameRestaurantDesk& desk,
                                                               int seat) {
  for (const SeatAnchor& s : seats_) {
    if (s.desk == &desk && s.seat == seat) {
      return s.anchor;
    }
  }
  const auto at = static_cast<std::size_t>(seat);
  const engine::Vec3 position = at < desk.ValueEffectTrans.size() ? desk.ValueEffectTrans[at]
                                : at < desk.CustomerTrans.size()
                                    ? desk.CustomerTrans[at] + engine::Vec3{0.0f, kGuestHead, 0.0f}
                                    : desk.Position;
  seats_.push_back({&desk, seat, MakeAnchor("Seat", position).GetHandle()});
  return seats_.back().anchor;
}

void FloorWidgets::ShowValue(const InGameRestaurantDesk& desk, int seat,
                             const engine::BigInteger& price) {
  ShowSale(SeatAnchorOf(desk, seat), price);
}

void FloorWidgets::ShowSale(const engine::Handle<engine::SceneObject>& anchor,
                            const engine::BigInteger& price) {
  const std::string text = "+" + Varnholt::Utility::CalculateMoneyToString(price);
  PopUp<InGameItemValue>(values_, [anchor, text](InGameItemValue& value) {
    value.Init(anchor);
    value.PopUp(text, false);
  });
  // A sale under a customer-price buff shows the price-up mark beside the figure.
  const GameRoot* root = GameRoot::Instance();
  if (root != nullptr && root->BuffSystem().HasBuff(BuffSystem::BuffType::CostomerPrice,
                                                    BuffSystem::BuffTarget::SlotGroupAll)) {
    PopUp<InGamePriceUp>(priceUps_, [anchor](InGamePriceUp& mark) {
      mark.Init(anchor);
      mark.Show();
      mark.Hide();
    });
  }
}

template <class W>
void FloorWidgets::PopUp(std::vector<engine::Handle<W>>& pool, std::function<void(W&)> play) {
  std::erase_if(pool, [](const engine::Handle<W>& w) { return w.Get() == nullptr; });
  for (const auto& handle : pool) {
    if (W* widget = handle.Get(); !widget->Owner().ActiveSelf()) {
      play(*widget);
      return;
    }
  }
  if (pool.size() >= kMaxValuePopUps) {
    W* oldest = pool.front().Get();
    std::rotate(pool.begin(), pool.begin() + 1, pool.end());
    play(*oldest);
    return;
  }
  Varnholt::UISystem* ui = Ui();
  if (ui == nullptr) {
    return;
  }
  ui->LoadFloatingUI<W>(
      [self = engine::Handle<FloorWidgets>(this), list = &pool, play = std::move(play)](W* widget) {
        if (self.Get() == nullptr || widget == nullptr) {
          return;
        }
        list->push_back(engine::Handle<W>(widget));
        play(*widget);
      });
}

InGameOrderUI* FloorWidgets::OrderUIOf(const ICustomer& customer) const {
  for (const auto& e : orders_) {
    if (e.actor == &customer) {
      return e.widget.Get();
    }
  }
  return nullptr;
}

namespace {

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
  return WidgetOf(rapid_, &staff);
}

InGameOrderUI* FloorWidgets::CarBubbleOf(const CarCustomer& car, int line) const {
  if (line < 0 || line >= CarCustomer::kMaxOrderLines) {
    return nullptr;
  }
  return WidgetOf(carBubbles_, &car.OrderUI[static_cast<std::size_t>(line)]);
}

InGameItemValue* FloorWidgets::CarriedValueOf(const IStaff& staff) const {
  return WidgetOf(carried_, &staff.FoodInfo);
}

InGameItemValue* FloorWidgets::CounterValueOf(const InGameRestaurantPassSection& section) const {
  return WidgetOf(counters_, &section);
}

InGameItemValue* FloorWidgets::TipValueOf(const Tip& jar) const {
  return WidgetOf(tipJars_, &jar);
}

InGameRapidCatUI* FloorWidgets::OfferNoticeOf(const IStaff& staff) const {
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
