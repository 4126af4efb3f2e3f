/*
 * Builds a floor from its layout and the stage record, then answers the searches that staff and
 * guests make on it. Init goes from the walking grid to machine lines, counters and desks, and
 * only then brings in guests, cars and staff, since these need the places to exist. Afterwards
 * cooks and cashiers ask for a machine copy or a counter, guests for a desk, and Tick drives
 * cooling and groups. Upgrades open further desks and groups and save the record. Part-timers on
 * offer follow a cycle of their own, held together by ShownEventStaff, EventStaffObj and
 * disposables.
 */
#include "restaurant/floor/in_game_restaurant_stage.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/log/log.h"
#include "engine/world/tile_map.h"
#include "masterdata/stage_tables.h"
#include "playerdata/game_type.h"
#include "playerdata/records/helper_data.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/staff_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/customer_group.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/play_mode_host.h"
#include "restaurant/floor/staff/i_staff.h"
#include "systems/event_system.h"

namespace {

// Height is ignored, and the root is left out because the distances are only compared with each
// other.
float PlanarDistanceSquared(engine::Vec3 a, engine::Vec3 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

}  // namespace

InGameRestaurantStage::InGameRestaurantStage() = default;
InGameRestaurantStage::~InGameRestaurantStage() = default;

void InGameRestaurantStage::OnDestroy() {
  // Groups are released and subscriptions dropped while the stage still exists; the event
  // subscription captures this and must not outlive it.
  ReleaseGroups();
  disposables.Clear();
  EventStaffObj = nullptr;
}

void InGameRestaurantStage::Init(InGameRestaurant& restaurant, StageLayout layout,
                                 const std::function<void()>& LoadComplete) {
  restaurant_ = engine::Handle<InGameRestaurant>(&restaurant);
  Layout = std::move(layout);
  StageIdx = Layout.stage;
  StageType = static_cast<Config::StageType>(Layout.type);

  // The grid starts at minus half its world size, so it is centred on the world's origin: a floor
  // 20 units wide runs from -10 to 10. The blocked cells have to be in place before the path grid
  // is built from them.
  engine::TileMap obstacles{
      engine::GridLayout({Layout.cellSize, Layout.cellSize}, -Layout.GridWorldSize() * 0.5f)};
  for (const engine::GridCell cell : Layout.blocked) {
    obstacles.SetTile(cell);
  }
  Astar.Build({0.0f, 0.0f}, Layout.GridWorldSize(), {Layout.cellSize, Layout.cellSize}, obstacles);
  restaurant.SetCameraBound(Layout.cameraMinX, Layout.cameraMinY, Layout.cameraMaxX,
                            Layout.cameraMaxY);
  EnterTrans = Layout.WorldOf(Layout.entrance);
  ExitTrans = Layout.WorldOf(Layout.exit);
  EventStaffTrans = Layout.WorldOf(Layout.eventStaffSpot);
  SpawnGroup.clear();
  CashierSpawnGroup.clear();
  for (const engine::GridCell c : Layout.staffSpots) {
    SpawnGroup.push_back(Layout.WorldOf(c));
  }
  for (const engine::GridCell c : Layout.cashierSpots) {
    CashierSpawnGroup.push_back(Layout.WorldOf(c));
  }

  StageData* stage = FloorData::CurStage();
  // Leaves the floor without machines or guests, and LoadComplete is not called on this way out.
  if (stage == nullptr) {
    engine::Log().error("{}: no stage record to set the floor up from", Layout.fileName);
    return;
  }

  // Machine lines, placed in the left, middle or right third of the floor for their panels.
  const float w = Astar.MapSize().x;
  // For a width of 20, left is ceil(6.67) = 7 and right is floor(13.33) = 13: columns 0 to 6 give
  // -1, 7 to 12 give 0, and 13 upwards give 1.
  const int left = static_cast<int>(std::ceil(w / 3.0f));
  const int right = static_cast<int>(std::floor(w / 3.0f + w / 3.0f));
  SlotList.clear();
  std::size_t i = 0;
  // Machines and layout lines are paired by position: the first entry of SlotState gets the first
  // line, and so on. Changing the order of either moves machines to other places.
  for (const auto& [machine, slot] : stage->SlotState) {
    if (i >= Layout.machineLines.size()) {
      engine::Log().error("{}: no machine line for machine {}", Layout.fileName, machine);
      break;
    }
    const StageLayout::MachineLine& line = Layout.machineLines[i];
    const InGameAstar::Node* node = Astar.WorldToNode(Layout.WorldOf(line.upgradeAnchor));
    // An anchor outside the grid counts as column 0, which puts its panel on the left.
    const int column = node == nullptr ? 0 : node->x;
    const int xPos = column < left ? -1 : (column >= right ? 1 : 0);
    SlotList.push_back(std::make_unique<InGameRestaurantSlotGroup>());
    SlotList.back()->Init(*this, machine, xPos, line, Layout);
    ++i;
  }

  SetUpDriveThrough();

  PassSections.clear();
  for (std::size_t s = 0; s < Layout.passSections.size(); ++s) {
    const StageLayout::PassSection& section = Layout.passSections[s];
    PassSections.push_back(std::make_unique<InGameRestaurantPassSection>());
    PassSections.back()->Init(static_cast<int>(s), Layout.WorldOf(section.cell),
                              Layout.WorldOf(section.chefSpot),
                              Layout.WorldOf(section.cashierSpot));
  }
  // Sized once here, so that the search for a counter can reorder it without allocating. It must
  // stay as long as PassSections, whose indexes it holds.
  sectionOrder_.resize(PassSections.size());

  SetUpGroups(*stage);

  DeskList.clear();
  SubDeskList.clear();
  for (std::size_t d = 0; d < Layout.desks.size(); ++d) {
    DeskList.push_back(std::make_unique<InGameRestaurantDesk>());
    DeskList.back()->Setup(this, Layout.desks[d], Layout);
    DeskList.back()->SetOpend(true);
    DeskList.back()->Init(static_cast<int>(d));
  }
  for (std::size_t s = 0; s < Layout.subDesks.size(); ++s) {
    SubDeskList.push_back(std::make_unique<InGameRestaurantDesk>());
    SubDeskList.back()->Setup(this, Layout.subDesks[s], Layout);
    SubDeskList.back()->SetOpend(static_cast<int>(s) < stage->OpenSubDesk);
    // Numbering runs on from the main desks: with 4 of them, the first sub desk gets number 4.
    SubDeskList.back()->Init(static_cast<int>(DeskList.size() + s));
  }
  // Paths are searched per seat once both desk lists are complete, and before any guest is created
  // who would walk them.
  for (const auto& desk : DeskList) {
    SetUpPaths(*desk);
  }
  for (const auto& desk : SubDeskList) {
    SetUpPaths(*desk);
  }
  setUp_ = true;

  for (std::size_t g = 0; g < CustomerGroupList.size(); ++g) {
    // Only groups the record counts as open come in; the others keep their desks closed.
    if (static_cast<int>(g) < stage->GroupCount) {
      CustomerGroupList[g]->EnterGroup();
    }
  }
  for (int order = 0; order < stage->GuestCount; ++order) {
    restaurant.CreateCustomer(order, -1, nullptr);
  }
  SpawnCars(*stage);
  const bool diner = StageType == Config::StageType::Diner;
  for (const auto& [type, staff] : stage->StaffDatas) {
    if (!staff) {
      continue;
    }
    const auto staffType = static_cast<Config::StaffType>(type);
    for (int index = 0; index < staff->StaffCount; ++index) {
      // At most one cat gets this flag: index 0 of the cashiers in a diner, index 0 of the chefs
      // on other stages.
      const bool own = index == 0 && (diner ? staffType == Config::StaffType::Cashier
                                            : staffType == Config::StaffType::Chef);
      restaurant.CreateStaff(staffType, index, -1, own, false, false, nullptr);
    }
  }
  // An invited helper works as one more cat of the stage's working kind.
  UserDataSystem* user = FloorData::User();
  if (user != nullptr && user->HelperData.InviteHelperProperty.Value() > 0) {
    const auto type = diner ? Config::StaffType::Cashier : Config::StaffType::Chef;
    const StaffData* record = FloorData::StaffOf(static_cast<int>(type));
    // The helper takes the index after the recorded staff: with 3 on record, using 0 to 2, it gets
    // 3.
    restaurant.CreateStaff(type, record == nullptr ? 0 : record->StaffCount, -1, false, false, true,
                           nullptr);
  }
  // Has to come before the event staff is set up, which may add a subscription that a later clear
  // would drop again.
  disposables.Clear();
  if (GameRoot* root = GameRoot::Instance();
      root != nullptr && root->CurGameType == GameType::Event) {
    SetUpEventStaff();
  }
  // Called after the floor has been filled, so the receiver can rely on desks, guests and recorded
  // staff having been requested.
  if (LoadComplete) {
    LoadComplete();
  }
  if (GameRoot* root = GameRoot::Instance(); root != nullptr && root->ModeHost() != nullptr) {
    root->ModeHost()->InitPopups();
  }
}

// ---------------------------------------------------------------- event part-timers

namespace {

Varnholt::EventSystem* LiveEventSystem() {
  GameRoot* root = GameRoot::Instance();
  return root == nullptr ? nullptr : &root->EventSystem();
}

}  // namespace

// Brings back the hired part-timers of an event and offers a new one if there is room. Expired
// records are removed and the save is written only when some were; the rest return as cashiers.
void InGameRestaurantStage::SetUpEventStaff() {
  UserDataSystem* user = FloorData::User();
  Varnholt::EventSystem* events = LiveEventSystem();
  InGameRestaurant* restaurant = Restaurant();
  if (user == nullptr || events == nullptr || restaurant == nullptr) {
    return;
  }
  auto& records = user->userEventData.EventStaffs;
  // The count before the expired ones go: a full house with one expired offers nothing yet.
  if (static_cast<int>(records.size()) < events->event_rapidcat_max_count) {
    CreateEventStaff();
  }
  const StaffData* cashiers = FloorData::StaffOf(static_cast<int>(Config::StaffType::Cashier));
  // Part-timers are numbered after the regular cashiers: with 2 cashiers, the first one gets index
  // 2.
  int index = cashiers == nullptr ? 0 : cashiers->StaffCount;
  const std::int64_t now = TimeSystem::GetCurTime().Ticks();
  const auto expired = [now](const EventStaffData& r) {
    // An end time of zero ticks means no expiry, so such a record stays. An end time exactly equal
    // to now has expired.
    return r.EndTime.Ticks() != 0 && r.EndTime.Ticks() <= now;
  };
  const auto before = records.size();
  records.erase(std::remove_if(records.begin(), records.end(), expired), records.end());
  if (records.size() != before) {
    user->Save(false);
  }
  for (const EventStaffData& record : records) {
    restaurant->CreateStaff(Config::StaffType::Cashier, index, record.Idx, false, false, false,
                            nullptr);
    ++index;
  }
}

void InGameRestaurantStage::CreateEventStaff() {
  InGameRestaurant* restaurant = Restaurant();
  if (ShownEventStaff || restaurant == nullptr) {
    return;
  }
  // Set before the request, so a second call made while the cat is still being created does not
  // ask for another one.
  ShownEventStaff = true;
  // The callback may run after the floor is gone, so it holds a handle and looks the stage up
  // again instead of capturing this.
  const engine::Handle<InGameRestaurantStage> self(this);
  restaurant->CreateEventStaff([self](IStaff* staff) {
    InGameRestaurantStage* stage = self.Get();
    if (stage == nullptr || staff == nullptr || !stage->ShownEventStaff) {
      return;
    }
    stage->EventStaffObj = staff;
    stage->SubscribeEventStaff();
    stage->Events().Raise(PartTimerOffered{staff});
  });
}

void InGameRestaurantStage::SubscribeEventStaff() {
  Varnholt::EventSystem* events = LiveEventSystem();
  if (events == nullptr) {
    return;
  }
  // Shows and hides the offered cat together with the event's property. The null test covers the
  // time when no cat is on offer.
  disposables.Add(events->EventStaffProperty.Subscribe([this](bool shown) {
    if (EventStaffObj != nullptr) {
      EventStaffObj->Visible = shown;
      EventStaffObj->ShowRapidUI(shown);
    }
  }));
}

bool InGameRestaurantStage::OnClickEventStaff() {
  const UserDataSystem* user = FloorData::User();
  Varnholt::EventSystem* events = LiveEventSystem();
  // A tap counts only while the offer is shown and there is still room for one more hire. The hire
  // itself is done in AddEventStaff; here only the event goes out.
  if (user == nullptr || events == nullptr || !events->EventStaffProperty.Value() ||
      static_cast<int>(user->userEventData.EventStaffs.size()) >=
          events->event_rapidcat_max_count) {
    return false;
  }
  Events().Raise(PartTimerTapped{});
  return true;
}

void InGameRestaurantStage::AddEventStaff(bool isAd) {
  UserDataSystem* user = FloorData::User();
  Varnholt::EventSystem* events = LiveEventSystem();
  if (user == nullptr || events == nullptr || EventStaffObj == nullptr) {
    engine::Log().warn("{}: a rapid cat was hired with no offer cat on the floor", Layout.fileName);
    return;
  }
  const engine::DateTime now = TimeSystem::GetCurTime();
  auto& records = user->userEventData.EventStaffs;
  // One above the last record's number, not the count: if 0, 1 and 2 were hired and 1 has expired,
  // the next is 3, while the count would give 2 again.
  const int idx = records.empty() ? 0 : records.back().Idx + 1;
  // A hire through an ad ends after the set number of seconds; any other hire gets a default end
  // time. The cast to 64 bits comes before the multiplication, because seconds times ticks can
  // exceed an int.
  const engine::DateTime end =
      isAd ? engine::DateTime(now.Ticks() +
                              static_cast<std::int64_t>(events->event_rapidcat_ad_activetime) *
                                  engine::DateTime::kTicksPerSecond)
           : engine::DateTime();
  records.emplace_back(idx, end);
  IStaff* hired = EventStaffObj;
  // The offer is taken apart before EventStaffProperty is set to false below. If the subscription
  // were still alive and pointing at this cat, that change would hide the cat just hired.
  EventStaffObj = nullptr;
  ShownEventStaff = false;
  disposables.Clear();
  hired->Visible = true;
  hired->StartPartTime(idx, end);
  hired->ShowRapidUI(false);
  Events().Raise(PartTimerHired{hired});
  // The cooldown counts from the hire, not from the end of the part-timer's work.
  user->userEventData.EventStaffShowTime =
      engine::DateTime(now.Ticks() + static_cast<std::int64_t>(events->event_rapidcat_cooltime) *
                                         engine::DateTime::kTicksPerSecond);
  events->EventStaffProperty.Set(false);
  user->Save(false);
  // The new record is already counted: with a maximum of 3, the second hire leads to another offer
  // and the third does not.
  if (static_cast<int>(records.size()) < events->event_rapidcat_max_count) {
    CreateEventStaff();
  }
}

// Renews the offer when none is up, for instance after a part-timer has left and made room. While
// one is up it changes nothing, so it can be called repeatedly.
void InGameRestaurantStage::UpdateEventStaff() {
  if (ShownEventStaff) {
    return;
  }
  disposables.Clear();
  const UserDataSystem* user = FloorData::User();
  Varnholt::EventSystem* events = LiveEventSystem();
  if (user != nullptr && events != nullptr &&
      static_cast<int>(user->userEventData.EventStaffs.size()) < events->event_rapidcat_max_count) {
    CreateEventStaff();
  }
}

// ---------------------------------------------------------------- customer groups

void InGameRestaurantStage::SetUpGroups(const StageData& stage) {
  // The old groups are released before the list is cleared, since clearing destroys them.
  ReleaseGroups();
  CustomerGroupList.clear();
  for (const StageLayout::GroupDesk& groupDesk : Layout.groupDesks) {
    CustomerGroupList.push_back(std::make_unique<CustomerGroup>());
    CustomerGroupList.back()->Setup(*this, groupDesk, Layout);
  }
  for (std::size_t g = 0; g < CustomerGroupList.size(); ++g) {
    CustomerGroup& group = *CustomerGroupList[g];
    const bool opened = static_cast<int>(g) < stage.GroupCount;
    group.Desk()->SetOpend(opened);
    // Group desks are numbered from 100, so group 2 has desk 102. This keeps them apart from the
    // other desks as long as those number no more than 100.
    group.Desk()->Init(static_cast<int>(g) + 100);
    group.Init(*this, static_cast<int>(g));
  }
  if (stage.GroupCount > static_cast<int>(CustomerGroupList.size())) {
    engine::Log().error("{}: {} customer groups are open but the floor has {} group desks",
                        Layout.fileName, stage.GroupCount, CustomerGroupList.size());
  }
}

CustomerGroup* InGameRestaurantStage::GetCustomerGroup(int idx) const {
  if (CustomerGroupList.empty() || idx < 0) {
    return nullptr;
  }
  // An index past the end falls back to group 0: with 3 groups, 5 gives the first. Negative
  // indexes and an empty list give null, so callers still have to test the result.
  const std::size_t at =
      idx < static_cast<int>(CustomerGroupList.size()) ? static_cast<std::size_t>(idx) : 0;
  return CustomerGroupList[at].get();
}

void InGameRestaurantStage::ReleaseGroups() {
  for (const auto& group : CustomerGroupList) {
    group->Release();
  }
}

void InGameRestaurantStage::SetUpPaths(InGameRestaurantDesk& desk) {
  for (const engine::Vec3 seat : desk.CustomerTrans) {
    const InGameAstar::Route* in = Astar.FindPath(EnterTrans, seat);
    // A seat without a route gets a path of one point and no duration, so the desk still receives
    // one entry path and one exit path for each seat. The first route is converted before the
    // second search and afterwards only compared with null.
    desk.SetEnterPath(in == nullptr ? InGamePath(engine::SmoothPath({seat.XY()}), 0.0f)
                                    : InGameAstar::CreatePath(*in));
    const InGameAstar::Route* out = Astar.FindPath(seat, ExitTrans);
    desk.SetExitPath(out == nullptr ? InGamePath(engine::SmoothPath({seat.XY()}), 0.0f)
                                    : InGameAstar::CreatePath(*out));
    if (in == nullptr || out == nullptr) {
      engine::Log().error("{}: a seat of desk {} has no way in or out", Layout.fileName,
                          desk.DeskIndex);
    }
  }
}

void InGameRestaurantStage::OpenDesk() {
  ++OpenDeskCount;
  // The guests added match the seats of the desk that opens: one with 4 seats brings 4 more. The 1
  // stays when no sub desk is closed.
  int guests = 1;
  for (const auto& desk : SubDeskList) {
    // Only a closed desk qualifies. One already waiting behind its box is passed over, so two
    // upgrades in a row pick two different desks.
    if (desk->status == InGameRestaurantDesk::Status::Closed) {
      desk->SetWaitOpend();
      guests = desk->MaxCustomerCount;
      break;
    }
  }
  UserDataSystem* user = FloorData::User();
  StageData* stage = FloorData::CurStage();
  if (user == nullptr || stage == nullptr) {
    return;
  }
  stage->AddDesk(1);
  stage->AddGuest(guests);
  user->Save(false);
}

void InGameRestaurantStage::OpenGroup() {
  ++OpenGroupCount;
  // The first group not yet open waits behind its box for the player's tap.
  for (const auto& group : CustomerGroupList) {
    InGameRestaurantDesk* desk = group->Desk();
    if (desk->status == InGameRestaurantDesk::Status::Closed) {
      desk->SetWaitOpend();
      break;
    }
  }
  UserDataSystem* user = FloorData::User();
  StageData* stage = FloorData::CurStage();
  if (user == nullptr || stage == nullptr) {
    return;
  }
  stage->AddGroup(1);
  user->Save(false);
}

// Each line decides for itself from the money and the record, so this can be run again whenever
// either has changed.
void InGameRestaurantStage::UpdateSlotOpenStatus() {
  for (const auto& line : SlotList) {
    line->SetOpenGuideStatus();
  }
}

InGameRestaurantDesk* InGameRestaurantStage::FindEmptyDeskAndEnter(Customer& customer) {
  for (const auto* list : {&DeskList, &SubDeskList}) {
    for (const auto& desk : *list) {
      // EnterCustomer is tried last because it seats the guest; if it refuses, the search goes on.
      // Main desks are filled before sub desks, each in list order.
      if (desk->IsOpend() && desk->IsEmpty() && desk->EnterCustomer(customer)) {
        return desk.get();
      }
    }
  }
  return nullptr;
}

int InGameRestaurantStage::GetSubDeskSeat(int idx) const {
  // Sub desks are counted from 1 here, so 1 reads the list at index 0. A number outside the list
  // has 0 seats.
  if (idx < 1 || idx > static_cast<int>(SubDeskList.size())) {
    return 0;
  }
  return SubDeskList[static_cast<std::size_t>(idx - 1)]->MaxCustomerCount;
}

InGameRestaurantDesk* InGameRestaurantStage::GetFirstDesk() const {
  return DeskList.empty() ? nullptr : DeskList.front().get();
}

InGameRestaurantSlot* InGameRestaurantStage::FindEnableWorkSlotAndEnter(int slotGroup) {
  // Machine numbers start at 1 and the list at 0. This holds only while the lines stand in the
  // order of their machine numbers.
  InGameRestaurantSlotGroup* line = GetSlotGroup(slotGroup - 1);
  if (line == nullptr) {
    return nullptr;
  }
  for (const auto& slot : line->Slots) {
    if (slot->isEnableWork()) {
      // The copy is reserved in the same step that finds it, so the next cook who asks cannot be
      // given it too.
      slot->ChangeState(InGameRestaurantSlot::State::Process);
      return slot.get();
    }
  }
  return nullptr;
}

InGameRestaurantPassSection* InGameRestaurantStage::FindFewSectionAndAddFood(
    const Config::FoodInfo& foodInfo, engine::Vec3 staffPosition) {
  if (PassSections.empty()) {
    return nullptr;
  }
  // Starts again from list order on each call, because the previous call left the indexes sorted
  // for another position.
  std::iota(sectionOrder_.begin(), sectionOrder_.end(), std::size_t{0});
  // Insertion sort, nearest first: counters at equal distance keep their list order, and
  // nothing is allocated.
  for (std::size_t i = 1; i < sectionOrder_.size(); ++i) {
    const std::size_t moving = sectionOrder_[i];
    const float distance = PlanarDistanceSquared(PassSections[moving]->Position, staffPosition);
    std::size_t j = i;
    while (j > 0 && PlanarDistanceSquared(PassSections[sectionOrder_[j - 1]]->Position,
                                          staffPosition) > distance) {
      sectionOrder_[j] = sectionOrder_[j - 1];
      --j;
    }
    sectionOrder_[j] = moving;
  }
  InGameRestaurantPassSection* best = PassSections[sectionOrder_.front()].get();
  for (const std::size_t s : sectionOrder_) {
    // The strict comparison leaves ties with the nearer counter: stacks of 2, 1 and 1 from near to
    // far choose the second.
    if (PassSections[s]->FoodStackCount() < best->FoodStackCount()) {
      best = PassSections[s].get();
    }
  }
  // Booking at once raises this counter's stack, so the next chef who asks already sees the
  // portion on its way.
  best->AddFood(foodInfo);
  return best;
}

InGameRestaurantPassSection* InGameRestaurantStage::FindSectionWithFood(int foodSlotIdx) {
  // Takes the first counter in list order, not the nearest. Nothing is claimed yet: the caller
  // still has to call GetFood before another cashier does.
  for (const auto& section : PassSections) {
    if (section->HaveFood(foodSlotIdx)) {
      return section.get();
    }
  }
  return nullptr;
}

InGameRestaurantSlotGroup* InGameRestaurantStage::GetSlotGroup(int idx) const {
  if (idx < 0 || idx >= static_cast<int>(SlotList.size())) {
    return nullptr;
  }
  return SlotList[static_cast<std::size_t>(idx)].get();
}

const std::vector<engine::Vec3>& InGameRestaurantStage::GetSpawnTransform(int staffType) const {
  const bool diner = StageType == Config::StageType::Diner;
  // Only cashiers outside a diner have spots of their own. The result refers to the stage's own
  // list, which a new Init refills.
  if (diner || staffType != static_cast<int>(Config::StaffType::Cashier)) {
    return SpawnGroup;
  }
  return CashierSpawnGroup;
}

void InGameRestaurantStage::RunDispatcher() {
  // The restaurant is held by handle, so a machine that becomes free after it is gone simply
  // starts nobody.
  if (InGameRestaurant* restaurant = Restaurant()) {
    restaurant->ActionNextStaff();
  }
}

void InGameRestaurantStage::Tick(float deltaTime) {
  for (const auto& line : SlotList) {
    for (const auto& slot : line->Slots) {
      // A copy that finishes cooling runs the dispatcher from inside this loop, so staff may
      // reserve copies while others still wait for their step. Dispatching must therefore not add
      // or remove lines or copies.
      slot->Tick(deltaTime);
    }
  }
  for (const auto& group : CustomerGroupList) {
    group->Tick(deltaTime);
  }
}
