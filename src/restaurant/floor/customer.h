#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/big_integer.h"
#include "engine/math/vector.h"
#include "engine/reactive/subscription.h"

namespace Varnholt {
struct StageSetData;
}  // namespace Varnholt
class CustomerGroup;
class InGamePath;
class InGameRestaurantDesk;
class InGameRestaurantStage;
class UserDataSystem;

// One guest of the floor: its state, its order lines and the path it walks. The dispatcher and
// the cats move an order forward one portion at a time until every portion is served.
class ICustomer {
 public:
  enum class State {
    WaitEnter = 0,
    Enter = 1,
    WaitOrder = 2,
    ProcessOrder = 3,
    Wait = 4,
    WaitFood = 5,
    Out = 6,
    WaitOut = 7
  };
  enum class Type { Normal = 0, Car = 1 };
  enum class Direction { Front = 0, Back = 1, Left = 2, Right = 3 };

  // One ordered menu; its portions move from count to count as they are cooked, fetched and
  // carried, so their sum stays the portions not yet delivered.
  struct OrderInfo {
    OrderInfo(int idx, int count) : MenuIdx(idx), OrderCount(count) {}
    int MenuIdx = 0;
    int OrderCount = 0;
    int MakeCount = 0;
    int WaitServeCount = 0;
    int CompleteCount = 0;
    int RemainCount() const { return OrderCount + MakeCount + WaitServeCount + CompleteCount; }
  };

  virtual ~ICustomer() = default;

  // Shared set-up: false when the guest cannot take its place on the floor.
  virtual bool Init(InGameRestaurantStage& stage, int createOrder, int group);
  virtual void CreateOrder() {}
  virtual void ReceiveFood(int itemIdx, const engine::BigInteger& itemPrice);
  virtual void SetTip(int slotIdx, const engine::BigInteger& originPrice);
  virtual void WaitStaff() {}
  virtual engine::Vec3 GetReceiveTrans() const { return position; }
  virtual engine::Vec3 GetOrderTrans() const { return position; }
  virtual engine::Vec3 GetOrderLineTrans() const { return position; }
  virtual void Tick(float deltaTime) = 0;

  bool IsState(State st) const { return state == st; }
  bool isWaitLine() const;
  bool isWaitFood() const;
  bool isWaitServe() const;
  bool isWaitOut() const { return state == State::WaitOut; }
  bool isCritical() const;
  static Direction GetDir(engine::Vec2 curPos, engine::Vec2 nextPos);

  // Each moves one portion of the first line of that menu that has one to move; false, and
  // nothing changed, when no line has.
  bool GetOutOrder(int itemIdx);
  bool WaitServe(int itemIdx);
  bool ReadyToReceiveFood(int itemIdx);

  // Recomputed from the base speed, never from the current one, so buff changes never stack.
  void UpdateSpeed();
  void UpdateCriticalRatio();
  void SetReturnWait();
  void Reset() { OnEnd = nullptr; }

  std::function<void(ICustomer&)> OnEnd;
  std::string name;
  engine::Vec3 position;
  const InGamePath* CurPath = nullptr;
  InGameRestaurantStage* IngameStage = nullptr;
  float deltaTime = 0.0f;
  float moveSpeed = 1.0f;
  float originMoveSpeed = 1.0f;
  int costume_ability204_value = 0;
  int CriticalRatio = 0;
  Type CustomerType = Type::Normal;
  std::vector<OrderInfo> OrderFoodList;
  State state = State::Enter;
  Direction dir = Direction::Front;

 protected:
  struct ThrownTip {
    engine::BigInteger value;
    bool critical = false;
  };

  OrderInfo* FirstLine(int itemIdx, int OrderInfo::*count);
  // The tip a served portion throws, computed from the dish's value (never its price); none
  // when the tip roll fails.
  std::optional<ThrownTip> ThrowTip(int slotIdx, const engine::BigInteger& originPrice) const;
  // The guest chose its dishes where it stands.
  void RaiseOrderPlaced();
  // The credit rule of an order with nothing to order: on a floor with no money, the first
  // machine's install price is granted.
  void GrantFirstMachineWhenBroke(UserDataSystem& user);

 private:
  engine::SubscriptionGroup buffWatches_;
};

// The walk-in guest: takes a free seat, walks in on the seat's path, orders one dish in one or
// more portions, is served portion by portion, walks out and is replaced by a new walk-in. In a
// customer group it rides the group's vehicle to the group's desk and back instead.
class Customer : public ICustomer {
 public:
  bool Init(InGameRestaurantStage& stage, int createOrder, int group) override;
  void CreateOrder() override;
  void ReceiveFood(int itemIdx, const engine::BigInteger& itemPrice) override;
  void SetTip(int slotIdx, const engine::BigInteger& originPrice) override;
  void WaitStaff() override { state = State::WaitFood; }
  engine::Vec3 GetReceiveTrans() const override { return GetOrderTrans(); }
  engine::Vec3 GetOrderTrans() const override;
  engine::Vec3 GetOrderLineTrans() const override;
  void Tick(float deltaTime) override;

  InGameRestaurantDesk* CurDesk() const { return IngameDesk; }
  // Dropped by its group: walks from the vehicle to its seat, or orders at once without a way.
  void EnterStart();
  // Its group is going with the floor: no desk, no group, nothing to walk.
  void LeaveGroup();

  InGameRestaurantDesk* IngameDesk = nullptr;
  CustomerGroup* Group = nullptr;
  float moveDelay = 0.0f;
  int DeskSeatNum = 0;
  // The bubble's count: portions of the order not yet delivered.
  int OrderBubbleCount = 0;
  // The guest's look, chosen once per pooled guest: "Character_Customer_3",
  // "Character_Customer_Region2_1", "Character_Customer_Event101_02".
  std::string CharacterAddress;

  // The looks a stage's guests choose from: its region's own (or the event theme's while the
  // event is played) when the stage row names a count, else the common ones.
  static int LookCount(const Varnholt::StageSetData* row);
  // Look n (from 1) of the stage row's looks.
  static std::string LookAddress(const Varnholt::StageSetData* row, bool eventPlay, int n);

 private:
  void LoadCharacter();
  // Walks the current path; true on the frame it arrives.
  bool StepPath(float deltaTime);
  std::vector<int> candidates_;
};
