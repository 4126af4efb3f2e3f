#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"
#include "restaurant/floor/in_game_path.h"
#include "restaurant/floor/stage_layout.h"

class Customer;
class InGameRestaurantDesk;
class InGameRestaurantStage;

// A vehicle that brings the same few walk-ins to a desk of its own, trip after trip: it drives
// in, drops them, waits while they order, eat and pay, takes them back on board once the last
// one is back, drives out and comes straight back for the next trip.
class CustomerGroup {
 public:
  enum class State { Idle = 0, Enter = 1, Wait = 2, Exit = 3 };

  // How long the vehicle's "Drop" and "Take" take before the passengers get off or it leaves.
  static constexpr float kDropTime = 0.5f;
  static constexpr float kTakeTime = 0.5f;
  // Vehicles drive this many cells per second; the guests' speed buffs do not apply.
  static constexpr float kCellsPerSecond = 4.0f;

  CustomerGroup();
  ~CustomerGroup();
  CustomerGroup(const CustomerGroup&) = delete;
  CustomerGroup& operator=(const CustomerGroup&) = delete;

  // Reads the group's desk, seats and ways from the layout; the desk is the group's own.
  void Setup(InGameRestaurantStage& stage, const StageLayout::GroupDesk& layout,
             const StageLayout& stageLayout);
  // Once per stage load: the desk's per-seat paths, the vehicle at the start of its way in.
  void Init(InGameRestaurantStage& stage, int groupIdx);
  // Starts a trip: the first one asks the restaurant for the passengers, later ones seat the
  // same passengers anew.
  void EnterGroup();
  void DropCustomers();
  // A passenger is back on board; the vehicle takes everybody once the last one is.
  void ExitGroup();
  void TakeCustomers();
  void Tick(float deltaTime);
  // The stage is going: every passenger leaves the desk and the group, back to the restaurant's
  // pool, and the vehicle stops. Nothing keeps a reference to the desk or the passengers.
  void Release();

  // The restaurant's hand-over of a first-trip passenger, or its word that one found no seat.
  void AddPassenger(Customer& customer);
  void PassengerRefused();

  int CustomerCount() const { return static_cast<int>(seatOffsets_.size()); }
  InGameRestaurantDesk* Desk() const { return TargetDesk; }
  // Where seat idx is now: it moves and stays with the vehicle.
  engine::Vec3 GetCustomerTrans(int idx) const;
  // The vehicle's animation state: "Enter", "Drop", "Idle", "Take" or "Exit".
  std::string_view AniState() const { return aniState_; }

  InGamePath EnterPath;
  InGamePath ExitPath;
  InGameRestaurantDesk* TargetDesk = nullptr;
  std::vector<Customer*> Customers;
  State state = State::Idle;
  float deltaTime = 0.0f;
  InGameRestaurantStage* Stage = nullptr;
  int CustomerGroupIdx = 0;
  engine::Vec3 position;
  // Trips the vehicle has started, for tests and the view.
  int Trips = 0;

 private:
  void PlayAni(std::string_view name);
  // Moves the vehicle along a way; true once it has reached the end.
  bool StepPath(const InGamePath& path, float frameDeltaTime);

  std::unique_ptr<InGameRestaurantDesk> desk_;
  // Seats relative to the vehicle, so they ride along.
  std::vector<engine::Vec3> seatOffsets_;
  std::string_view aniState_ = "Idle";
  float aniTime_ = 0.0f;
  // Passengers asked for on the first trip and not yet handed over.
  int pendingPassengers_ = 0;
};
