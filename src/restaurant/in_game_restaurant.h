#pragma once

#include <functional>
#include <vector>

#include "core/config.h"
#include "engine/core/handle.h"
#include "restaurant/in_game_mode.h"

class Customer;
class InGameRestaurantStage;

// The restaurant play mode; so far it only keeps what it was asked to create and run, puts no
// guest, car or cat on the floor, and hands cars and cats over on the next frame.
class InGameRestaurant : public InGameMode {
 public:
  struct CustomerRequest {
    int order = 0;
    int group = -1;
  };
  struct StaffRequest {
    Config::StaffType type = Config::StaffType::Cashier;
    int index = 0;
    int eventstaffIdx = -1;
    bool isSelf = false;
    bool isClosed = false;
    bool isHelper = false;
  };

  // A walk-in with this order and group; loadComp is never called, as no walk-in exists yet.
  void CreateCustomer(int order, int group, std::function<void(Customer*)> loadComp);
  // A car; loadComp receives order on the next frame, unless the mode is gone by then.
  void CreateCar(int order, std::function<void(int)> loadComp);
  // Spaces the drive-through queue.
  void MoveCar();
  // A cat of the type; loadComp runs on the next frame, unless the mode is gone by then.
  void CreateStaff(Config::StaffType type, int index, int eventstaffIdx, bool isSelf, bool isClosed,
                   bool isHelper, std::function<void()> loadComp);
  // The staff dispatcher run.
  void ActionNextStaff();

  // Before the stage goes: its screens, and the positional sound sources placed on its objects.
  void UnLoad() override;

  // The loaded stage floor, or null before it has arrived.
  InGameRestaurantStage* GetStage() const { return CurInGameStage.Get(); }
  engine::Handle<InGameRestaurantStage> CurInGameStage;

  // What was asked so far, in order, and what was handed over.
  std::vector<CustomerRequest> CustomerRequests;
  std::vector<int> CarRequests;
  std::vector<int> ArrivedCars;
  std::vector<StaffRequest> StaffRequests;
  int ArrivedStaffCount = 0;
  int MoveCarCount = 0;
  int ActionNextStaffCount = 0;
};
