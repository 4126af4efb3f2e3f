#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "restaurant/floor/customer.h"

class InGameRestaurantFront;

// The drive-through guest: drives the entry lane up to the order window, waits for a cashier,
// orders up to four lines, drives the order lane to the pick-up window, is served there portion
// by portion and drives off on the exit lane while a new car is created behind it. How far
// along its lane it may drive is set by the restaurant's queue step.
class CarCustomer : public ICustomer {
 public:
  static constexpr int kMaxOrderLines = 4;
  // A stage's first cars come in one after the other.
  static constexpr float kDelayPerOrder = 3.0f;
  // A car leaves faster than it came.
  static constexpr float kLeaveSpeedFactor = 1.2f;
  // Degrees per radian, as the turn rule compares them.
  static constexpr float kDegreesPerRadian = 57.29578f;

  // One bubble over the car per order line: the dish and the portions still to come.
  struct OrderBubble {
    bool shown = false;
    int count = 0;
    int ItemSlotIdx = 0;
    // Shows the bubble for a count above 0 and hides it at 0 or below.
    void SetCount(int value);
    void SetOrderItem(int slotIdx) { ItemSlotIdx = slotIdx; }
  };

  // False when the stage has no drive-through to drive to.
  bool Init(InGameRestaurantStage& stage, int createOrder, int group) override;
  void CreateOrder() override;
  void ReceiveFood(int itemIdx, const engine::BigInteger& itemPrice) override;
  // The tip lands in the window's jar.
  void SetTip(int slotIdx, const engine::BigInteger& originPrice) override;
  void WaitStaff() override { state = State::ProcessOrder; }
  engine::Vec3 GetReceiveTrans() const override;
  engine::Vec3 GetOrderTrans() const override;
  engine::Vec3 GetOrderLineTrans() const override;
  void Tick(float deltaTime) override;

  void SetMove(float targetTime) { TargetTime = targetTime; }
  void SetDelay(float delay) { moveDelay = delay; }
  void SetEnterMode() { state = State::Enter; }
  // The turn the car's art plays for the direction of its last move, in degrees.
  void SetAni(float angle);
  bool bGetOrder() const { return !OrderFoodList.empty(); }

  InGameRestaurantFront* IngameFront = nullptr;
  std::array<OrderBubble, kMaxOrderLines> OrderUI;
  float TargetTime = 0.0f;
  float moveDelay = 0.0f;
  // The car's look, chosen once per pooled car: "Car_Customer_2", "Car_Customer_Region2_3".
  std::string CharacterAddress;
  // The looks a stage's cars choose from: its region's own when the stage row names a count,
  // else the common ones; look n counts from 1.
  static int LookCount(const Varnholt::StageSetData* row);
  static std::string LookAddress(const Varnholt::StageSetData* row, int n);
  // The animation state its art shows; empty before its first turn.
  std::string_view AniState;
  // The direction of its last real move, in degrees, for the drawing.
  float Heading = 90.0f;

 private:
  void LoadCharacter();
  // Places the car on its lane at its path time; the angle of the move when it moved.
  bool PlaceOnPath(float& angle);
  void RunDispatcher();
  void DrawLines(std::size_t lineCount);

  bool onLane_ = false;
  std::vector<int> candidates_;
  std::vector<int> drawn_;
};
