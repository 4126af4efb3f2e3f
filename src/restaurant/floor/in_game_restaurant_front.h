#pragma once

#include <functional>
#include <memory>

#include "engine/math/big_integer.h"
#include "engine/math/vector.h"
#include "restaurant/floor/in_game_path.h"
#include "restaurant/floor/stage_layout.h"

class InGameRestaurantStage;
class Tip;

// The drive-through window of a stage: the car's two stops (order and pick-up), the two spots
// a cashier serves it from, and the three lanes a car drives (in to the order stop, on to the
// pick-up stop, out). It holds no queue: the restaurant spaces the cars along the lanes by path
// time and each car drives its lane up to the time it was given.
class InGameRestaurantFront {
 public:
  // Path time between two queued cars on the entry lane and on the order lane.
  static constexpr float kEnterSpacing = 4.0f;
  static constexpr float kOrderSpacing = 3.25f;
  // The order lane runs almost straight through its points.
  static constexpr float kOrderPathControlSpacing = 0.01f;

  InGameRestaurantFront();
  ~InGameRestaurantFront();
  InGameRestaurantFront(const InGameRestaurantFront&) = delete;
  InGameRestaurantFront& operator=(const InGameRestaurantFront&) = delete;

  // The places of the stage's drive-through, in the world.
  void Setup(InGameRestaurantStage* floor, const StageLayout::DriveThrough& front,
             const StageLayout& layout);
  // The served price starts empty over the window; the window's jar stands there, hidden.
  void Init();

  void SetEnterPath(InGamePath path);
  void SetOrderPath(InGamePath path);
  void SetExitPath(InGamePath path);
  // False until all three lanes are set: a car needs every one of them.
  bool IsReady() const { return hasEnter_ && hasOrder_ && hasExit_; }

  // How many cars the lanes hold, each on a place of its own, when every car queues on one
  // lane: the fewer of the entry lane's and the order lane's places. 0 until the lanes are set.
  int CarPlaces() const;
  static int CarPlaces(float enterDuration, float orderDuration);

  void ShowValueEffect(const engine::BigInteger& price);
  // Into the window's jar, with its sound at the window.
  void AddTip(const engine::BigInteger& tipPrice, bool critical);

  engine::Vec3 Position;
  engine::Vec3 ValueEffectTrans;
  engine::Vec3 OrderTrans;
  engine::Vec3 ReceiveTrans;
  engine::Vec3 StaffTrans;
  engine::Vec3 ReceiveStaffTrans;
  InGamePath EnterPath;
  InGamePath OrderPath;
  InGamePath ExitPath;

  // What the window's pop-up shows until the in-world widgets exist: the last served price and
  // how many were served.
  engine::BigInteger shownPrice;
  int shownCount = 0;
  // Cars served to the last portion and sent off since the stage loaded.
  int servedCars = 0;
  // The window's tip jar, collected by a tap like the desks' jars.
  std::unique_ptr<::Tip> Tip;

 private:
  InGameRestaurantStage* floor_ = nullptr;
  bool hasEnter_ = false;
  bool hasOrder_ = false;
  bool hasExit_ = false;
};
