#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/config.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "engine/reactive/subscription.h"
#include "restaurant/floor/floor_events.h"
#include "restaurant/floor/in_game_astar.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_front.h"
#include "restaurant/floor/in_game_restaurant_pass_section.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/stage_layout.h"

class StageData;

class Customer;
class CustomerGroup;
class IStaff;
class InGameRestaurant;
class StageData;

// The loaded stage floor: its grid, desks, pass counters, machine lines and resting spots, set
// up from the stage's layout and the player's stage record, and the searches the dispatcher,
// the cats and the guests make on it.
class InGameRestaurantStage : public engine::Component {
 public:
  // Sets the floor up and fills it with guests and cats; LoadComplete runs at the end.
  void Init(InGameRestaurant& restaurant, StageLayout layout,
            const std::function<void()>& LoadComplete);

  // Stage-upgrade effects: one more extra desk (its guests come when it is opened) and one
  // more customer group, recorded in the stage data with the debounced save.
  void OpenDesk();
  void OpenGroup();
  void UpdateSlotOpenStatus();

  InGameRestaurantDesk* FindEmptyDeskAndEnter(Customer& customer);
  int GetSubDeskSeat(int idx) const;
  InGameRestaurantDesk* GetFirstDesk() const;
  // The first idle copy of the machine, switched to Process at once; null when none is idle.
  InGameRestaurantSlot* FindEnableWorkSlotAndEnter(int slotGroup);
  // The least-loaded counter, the nearest among equally loaded ones; the portion is booked
  // there. Null on a floor without counters.
  InGameRestaurantPassSection* FindFewSectionAndAddFood(const Config::FoodInfo& foodInfo,
                                                        engine::Vec3 staffPosition);
  InGameRestaurantPassSection* FindSectionWithFood(int foodSlotIdx);
  InGameRestaurantSlotGroup* GetSlotGroup(int idx) const;
  // The group at idx; the first group past the end, null on a floor without groups.
  CustomerGroup* GetCustomerGroup(int idx) const;
  // Every group lets go of its passengers and its desk; the floor is about to go.
  void ReleaseGroups();
  // The drive-through window; null on a stage without one.
  InGameRestaurantFront* GetFront() const { return DriveFront.get(); }
  // The resting spots of the type: SpawnGroup on a Diner stage and for chefs, the cashier
  // spots for cashiers elsewhere.
  const std::vector<engine::Vec3>& GetSpawnTransform(int staffType) const;

  // Event play's rapid cats. The offer: one offer cat at the event spot, shown while the
  // event's offer flag is on, until the event's most rapid cats are hired.
  void CreateEventStaff();
  void SubscribeEventStaff();
  // The tap on the offer cat: the rapid-cat popup when a hire is possible. The popup is not
  // built yet; the tap logs and is answered true when it would open.
  bool OnClickEventStaff();
  // The hire, after a watched ad (isAd: for a limited time) or a purchase (for good).
  void AddEventStaff(bool isAd);
  // A part-timer has left: a new offer when there is room for one.
  void UpdateEventStaff();

  // The dispatcher of the restaurant this floor belongs to.
  void RunDispatcher();
  // The machines' cooling, in line order.
  void Tick(float deltaTime);

  InGameRestaurant* Restaurant() const { return restaurant_.Get(); }
  // What happens on this floor, for whoever shows or follows it.
  FloorEvents& Events() { return events_; }
  InGameRestaurantStage();
  ~InGameRestaurantStage() override;
  bool IsSetUp() const { return setUp_; }

  InGameAstar Astar;
  StageLayout Layout;
  int StageIdx = 0;
  Config::StageType StageType = Config::StageType::Diner;
  std::vector<engine::Vec3> SpawnGroup;
  std::vector<engine::Vec3> CashierSpawnGroup;
  engine::Vec3 EventStaffTrans;
  engine::Vec3 EnterTrans;
  engine::Vec3 ExitTrans;
  std::vector<std::unique_ptr<InGameRestaurantDesk>> DeskList;
  std::vector<std::unique_ptr<InGameRestaurantDesk>> SubDeskList;
  std::vector<std::unique_ptr<InGameRestaurantPassSection>> PassSections;
  std::vector<std::unique_ptr<InGameRestaurantSlotGroup>> SlotList;
  std::vector<std::unique_ptr<CustomerGroup>> CustomerGroupList;

  IStaff* EventStaffObj = nullptr;
  bool ShownEventStaff = false;
  engine::SubscriptionGroup disposables;
  std::unique_ptr<InGameRestaurantFront> DriveFront;
  engine::Vec3 CarEnterTrans;
  engine::Vec3 CarExitTrans;

  // How often each upgrade reached this floor.
  int OpenDeskCount = 0;
  int OpenGroupCount = 0;

 protected:
  void OnDestroy() override;

 private:
  void SetUpPaths(InGameRestaurantDesk& desk);
  void SetUpGroups(const StageData& stage);
  void SetUpEventStaff();
  // The drive-through window and its three lanes, on a drive-through stage with one.
  void SetUpDriveThrough();
  // The stage's cars, as many as the lanes hold.
  void SpawnCars(const StageData& stage);

  engine::Handle<InGameRestaurant> restaurant_;
  FloorEvents events_;
  bool setUp_ = false;
  // Order of the counters by distance, reused by every choice.
  std::vector<std::size_t> sectionOrder_;
};
