/*
 * Runs one stage of restaurant play: loads and checks the layout, places the floor, brings guests,
 * cars and cats onto it and hands out their work. Creation goes in two steps: a Create call raises
 * an event at once and the matching HandOver method does the work on the next frame, if the mode
 * still exists. Update ticks guests, cats and machines in a fixed order, and ActionNextStaff
 * matches waiting cats with waiting jobs. The active lists and pools hold bare pointers, while the
 * stores own the objects behind them. Little happens before the stage is set up, so most methods
 * check for that first.
 */
#include "restaurant/floor/in_game_restaurant.h"

#include <fmt/core.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "core/root/game_root.h"
#include "core/sound/sound_player.h"
#include "engine/assets/assets.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/stage_data.h"
#include "restaurant/floor/car_customer.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/floor_events.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor/play_mode_host.h"
#include "restaurant/floor/staff/staff_cashier.h"
#include "restaurant/floor/staff/staff_chef.h"
#include "restaurant/floor/stage_layout.h"
#include "restaurant/floor/stage_layout_checks.h"

namespace {

// Two points are one spot when closer than this (squared).
constexpr float kSameSpotDistanceSquared = 1e-10f;

// Runs the hand-over at the start of the next frame, as a pooled or loaded object would
// arrive; a mode released by then hands nothing over.
void HandOverNextFrame(engine::Handle<InGameRestaurant> mode,
                       std::function<void(InGameRestaurant&)> handOver) {
  // Without a runtime the hand-over is dropped, not run at once, so none of the caller's callbacks
  // is called either.
  engine::Runtime* runtime = engine::Runtime::Current();
  if (runtime == nullptr) {
    engine::Log().warn("No runtime to hand a restaurant object over on");
    return;
  }
  runtime->Post([mode = std::move(mode), handOver = std::move(handOver)] {
    if (InGameRestaurant* alive = mode.Get()) {
      handOver(*alive);
    }
  });
}

// Leaves z out and skips the square root, so results must be compared with squared limits: offsets
// of 3 and 4 give 25, not 5.
float PlanarDistanceSquared(engine::Vec3 a, engine::Vec3 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// FNV-1a over the bytes of plain values.
class Checksum {
 public:
  // Copies the raw bytes, so T must be trivially copyable and should have no padding, whose bytes
  // are not fixed. Equal values with different bytes, such as 0.0 and -0.0, hash differently.
  template <class T>
  void Add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (const unsigned char b : bytes) {
      // The product overflows 64 bits as a matter of course; unsigned arithmetic wraps, and the
      // hash relies on that.
      hash_ = (hash_ ^ b) * 1099511628211ull;
    }
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

InGameRestaurant::InGameRestaurant() = default;
InGameRestaurant::~InGameRestaurant() = default;

void InGameRestaurant::OnCreate() {
  InGameMode::OnCreate();
  if (!GameRoot::IsInit()) {
    // The root's start switches to the saved play mode, which loads this scene again.
    return;
  }
  // Registered before loading, because Load already calls on the host: for the UI and, if the
  // stage cannot be played, to report the failure.
  if (PlayModeHost* host = Host()) {
    host->RegisteInGame(this);
  }
  Load();
}

// The UI part runs on every call, but the floor is loaded only once, guarded by loaded_. A failed
// load sets the flag as well, so calling again does not retry it; the reason stays in loadError_.
void InGameRestaurant::Load() {
  InGameMode::Load();
  if (loaded_) {
    return;
  }
  loaded_ = true;
  const StageData* stage = FloorData::CurStage();
  if (stage == nullptr) {
    loadError_ = "no play mode is loaded";
    engine::Log().error("The restaurant cannot load: {}", *loadError_);
    return;
  }
  StageIdx = stage->StageIdx;
  const Varnholt::StageSetData* row = FloorData::StageRow(StageIdx);
  // A stage without a table row is played as a Diner, which also means that no car pool is
  // prepared for it.
  StageType =
      row == nullptr ? Config::StageType::Diner : static_cast<Config::StageType>(row->type());
  if (StageType == Config::StageType::DriveThru) {
    PrepareCarPool();
  }
  const std::string fileName = StageLayoutFileName(StageIdx);
  const std::string address = std::string(kStageLayoutFolder) + "/" + fileName;
  const std::optional<std::string> text = GetRuntime().GetAssets().ReadAssetFile(address);
  const Varnholt::Tables* tables = FloorData::Tables();
  // The checks run from the outside in: file present, tables present, text parsed, content
  // agreeing with the tables. Each needs the one before it, and only the first problem found is
  // kept and logged.
  std::string problem;
  StageLayoutResult parsed;
  if (!text) {
    problem = fmt::format("{}: missing for stage {}", fileName, StageIdx);
  } else if (tables == nullptr) {
    problem = fmt::format("{}: no master data to check it against", fileName);
  } else {
    parsed = ParseStageLayout(*text, fileName);
    if (!parsed.layout) {
      problem = parsed.error;
    } else if (const auto problems = CheckStageLayout(*parsed.layout, *tables); !problems.empty()) {
      problem = problems.front();
    }
  }
  if (!problem.empty()) {
    // The stage stops here: a floor that cannot seat or reach its guests would fail in play.
    loadError_ = problem;
    engine::Log().error("Stage {} cannot be played: {}", StageIdx, problem);
    if (PlayModeHost* host = Host()) {
      host->StageStartFailed();
    }
    return;
  }
  // The floor arrives on the next frame, as an instantiated template would.
  HandOverNextFrame(engine::Handle<InGameRestaurant>(this),
                    [layout = std::move(*parsed.layout)](InGameRestaurant& mode) mutable {
                      // The layout is moved out of the closure, which is why the lambda is mutable
                      // and good for a single run.
                      mode.SetUpStage(std::move(layout));
                    });
}

void InGameRestaurant::SetUpStage(StageLayout layout) {
  if (CurInGameStage.Get() != nullptr) {
    // A floor placed before the layout arrived stays; one mode never holds two floors.
    return;
  }
  // Padded to two digits: stage 7 becomes "Stage_07", and stage 123 keeps its three digits.
  const std::string name = "Stage_" + fmt::format("{:02d}", StageIdx);
  engine::SceneObject& object = GetRuntime().CreateObject(name, &Owner());
  auto& stage = object.AddComponent<InGameRestaurantStage>();
  // Stored before Init, so that CurInGameStage already answers for code that runs from inside
  // Init.
  CurInGameStage = engine::Handle<InGameRestaurantStage>(&stage);
  stage.Init(*this, std::move(layout), {});
  // The host hears of the floor only after Init has returned.
  if (PlayModeHost* host = Host()) {
    host->FloorPlaced(stage);
  }
}

PlayModeHost* InGameRestaurant::Host() {
  GameRoot* root = GameRoot::Instance();
  return root == nullptr ? nullptr : root->ModeHost();
}

// The channel belongs to the stage, so a request made while no stage stands raises nothing; the
// hand-over itself still goes ahead.
void InGameRestaurant::RaiseCatAsked(const StaffRequest& request) {
  if (InGameRestaurantStage* stage = CurInGameStage.Get()) {
    stage->Events().Raise(CatAsked{request.type, request.index, request.eventstaffIdx,
                                   request.isSelf, request.isClosed, request.isHelper});
  }
}

// Takes the floor down in dependency order: ties between groups and riders first, then the people,
// then the stage object they were initialised with.
void InGameRestaurant::UnLoad() {
  InGameMode::UnLoad();
  // The groups let go of their riders while both still exist, and the stage forgets the
  // offered part-timer before the staff go (its watch may still fire until the stage is gone).
  if (InGameRestaurantStage* stage = CurInGameStage.Get()) {
    stage->ReleaseGroups();
    stage->EventStaffObj = nullptr;
  }
  // The active lists and pools point into the stores, so each is emptied before the store that
  // owns its objects; the other way round they would dangle.
  activecustomer.clear();
  activeWaiter.clear();
  customerPool_.clear();
  customerStore_.clear();
  carPool_.clear();
  carStore_.clear();
  staffStore_.clear();
  leaving_.clear();
  if (InGameRestaurantStage* stage = CurInGameStage.Get()) {
    engine::Destroy(stage->Owner());
  }
  CurInGameStage = {};
  // The positional sound sources placed on the floor's objects went with them.
  if (SoundPlayer* sound = SoundPlayer::Instance()) {
    sound->Init();
  }
}

// ---------------------------------------------------------------- creation

void InGameRestaurant::CreateCustomer(int order, int group, std::function<void(Customer*)> loadComp,
                                      std::function<void()> refused) {
  if (InGameRestaurantStage* stage = CurInGameStage.Get()) {
    stage->Events().Raise(GuestAsked{order, group});
  }
  HandOverNextFrame(
      engine::Handle<InGameRestaurant>(this),
      [order, group, loadComp = std::move(loadComp), refused = std::move(refused)](
          InGameRestaurant& mode) { mode.HandOverCustomer(order, group, loadComp, refused); });
}

void InGameRestaurant::HandOverCustomer(int order, int group,
                                        const std::function<void(Customer*)>& loadComp,
                                        const std::function<void()>& refused) {
  InGameRestaurantStage* stage = CurInGameStage.Get();
  if (stage == nullptr || !stage->IsSetUp()) {
    engine::Log().warn("A walk-in was asked for before the floor is set up; none comes");
    if (refused) {
      refused();
    }
    return;
  }
  // Takes the guest that has been in the pool longest and makes a new one only when the pool is
  // empty. The store keeps owning every walk-in, so the pool and the active list can pass bare
  // pointers around.
  Customer* customer = nullptr;
  if (!customerPool_.empty()) {
    customer = customerPool_.front();
    customerPool_.pop_front();
  } else {
    customerStore_.push_back(std::make_unique<Customer>());
    customer = customerStore_.back().get();
    customer->OrderFoodList.reserve(4);
  }
  // The name is the number of guests now on the floor: with three there, the next is "3". It can
  // repeat once somebody has left, so it does not identify a guest.
  customer->name = std::to_string(activecustomer.size());
  if (!customer->Init(*stage, order, group)) {
    // More guests than order spots: the extra guest is not spawned.
    if (!noSeatLogged_) {
      noSeatLogged_ = true;
      engine::Log().warn("Stage {}: a walk-in found no free seat and stays away", StageIdx);
    }
    // The refused guest was never put on the active list, so it only has to go back to the pool
    // for the next request.
    customerPool_.push_back(customer);
    if (refused) {
      refused();
    }
    return;
  }
  activecustomer.push_back(customer);
  // Set only after Init has succeeded, so a refused guest gets no new end callback from here.
  // Capturing this fits the ownership, as the guest lives in this mode's own store.
  customer->OnEnd = [this](ICustomer& done) { ReturnCustomer(done); };
  stage->Events().Raise(GuestArrived{customer});
  if (loadComp) {
    loadComp(customer);
  }
}

// Ends a guest's stay without destroying it: it leaves the active list and goes back to the pool
// of its kind. It may therefore be called from within the guest's own Tick, which Update allows
// for.
void InGameRestaurant::ReturnCustomer(ICustomer& customer) {
  const auto found = std::find(activecustomer.begin(), activecustomer.end(), &customer);
  if (found != activecustomer.end()) {
    activecustomer.erase(found);
  }
  if (auto* walkIn = dynamic_cast<Customer*>(&customer)) {
    customerPool_.push_back(walkIn);
  } else if (auto* car = dynamic_cast<CarCustomer*>(&customer)) {
    carPool_.push_back(car);
  }
}

// Works on the list of guests, not of cats. A guest already listed is not added again, as it would
// then be ticked twice a frame.
void InGameRestaurant::AddActiveStaff(ICustomer& customer) {
  if (std::find(activecustomer.begin(), activecustomer.end(), &customer) == activecustomer.end()) {
    activecustomer.push_back(&customer);
  }
}

// Takes the guest off the list but puts it into no pool, unlike ReturnCustomer; a guest that is
// not listed is left alone.
void InGameRestaurant::RemoveActiveStaff(ICustomer& customer) {
  const auto found = std::find(activecustomer.begin(), activecustomer.end(), &customer);
  if (found != activecustomer.end()) {
    activecustomer.erase(found);
  }
}

void InGameRestaurant::CreateCar(int order, std::function<void(int)> loadComp) {
  if (InGameRestaurantStage* stage = CurInGameStage.Get()) {
    stage->Events().Raise(CarAsked{order});
  }
  HandOverNextFrame(engine::Handle<InGameRestaurant>(this),
                    [order, loadComp = std::move(loadComp)](InGameRestaurant& mode) {
                      mode.HandOverCar(order, loadComp);
                    });
}

void InGameRestaurant::CreateStaff(Config::StaffType type, int index, int eventstaffIdx,
                                   bool isSelf, bool isClosed, bool isHelper,
                                   std::function<void()> loadComp) {
  const StaffRequest request{type, index, eventstaffIdx, isSelf, isClosed, isHelper};
  RaiseCatAsked(request);
  HandOverNextFrame(engine::Handle<InGameRestaurant>(this),
                    [request, loadComp = std::move(loadComp)](InGameRestaurant& mode) {
                      mode.HandOverStaff(request, loadComp);
                    });
}

void InGameRestaurant::CreateEventStaff(std::function<void(IStaff*)> loadComp) {
  // The cat on offer is asked for as a closed cashier with -1 for both indices, neither the
  // player's own nor a helper.
  const StaffRequest request{Config::StaffType::Cashier, -1, -1, false, true, false};
  RaiseCatAsked(request);
  HandOverNextFrame(engine::Handle<InGameRestaurant>(this),
                    [request, loadComp = std::move(loadComp)](InGameRestaurant& mode) {
                      // Passes no callback on, because this caller wants the cat itself. Its
                      // callback therefore runs after HandOverStaff has called the dispatcher,
                      // while the one given to CreateStaff runs before that.
                      IStaff* staff = mode.HandOverStaff(request, nullptr);
                      if (staff != nullptr && loadComp) {
                        loadComp(staff);
                      }
                    });
}

// Makes the cat, lists it, announces it, calls the caller back and then lets the dispatcher look
// for work. The order matters: the callback sees the new cat before ActionNextStaff can send it
// off. Returns null when the floor is not set up or the type is neither Chef nor Cashier.
IStaff* InGameRestaurant::HandOverStaff(const StaffRequest& request,
                                        const std::function<void()>& loadComp) {
  IStaff* made = nullptr;
  InGameRestaurantStage* stage = CurInGameStage.Get();
  if (stage != nullptr && stage->IsSetUp()) {
    std::unique_ptr<IStaff> staff;
    if (request.type == Config::StaffType::Chef) {
      staff = std::make_unique<StaffChef>();
    } else if (request.type == Config::StaffType::Cashier) {
      staff = std::make_unique<StaffCashier>();
    }
    if (staff != nullptr) {
      staff->name = std::to_string(activeWaiter.size() + 1);
      staff->Init(*stage, request.index, request.eventstaffIdx, request.isSelf, request.isClosed,
                  request.isHelper);
      // The bare pointers are taken before the move below, which leaves staff null.
      made = staff.get();
      activeWaiter.push_back(staff.get());
      staffStore_.push_back(std::move(staff));
    }
  }
  // Raised for a failed hand-over too, with a null cat, as long as a stage stands to carry the
  // event.
  if (stage != nullptr) {
    stage->Events().Raise(CatArrived{made});
  }
  // No cat, no call: the caller's follow-up is about the cat.
  if (made != nullptr && loadComp) {
    loadComp();
  }
  // A new cat is a change on the floor: it may take a waiting job at once.
  if (stage != nullptr && stage->IsSetUp()) {
    ActionNextStaff();
  }
  return made;
}

// Takes the cat off the active list at once but only moves its ownership to leaving_, so a cat
// removed during its own Tick is not destroyed while that call is still running. Update destroys
// it at the end of the frame.
void InGameRestaurant::RemoveStaff(IStaff& staff) {
  const auto listed = std::find(activeWaiter.begin(), activeWaiter.end(), &staff);
  if (listed != activeWaiter.end()) {
    activeWaiter.erase(listed);
  }
  const auto owned = std::find_if(staffStore_.begin(), staffStore_.end(),
                                  [&staff](const auto& s) { return s.get() == &staff; });
  if (owned != staffStore_.end()) {
    leaving_.push_back(std::move(*owned));
    staffStore_.erase(owned);
  }
}

// ---------------------------------------------------------------- the frame

void InGameRestaurant::Update(float deltaTime) {
  InGameRestaurantStage* stage = CurInGameStage.Get();
  if (stage == nullptr || !stage->IsSetUp()) {
    return;
  }
  // One order, every frame: guests in arrival order, then cats, then the machines.
  for (std::size_t i = 0; i < activecustomer.size();) {
    ICustomer* customer = activecustomer[i];
    customer->Tick(deltaTime);
    // A guest that left took itself off the list; the next one moved into its place.
    if (i < activecustomer.size() && activecustomer[i] == customer) {
      ++i;
    }
  }
  for (std::size_t i = 0; i < activeWaiter.size();) {
    IStaff* staff = activeWaiter[i];
    staff->Tick(deltaTime);
    if (i < activeWaiter.size() && activeWaiter[i] == staff) {
      ++i;
    }
  }
  stage->Tick(deltaTime);
  // Comes last, so that cats removed during this frame's ticks stay alive until guests, cats and
  // machines have all had their turn.
  leaving_.clear();
}

// ---------------------------------------------------------------- the dispatcher

void InGameRestaurant::ActionNextStaff() {
  InGameRestaurantStage* stage = CurInGameStage.Get();
  if (stage == nullptr || !stage->IsSetUp()) {
    return;
  }
  // Work handed out below may call this method again. Such a call only leaves a note for another
  // pass, so the phases never run nested while they walk the lists.
  if (dispatching_) {
    dispatchAgain_ = true;
    return;
  }
  dispatching_ = true;
  // A pass that hands out nothing leaves the floor as it found it, so another would do the
  // same again: a cat sent off a shared spot with no way to a free one asks for a run each time.
  bool progress = true;
  do {
    dispatchAgain_ = false;
    progress = Phase1OrderTaking();
    // The phase stands on the left of the || so that it runs every time; with progress first, an
    // earlier success would skip it.
    progress = Phase2CookingAndCarrying() || progress;
    progress = Phase3FreeSpots() || progress;
  } while (dispatchAgain_ && progress);
  dispatchAgain_ = false;
  dispatching_ = false;
}

// Goes through the guests in list order, so the one who has been listed longest is served first.
// Returns whether any cashier was sent, which ActionNextStaff needs to decide on another pass.
bool InGameRestaurant::Phase1OrderTaking() {
  bool sent = false;
  for (std::size_t i = 0; i < activecustomer.size(); ++i) {
    ICustomer* customer = activecustomer[i];
    if (!customer->IsState(ICustomer::State::WaitOrder)) {
      continue;
    }
    IStaff* cashier = FindIdleStaff(Config::StaffType::Cashier, customer->GetOrderTrans());
    if (cashier == nullptr) {
      // FindIdleStaff gives null only when no cashier waits at all, wherever the guest stands, so
      // the later guests could not be served either.
      return sent;
    }
    cashier->GotoCustomer(*customer);
    sent = true;
  }
  return sent;
}

// For each guest, first sends cooks to machines for portions not yet begun, then sends cashiers to
// fetch finished ones from the pass sections. Both go by the guest's order lines, one try per
// portion.
bool InGameRestaurant::Phase2CookingAndCarrying() {
  InGameRestaurantStage& stage = *CurInGameStage.Get();
  bool sent = false;
  for (std::size_t c = 0; c < activecustomer.size(); ++c) {
    ICustomer* customer = activecustomer[c];
    if (customer->isWaitFood() || customer->isWaitLine()) {
      for (std::size_t l = 0; l < customer->OrderFoodList.size(); ++l) {
        const int menu = customer->OrderFoodList[l].MenuIdx;
        // Read once before the loop, because handing out a portion can change the line's counts
        // while the tries are still running.
        const int tries = customer->OrderFoodList[l].OrderCount;
        for (int t = 0; t < tries; ++t) {
          IStaff* cook = FindEnableSlotTypeWorkStaff(menu);
          if (cook == nullptr) {
            // Ends the tries for this dish only: the guest's next line may need another type of
            // cat, and one of those may be free.
            break;
          }
          InGameRestaurantSlot* copy = stage.FindEnableWorkSlotAndEnter(menu);
          // The guest is asked only once a machine copy is in hand, so an order is not taken out
          // when there is nothing to cook it on.
          if (copy != nullptr && customer->GetOutOrder(menu)) {
            cook->GotoSlot(*copy);
            sent = true;
          } else if (copy != nullptr) {
            // The copy was entered for this job but the guest had no portion to give, so it goes
            // back to Idle for others to use.
            copy->ChangeState(InGameRestaurantSlot::State::Idle);
          }
        }
      }
    }
    // In a Diner this fetching step is left out altogether.
    if (customer->isWaitServe() && StageType != Config::StageType::Diner) {
      for (std::size_t l = 0; l < customer->OrderFoodList.size(); ++l) {
        const int menu = customer->OrderFoodList[l].MenuIdx;
        const int tries = customer->OrderFoodList[l].MakeCount;
        for (int t = 0; t < tries; ++t) {
          InGameRestaurantPassSection* section = stage.FindSectionWithFood(menu);
          if (section == nullptr) {
            continue;
          }
          IStaff* cashier = FindIdleStaff(Config::StaffType::Cashier, section->Position);
          if (cashier == nullptr) {
            break;
          }
          // The portion is claimed first and the guest's count moved only once it is: a
          // count moved for a portion nobody fetches would keep the guest waiting for ever.
          if (cashier->GotoPassSection(*section, menu)) {
            customer->WaitServe(menu);
            sent = true;
          }
        }
      }
    }
  }
  return sent;
}

// Spreads out waiting cats that share a spot. What counts is the spot another cat has claimed in
// CurPos, not where it stands at the moment, so a spot that a cat is still walking to is taken
// already.
bool InGameRestaurant::Phase3FreeSpots() {
  InGameRestaurantStage& stage = *CurInGameStage.Get();
  const auto claimedByOther = [this](const IStaff* self, engine::Vec3 point) {
    return std::any_of(activeWaiter.begin(), activeWaiter.end(), [self, point](const IStaff* o) {
      // The limit is a squared one: 1e-10 means the two points lie less than 0.00001 apart.
      return o != self && PlanarDistanceSquared(o->CurPos, point) < kSameSpotDistanceSquared;
    });
  };
  bool moved = false;
  for (std::size_t i = 0; i < activeWaiter.size(); ++i) {
    IStaff* staff = activeWaiter[i];
    if (!staff->isWait()) {
      continue;
    }
    // Kept so that the pass can tell whether the claim really changed. Reporting a move that did
    // not happen could keep ActionNextStaff going round.
    const engine::Vec3 claimed = staff->CurPos;
    if (!claimedByOther(staff, staff->position)) {
      staff->SetCurPos();
      moved = moved || staff->CurPos != claimed;
      continue;
    }
    // Takes the first spawn point for this type of cat that nobody else claims. When all are
    // claimed the cat stays where it is and nothing is reported.
    for (const engine::Vec3 spot : stage.GetSpawnTransform(staff->StaffType)) {
      if (!claimedByOther(staff, spot)) {
        staff->MoveEmptyPos(spot.XY());
        // A cat that stays where it is (no way there) changed nothing but, once, its claim.
        moved = moved || staff->CurPos != claimed || staff->state == IStaff::State::Move;
        break;
      }
    }
  }
  return moved;
}

// ---------------------------------------------------------------- queries

IStaff* InGameRestaurant::FindIdleStaff(Config::StaffType type, engine::Vec3 target) const {
  IStaff* nearest = nullptr;
  float best = 0.0f;
  for (IStaff* staff : activeWaiter) {
    if (staff->StaffType != static_cast<int>(type) || !staff->isWait()) {
      continue;
    }
    if (staff->bSelf) {
      return staff;
    }
    const float distance = PlanarDistanceSquared(staff->position, target);
    // Ties go to the earlier cat in the list.
    if (nearest == nullptr || distance < best) {
      nearest = staff;
      best = distance;
    }
  }
  return nearest;
}

IStaff* InGameRestaurant::FindIdleStaff(Config::StaffType type) const {
  for (IStaff* staff : activeWaiter) {
    if (staff->StaffType == static_cast<int>(type) && staff->isWait()) {
      return staff;
    }
  }
  return nullptr;
}

// Looks up which type of cat works the dish's machine in this stage and returns the first waiting
// one in list order; distance plays no part. Without tables or a row for the dish there is no
// cook.
IStaff* InGameRestaurant::FindEnableSlotTypeWorkStaff(int foodSlotIdx) const {
  const Varnholt::Tables* tables = FloorData::Tables();
  const auto* machines = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageMachine>();
  const auto* row = machines == nullptr ? nullptr : machines->GetData(StageIdx, foodSlotIdx);
  if (row == nullptr) {
    return nullptr;
  }
  for (IStaff* staff : activeWaiter) {
    if (staff->StaffType == row->machine_type() && staff->isWait()) {
      return staff;
    }
  }
  return nullptr;
}

// The first guest in list order with a portion of this dish counted in MakeCount, so earlier
// guests come first. FindCustomerCompleteFood does the same with WaitServeCount.
ICustomer* InGameRestaurant::FindCustomerWaitingFood(int foodItem) const {
  for (ICustomer* customer : activecustomer) {
    for (const auto& line : customer->OrderFoodList) {
      if (line.MenuIdx == foodItem && line.MakeCount > 0) {
        return customer;
      }
    }
  }
  return nullptr;
}

ICustomer* InGameRestaurant::FindCustomerCompleteFood(int foodItem) const {
  for (ICustomer* customer : activecustomer) {
    for (const auto& line : customer->OrderFoodList) {
      if (line.MenuIdx == foodItem && line.WaitServeCount > 0) {
        return customer;
      }
    }
  }
  return nullptr;
}

int InGameRestaurant::GetClosedStaff(int staffType) const {
  return static_cast<int>(std::count_if(
      activeWaiter.begin(), activeWaiter.end(),
      [staffType](const IStaff* s) { return s->StaffType == staffType && s->isClosed(); }));
}

IStaff* InGameRestaurant::GetUserCharacter() const {
  for (IStaff* staff : activeWaiter) {
    if (staff->bSelf) {
      return staff;
    }
  }
  return nullptr;
}

// The order is a place in the active list, not a lasting number: it shifts down when an earlier
// guest leaves. Out of range gives null.
ICustomer* InGameRestaurant::GetActiveCustomer(int order) const {
  if (order < 0 || order >= static_cast<int>(activecustomer.size())) {
    return nullptr;
  }
  return activecustomer[static_cast<std::size_t>(order)];
}

// Boils the floor down to one number, so two runs can be compared. The lists are fed in their own
// order, so the same guests in another order give another sum. Names, claimed spots and heights
// are not part of it.
std::uint64_t InGameRestaurant::FloorChecksum() const {
  Checksum sum;
  for (const ICustomer* customer : activecustomer) {
    sum.Add(static_cast<int>(customer->state));
    sum.Add(customer->position.x);
    sum.Add(customer->position.y);
    for (const auto& line : customer->OrderFoodList) {
      sum.Add(line.MenuIdx);
      sum.Add(line.OrderCount);
      sum.Add(line.MakeCount);
      sum.Add(line.WaitServeCount);
      sum.Add(line.CompleteCount);
    }
  }
  for (const IStaff* staff : activeWaiter) {
    sum.Add(static_cast<int>(staff->state));
    sum.Add(staff->position.x);
    sum.Add(staff->position.y);
  }
  if (const InGameRestaurantStage* stage = CurInGameStage.Get()) {
    for (const auto& line : stage->SlotList) {
      for (const auto& slot : line->Slots) {
        sum.Add(static_cast<int>(slot->state));
      }
    }
  }
  return sum.Value();
}
