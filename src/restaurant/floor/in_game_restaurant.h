#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/config.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "restaurant/floor/in_game_mode.h"

class CarCustomer;
class Customer;
class ICustomer;
class IStaff;
class InGameRestaurantStage;
class PlayModeHost;
struct StageLayout;

// The restaurant play mode of one stage: it loads the stage's floor, keeps the guests and cats
// on it with their pools, steps them every frame in one fixed order, and runs the dispatcher
// that hands jobs to the free cats whenever something on the floor changes.
class InGameRestaurant : public InGameMode {
 public:
  // A cat asked of the mode, handed over on the next frame.
  struct StaffRequest {
    Config::StaffType type = Config::StaffType::Cashier;
    int index = 0;
    int eventstaffIdx = -1;
    bool isSelf = false;
    bool isClosed = false;
    bool isHelper = false;
  };

  InGameRestaurant();
  ~InGameRestaurant() override;

  void Load() override;
  void UnLoad() override;

  // A walk-in from the pool, handed over on the next frame; a guest for whom no seat is free
  // goes back to the pool, loadComp is not called and refused runs instead.
  void CreateCustomer(int order, int group, std::function<void(Customer*)> loadComp,
                      std::function<void()> refused = nullptr);
  // A car from the pool, handed over on the next frame; loadComp gets the order then, also
  // when no car comes because the stage has no drive-through or its lanes are full.
  void CreateCar(int order, std::function<void(int)> loadComp);
  // The queue step: how far along its lane each entering and each ordered car may drive.
  void MoveCar();
  // Despite their names both act on the guests: a customer group takes its riders off the
  // floor's guests and puts them back when it drops them. Adding a listed guest does nothing.
  void AddActiveStaff(ICustomer& customer);
  void RemoveActiveStaff(ICustomer& customer);
  // Cars on the lanes, those driving off not counted.
  int CarsOnLanes() const;
  // A cat of the type, set up on the next frame; loadComp runs then, only when a cat came (none
  // comes for a type but cashier or chef, or once the floor is gone).
  void CreateStaff(Config::StaffType type, int index, int eventstaffIdx, bool isSelf, bool isClosed,
                   bool isHelper, std::function<void()> loadComp);
  // The rapid-cat offer cat: a cashier at the event spot, handed over to loadComp on the next
  // frame; no cat, no call.
  void CreateEventStaff(std::function<void(IStaff*)> loadComp);
  // Takes the cat off the floor; it is destroyed once the current step is over.
  void RemoveStaff(IStaff& staff);

  // The staff dispatcher: order taking, cooking and carrying, then cats off shared spots.
  void ActionNextStaff();
  IStaff* FindIdleStaff(Config::StaffType staff, engine::Vec3 target) const;
  IStaff* FindIdleStaff(Config::StaffType staff) const;
  IStaff* FindEnableSlotTypeWorkStaff(int foodSlotIdx) const;
  ICustomer* FindCustomerWaitingFood(int foodItem) const;
  ICustomer* FindCustomerCompleteFood(int foodItem) const;
  int GetClosedStaff(int staffType) const;
  IStaff* GetUserCharacter() const;
  ICustomer* GetActiveCustomer(int order) const;

  // A stable sum of everything on the floor that decides what happens next, for replays.
  std::uint64_t FloorChecksum() const;

  // The loaded stage floor, or null before it has arrived.
  InGameRestaurantStage* GetStage() const { return CurInGameStage.Get(); }
  engine::Handle<InGameRestaurantStage> CurInGameStage;
  // Why the floor did not load (a missing or broken layout); empty while all is well.
  const std::optional<std::string>& LoadError() const { return loadError_; }

  Config::StageType StageType = Config::StageType::Diner;
  int StageIdx = 0;
  std::vector<ICustomer*> activecustomer;
  std::vector<IStaff*> activeWaiter;

 protected:
  void OnCreate() override;
  void Update(float deltaTime) override;

 private:
  void HandOverCustomer(int order, int group, const std::function<void(Customer*)>& loadComp,
                        const std::function<void()>& refused);
  void HandOverCar(int order, const std::function<void(int)>& loadComp);
  void PrepareCarPool();
  IStaff* HandOverStaff(const StaffRequest& request, const std::function<void()>& loadComp);
  void ReturnCustomer(ICustomer& customer);
  void SetUpStage(StageLayout layout);
  // The stage flow that runs this mode; none in a bare fixture.
  static PlayModeHost* Host();
  void RaiseCatAsked(const StaffRequest& request);
  // Each phase tells whether it sent a cat anywhere or changed a claimed spot.
  bool Phase1OrderTaking();
  bool Phase2CookingAndCarrying();
  bool Phase3FreeSpots();

  std::vector<std::unique_ptr<Customer>> customerStore_;
  std::deque<Customer*> customerPool_;
  std::vector<std::unique_ptr<CarCustomer>> carStore_;
  std::deque<CarCustomer*> carPool_;
  bool carRefusedLogged_ = false;
  std::vector<std::unique_ptr<IStaff>> staffStore_;
  // Cats taken off during a step, destroyed after it.
  std::vector<std::unique_ptr<IStaff>> leaving_;
  std::optional<std::string> loadError_;
  bool noSeatLogged_ = false;
  bool loaded_ = false;
  // A dispatcher run started inside another waits for it to finish and runs again then.
  bool dispatching_ = false;
  bool dispatchAgain_ = false;
};
