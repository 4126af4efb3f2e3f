#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/root/game_root.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio.h"
#include "engine/core/scene_object.h"
#include "playerdata/records/ability_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/car_customer.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_front.h"
#include "restaurant/floor/in_game_restaurant_slot.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/tip.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/flow/scripted_player.h"
#include "restaurant/view/floor_feedback.h"
#include "systems/ability_system.h"

namespace {

constexpr int kWalkInStage = 2;
constexpr int kDriveThruStage = 4;
constexpr int kFramesPerSecond = 60;

// Silent, but keeps every positional one-shot with where it was played.
class HeardOnTheFloor : public engine::SilentAudio {
 public:
  struct Heard {
    std::string clip;
    engine::Vec2 at;
  };
  bool PlayOneShotAt(std::string_view clip, engine::Vec2 at, float) override {
    heard.push_back({std::string(clip), at});
    return true;
  }
  int Count(std::string_view clip) const {
    int count = 0;
    for (const Heard& h : heard) {
      count += h.clip == clip ? 1 : 0;
    }
    return count;
  }
  // Heard within a hair of the spot.
  bool HeardAt(std::string_view clip, engine::Vec3 spot, float within = 1e-3f) const {
    for (const Heard& h : heard) {
      const engine::Vec2 d = h.at - spot.XY();
      if (h.clip == clip && d.x * d.x + d.y * d.y <= within * within) {
        return true;
      }
    }
    return false;
  }

  std::vector<Heard> heard;
};

// The clips the shipped sound list gives the floor's keys.
constexpr std::string_view kTipAppear = "fx_tip_appear";
constexpr std::string_view kTipGet = "fx_tip_get";
constexpr std::string_view kBubble = "fx_order_bubble";
constexpr std::string_view kMeow = "fx_cat_meow";
constexpr std::string_view kCook = "fx_cook";

class FloorSounds : public floor_testing::FloorSession {
 protected:
  void SetUp() override {
    engine::SetAudioBackend(&audio);
    FloorSession::SetUp();
  }
  void TearDown() override {
    FloorSession::TearDown();
    engine::SetAudioBackend(nullptr);
  }
  void OwnTipAbility() {
    auto record = std::make_shared<AbilityData>();
    record->Idx = static_cast<int>(AbilitySystem::AbilityType::TipRatio);
    record->Level = 20;
    record->Create();
    GameRoot::Instance()->UserData().AbilityData.Add(record);
  }
  // The stage afresh, with the view's sounds and effects listening to it: a headless run builds
  // no view of its own.
  void StartHeard(int stage) {
    Start(stage);
    Floor().Owner().AddComponent<FloorFeedback>().Build(Floor());
  }
  // Plays until the guest kind has ordered (and, for walk-ins, been served and gone).
  void PlayUntil(const std::function<bool()>& done, int seconds) {
    ScriptedPlayer player;
    for (int s = 0; s < seconds && !done(); ++s) {
      player.Step(Restaurant());
      Frames(kFramesPerSecond);
    }
  }

  HeardOnTheFloor audio;
};

// A car orders with its bubble sound at the order window; its tip sounds at the window as it
// lands and again as the jar is collected.
TEST_F(FloorSounds, ACarsOrderAndTipSoundAtTheWindow) {
  StartHeard(kDriveThruStage);
  const InGameRestaurantFront& front = *Floor().GetFront();
  // The stage has walk-ins too: play until a car has its order.
  const auto carOrdered = [this] {
    for (ICustomer* guest : Restaurant().activecustomer) {
      if (guest->CustomerType == ICustomer::Type::Car && !guest->OrderFoodList.empty()) {
        return true;
      }
    }
    return false;
  };
  PlayUntil(carOrdered, 600);
  ASSERT_TRUE(carOrdered()) << "a car ordered";
  Frames(2);
  const float cell = Floor().Layout.cellSize;
  EXPECT_TRUE(audio.HeardAt(kBubble, front.OrderTrans, cell)) << "heard at the order window";

  OwnTipAbility();
  CarCustomer* car = nullptr;
  for (ICustomer* guest : Restaurant().activecustomer) {
    if (guest->CustomerType == ICustomer::Type::Car) {
      car = static_cast<CarCustomer*>(guest);
    }
  }
  ASSERT_NE(car, nullptr);
  Tip& jar = *front.Tip;
  for (int i = 0; i < 200 && !jar.IsActive(); ++i) {
    car->SetTip(1, engine::BigInteger(1000));
  }
  ASSERT_TRUE(jar.IsActive());
  Frames(2);  // a new positional source comes a frame later
  EXPECT_TRUE(audio.HeardAt(kTipAppear, front.Position));
  EXPECT_EQ(audio.Count(kTipGet), 0);

  jar.OnClick();
  jar.OnClick();  // nothing left: no second sound
  Frames(2);
  EXPECT_EQ(audio.Count(kTipGet), 1);
  EXPECT_TRUE(audio.HeardAt(kTipGet, front.Position)) << "at the jar's parent, the window";
}

// A walk-in orders with its bubble sound, meows as it leaves served, and its tip sounds at its
// desk.
TEST_F(FloorSounds, AWalkInsOrderLeaveAndTipSoundOnTheFloor) {
  StartHeard(kWalkInStage);
  OwnTipAbility();
  PlayUntil([this] { return audio.Count(kMeow) > 0 && audio.Count(kTipAppear) > 0; }, 900);
  EXPECT_GT(audio.Count(kBubble), 0);
  EXPECT_GT(audio.Count(kMeow), 0) << "a served guest left";
  ASSERT_GT(audio.Count(kTipAppear), 0) << "a guest tipped";
  bool atADesk = false;
  for (const auto& desk : Floor().DeskList) {
    atADesk = atADesk || audio.HeardAt(kTipAppear, desk->Position);
  }
  EXPECT_TRUE(atADesk) << "the tip sounds at its desk";
}

// A finished dish sounds where its cook stands, at the machine it worked.
TEST_F(FloorSounds, AFinishedDishSoundsAtItsMachine) {
  StartHeard(kWalkInStage);
  PlayUntil([this] { return audio.Count(kCook) > 0; }, 300);
  ASSERT_GT(audio.Count(kCook), 0) << "a dish was finished";
  const float cell = Floor().Layout.cellSize;
  bool atAMachine = false;
  for (const auto& line : Floor().SlotList) {
    for (const auto& copy : line->Slots) {
      atAMachine = atAMachine || audio.HeardAt(kCook, copy->Position, 1.5f * cell);
    }
  }
  EXPECT_TRUE(atAMachine);
}

}  // namespace
