#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "engine/reactive/subscription.h"
#include "engine/time/date_time.h"
#include "restaurant/floor/in_game_astar.h"
#include "systems/buff_system.h"

namespace engine {
class SceneObject;
}
class ICustomer;
class InGameRestaurantPassSection;
class InGameRestaurantSlot;
class InGameRestaurantStage;

// One staff cat. It never picks its own work: the dispatcher hands it jobs while it is free,
// it walks the grid to the job's spot, runs the job's arrival step and, when the job is done,
// runs the dispatcher again.
class IStaff {
 public:
  enum class State { Closed = 0, Idle = 1, Move = 2, Process = 3, Wait = 4, Get = 5 };
  enum class Direction { Front = 0, Back = 1, Left = 2, Right = 3 };
  // What the cat does on arriving at its target.
  enum class Arrival { None, WorkStart, GetFood, ServeFood, Wait };

  // The Wait animation starts only after this long in Wait.
  static constexpr float kWaitAnimationDelay = 0.1f;
  // A direct make finishes the work this fast.
  static constexpr float kDirectMakeTime = 0.1f;
  // The line an event cat leaves the floor with.
  static constexpr std::string_view kLeaveToastKey = "str_event_rapidcat_leave";

  IStaff() = default;
  IStaff(const IStaff&) = delete;
  IStaff& operator=(const IStaff&) = delete;
  virtual ~IStaff() = default;

  virtual bool isWait() const { return state == State::Idle || state == State::Wait; }
  virtual void Init(InGameRestaurantStage& stage, int index, int eventstaffIdx, bool isSelf,
                    bool isClosed, bool isHelper);
  virtual void CalculateSpeed();
  void CalculateProductionBuffValue();
  void CalculateCriticalRatio();
  void CalculateDirectMakeRatio();
  // Recomputes what a buff of this type changes for this cat.
  void UpdateBuff(BuffSystem::BuffType type);
  virtual void ChangeState(State s);
  virtual void GotoCustomer(ICustomer& customer) { static_cast<void>(customer); }
  virtual void GotoSlot(InGameRestaurantSlot& slot) { static_cast<void>(slot); }
  // False, and nothing changed, when the cat did not take the job.
  virtual bool GotoPassSection(InGameRestaurantPassSection& section, int foodSlotIdx);
  // The per-frame step: one switch over the cat's state.
  void Tick(float deltaTime);

  bool isClosed() const { return state == State::Closed; }
  // Still in the box it was hired in, waiting for the player's tap.
  bool IsBoxed() const { return Boxed && state == State::Closed; }
  void MoveEmptyPos(engine::Vec2 position);
  void SetCurPos() { CurPos = engine::Vec3(position.XY()); }
  // The tap on a boxed cat: it comes out and can be given work.
  void OnClick();
  // The hired offer cat starts working as a part-timer; endTime zero means it stays for good.
  void StartPartTime(int eventstaffIdx, engine::DateTime endTime);
  // The offer notice over the offer cat.
  void ShowRapidUI(bool value) { RapidUIShown = value; }
  // The offer cat: an event cat standing at the offer spot, not yet hired.
  bool IsOfferCat() const { return isEventStaff && EventStaffIdx < 0; }
  static Direction GetDir(engine::Vec2 from, engine::Vec2 to);
  bool isCritical() const;
  bool isDirectMake() const;
  // Tells the floor this portion is made in one go (the view sparkles at the cat).
  void PlayDirectMakeEffect();

  int StaffType = static_cast<int>(Config::StaffType::Cashier);
  bool bSelf = false;
  bool isHelperStaff = false;
  bool isEventStaff = false;
  // Made closed, in its box, and not opened yet.
  bool Boxed = false;
  int EventStaffIdx = -1;
  engine::DateTime EndTime;
  // Whether the cat's object is shown (the offer cat hides while no offer runs) and its offer
  // notice.
  bool Visible = true;
  bool RapidUIShown = false;
  engine::Vec3 CurPos;
  engine::Vec3 position;
  engine::Vec2 TargetPosition;
  State state = State::Idle;
  Direction dir = Direction::Front;
  float waitTime = 0.0f;
  float deltaTime = 0.0f;
  // Seconds a job takes at its place (taking an order, cooking a portion).
  float process_time = 1.0f;
  float Speed = 1.0f;
  float crew_default_speed = 1.0f;
  float costume_ability403_value = 0.0f;
  float ProductionTimeBuffValue = 1.0f;
  int CriticalFoodRatio = 0;
  int DirectMakeRatio = 0;
  std::optional<Config::FoodInfo> FoodInfo;
  Arrival NextAction = Arrival::None;
  std::string name;
  // The cat's model on screen, which effects follow; empty when nothing is drawn.
  engine::Handle<engine::SceneObject> Trans;

 protected:
  // The walk toward TargetPosition, one straight step per frame toward the next cell centre;
  // runs the arrival step when the last one is reached.
  void StepWalk(float deltaTime);
  void StepWait(float deltaTime);
  virtual void RunArrival(Arrival action);
  // The end of the job the cat was processing, once its time is up.
  virtual void FinishJob() = 0;
  // Finishes a job: the cat waits for the next one (or leaves when its time is over) and the
  // dispatcher runs.
  void EndJob();
  // The value of a portion finished at the copy, with the cat's critical roll.
  Config::FoodInfo FinishDish(const InGameRestaurantSlot& slot);
  void RunDispatcher();
  // The grid route from where the cat stands to target; null, logged once, when there is none.
  const InGameAstar::Route* RouteTo(engine::Vec2 target);

  InGameRestaurantStage* IngameStage = nullptr;

 private:
  void StartWalk();

  // The rest of the route: cell centres, next first. Capacity is kept between walks.
  std::vector<engine::Vec3> moveNodes_;
  std::size_t nextNode_ = 0;
  bool routeMissingLogged_ = false;
  engine::SubscriptionGroup subscriptions_;
};
