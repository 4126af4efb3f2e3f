#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/big_integer.h"
#include "engine/math/vector.h"
#include "restaurant/floor/in_game_path.h"
#include "restaurant/floor/stage_layout.h"

class Customer;
class CustomerGroup;
class InGameRestaurantStage;
class Tip;

// One table of the floor: its seats, the order spot of each seat where a cashier stands, one
// walking path in and one out per seat, and the box that covers a desk not open yet.
class InGameRestaurantDesk {
 public:
  InGameRestaurantDesk();
  ~InGameRestaurantDesk();
  InGameRestaurantDesk(const InGameRestaurantDesk&) = delete;
  InGameRestaurantDesk& operator=(const InGameRestaurantDesk&) = delete;

  enum class Status { Closed = 0, WaitOpen = 1, Opened = 2 };

  void Setup(InGameRestaurantStage* stage, const StageLayout::Desk& desk,
             const StageLayout& layout);
  // Below 100 the desk's number; 100 + g the desk of customer group g.
  void Init(int slotIndex);
  void SetEnterPath(InGamePath path) { EnterPath.push_back(std::move(path)); }
  void SetExitPath(InGamePath path) { ExitPath.push_back(std::move(path)); }
  void SetOpend(bool value) { status = value ? Status::Opened : Status::Closed; }
  void SetWaitOpend() { status = Status::WaitOpen; }
  // The player's tap on the box: a waiting desk opens and brings its guests.
  void onClick();

  // The first free seat, or false when the desk is full (the seat number stays).
  bool EnterCustomer(Customer& customer);
  void OutCustomer(Customer& customer);
  void ShowValueEffect(int seatnum, const engine::BigInteger& price);
  // Into the jar standing at the seat's tip anchor; a seat without a jar drops nothing.
  void AddTip(int deskNum, const engine::BigInteger& tipPrice, bool critical);

  bool IsOpend() const { return status == Status::Opened; }
  bool isWaitOpend() const { return status == Status::WaitOpen; }
  bool IsEmpty() const;
  const InGamePath* EnterPathOf(int seat) const;
  const InGamePath* ExitPathOf(int seat) const;

  engine::Vec3 Position;
  std::vector<engine::Vec3> CustomerTrans;
  std::vector<engine::Vec3> DeskTrans;
  std::vector<engine::Vec3> ValueEffectTrans;
  int MaxSeat = 4;
  int MaxCustomerCount = 1;
  std::vector<Customer*> Customers;
  std::vector<InGamePath> EnterPath;
  std::vector<InGamePath> ExitPath;
  int DeskIndex = 0;
  Status status = Status::Opened;
  // The last price shown over each seat, for the window's pop-up.
  std::vector<engine::BigInteger> shownPrice;
  // The customer group of a group desk; null for the other desks.
  CustomerGroup* Group = nullptr;
  // The tip jars, one per distinct place of the seats' tip anchors.
  std::vector<std::unique_ptr<Tip>> tips;

 private:
  InGameRestaurantStage* stage_ = nullptr;
};
