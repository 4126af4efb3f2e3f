/*
 * Drives the cheat panel inside a fully booted game and checks what its operations leave behind.
 * Most tests put text into the panel's public input field, call one operation and read the result
 * back from the player data, the HUD values or the time scale. The fixture boots the root, lets
 * the first scene settle and makes its own panel, and the operations reach the player data through
 * that running root. Several tests also look at the `saving` flag and at the text left in the
 * field, because operations differ in whether they ask for a save and whether they clear their
 * input.
 */
#include "core/root/cheat_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/math/big_integer.h"
#include "masterdata/costume_tables.h"
#include "masterdata/event_tables.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/records/item_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"

namespace {

using engine::BigInteger;
using ::testing::ElementsAre;

constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// One frame after Load() the root exists but the data load is not complete, which is the window in
// which the root still has its panel. Boot() then carries the same root on to the end of the load.
TEST(CheatWindowLifetime, TheRootHoldsThePanelOnlyUntilThePlayerDataIsLoaded) {
  game_root_testing::RootBoot boot;
  GameRoot::Load();
  boot.Frame();
  ASSERT_TRUE(GameRoot::IsInit());
  ASSERT_FALSE(GameRoot::LoadComplete());
  GameRoot& root = boot.Root();
  engine::SceneObject* panel = root.CheatWindow.Get();
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel->GetComponent<CheatWindow>(), nullptr);
  root.SetCheatWindow(false);
  EXPECT_FALSE(panel->ActiveSelf());
  root.SetCheatWindow(true);
  EXPECT_TRUE(panel->ActiveSelf());

  ASSERT_TRUE(boot.Boot());
  // From here `panel` points to an object that is gone, so the checks go through the root's own
  // handle and its children instead.
  boot.Frame();
  EXPECT_FALSE(root.CheatWindow);
  // Asking for the panel now must neither fail nor bring a new one to life, so the root's children
  // are searched by name.
  root.SetCheatWindow(true);
  for (std::size_t i = 0; i < root.Owner().ChildCount(); ++i) {
    EXPECT_NE(root.Owner().Child(i).Name(), "CheatWindow");
  }
}

// A booted game whose entry into play has settled, and a panel of its own (the root's went with
// the data load).
class CheatWindowTest : public ::testing::Test {
 protected:
  // The panel sits on an object that survives scene changes, because an operation such as
  // GotoStage may load a scene and the raw pointer must stay valid afterwards.
  void SetUp() override {
    ASSERT_TRUE(boot.Boot());
    Settle();
    engine::SceneObject& object = boot.runtime.CreateObject("Panel");
    engine::DontDestroyOnLoad(object);
    panel = &object.AddComponent<CheatWindow>();
  }
  // Runs up to ten frames while a scene is loading, then 60 steps of 1/60 s, one second in total,
  // so that work started by the new scene is over before a test looks. The fixed steps go straight
  // to the runtime and skip the input reset and service pump of RootBoot::Frame.
  void Settle() {
    for (int i = 0; i < 10 && boot.runtime.GetScenes().IsLoading(); ++i) {
      boot.Frame();
    }
    boot.runtime.RunFixed(60, 1.0f / 60.0f);
  }

  UserDataSystem& User() { return boot.Root().UserData(); }
  const Varnholt::Tables& Tables() { return *Varnholt::Tables::Instance(); }
  // Returns the count of the first matching item. A key with no record gives 0, so a missing
  // record and an empty one look the same to the caller.
  int KeyCount(Config::ItemType key) {
    for (const auto& item : User().ItemData) {
      if (item->ItemIdx == static_cast<int>(key)) {
        return item->ItemCount;
      }
    }
    return 0;
  }
  // Ids of the owned costumes, in list order.
  std::vector<int> OwnedIds() {
    std::vector<int> ids;
    for (const auto& costume : User().CostumeData) {
      ids.push_back(costume->Idx);
    }
    return ids;
  }

  game_root_testing::RootBoot boot;
  // Owned by the scene object made in SetUp, so the fixture must not delete it.
  CheatWindow* panel = nullptr;
};

TEST_F(CheatWindowTest, GetAllCostumeAddsOneCostumePerRowOnlyForGradesOneToEleven) {
  const auto& rows = Tables().GetTable<Varnholt::CostumeInfo>()->DataList();
  ASSERT_FALSE(rows.empty());
  struct Case {
    const char* input;
    bool adds;
  };
  // 0 and 12 lie just outside the accepted grades, 1 and 11 are the two ends inside.
  const Case cases[] = {{"0", false}, {"12", false}, {"-1", false},
                        {"x", false}, {"11", true},  {"1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    User().CostumeData.Clear();
    // The costumes are made with id 0 and receive their real ids, 1 and 2, from AddCostume.
    User().AddCostume(std::make_shared<CostumeData>(0, rows[0].idx(), 2, 4));
    User().AddCostume(std::make_shared<CostumeData>(0, rows[1].idx(), 3, 1));
    // Cleared after the setup, so that a true value later can come only from the panel's own call.
    User().saving = false;
    panel->inputField = c.input;
    panel->GetAllCostume();
    EXPECT_EQ(panel->inputField, c.input) << "only the big-number operations clear the field";
    if (!c.adds) {
      EXPECT_EQ(User().CostumeData.Count(), 2u);
      EXPECT_FALSE(User().saving);
      continue;
    }
    ASSERT_EQ(User().CostumeData.Count(), 2 + rows.size());
    const int grade = std::stoi(c.input);
    for (std::size_t n = 1; n <= rows.size(); ++n) {
      // The two owned costumes fill positions 0 and 1, so the costume of the first row (n = 1) is
      // at position 2 with id 3, and the rest follow in table order.
      const CostumeData& added = *User().CostumeData[1 + n];
      EXPECT_EQ(added.Idx, 2 + static_cast<int>(n));
      EXPECT_EQ(added.CostumeIdx, rows[n - 1].idx());
      EXPECT_EQ(added.CostumeGrade, grade);
      EXPECT_EQ(added.CostumeLevel, 1);
    }
    EXPECT_TRUE(User().saving) << "the debounced save is asked for";
  }
}

TEST_F(CheatWindowTest, GetAllCostumeNeverRepeatsTheIdOfAnOwnedCostume) {
  // A freed id is taken again by the next costume, so the last one owned is not the highest.
  User().CostumeData.Clear();
  for (int i = 0; i < 3; ++i) {
    User().AddCostume(std::make_shared<CostumeData>(0, 101, 1, 1));
  }
  // Ids 1, 2 and 3 are taken at this point. Removing position 1 frees id 2, and the next costume
  // takes it but goes to the end of the list, which gives the order 1, 3, 2.
  User().CostumeData.RemoveAt(1);
  User().AddCostume(std::make_shared<CostumeData>(0, 101, 1, 1));
  ASSERT_THAT(OwnedIds(), ElementsAre(1, 3, 2));

  panel->inputField = "5";
  panel->GetAllCostume();
  std::vector<int> ids = OwnedIds();
  // adjacent_find compares neighbours only, so equal ids have to be brought together by sorting
  // first.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "every id is unique";
  // Counting on from the last owned id, 2, would hand out 3 a second time. The first new costume
  // has to get 4.
  EXPECT_EQ(User().CostumeData[3]->Idx, 4);
}

TEST_F(CheatWindowTest, KeyGrantsStopAtTheLargest32BitCount) {
  struct Case {
    Config::ItemType key;
    int current;
    const char* input;
    int expected;
  };
  // The sums are clamped, not wrapped: 2147483640 + 100 is 93 above the largest int and ends at
  // kIntMax. The twenty-digit amount does not fit 64 bits either, so it needs the big-number
  // parser. A negative amount is accepted and takes keys away, 9 - 4 = 5.
  const Case cases[] = {
      {Config::ItemType::SilverKey, 0, "5", 5},
      {Config::ItemType::GoldKey, 7, "3", 10},
      {Config::ItemType::EventKey, 10, "2147483647", kIntMax},
      {Config::ItemType::SilverKey, 2147483640, "100", kIntMax},
      {Config::ItemType::GoldKey, 100, "99999999999999999999", kIntMax},
      {Config::ItemType::EventKey, 2147483647, "1", kIntMax},
      {Config::ItemType::SilverKey, 9, "-4", 5},
  };
  const auto grant = [](CheatWindow& target, Config::ItemType key) {
    switch (key) {
      case Config::ItemType::SilverKey:
        return target.GetSilverKey();
      case Config::ItemType::GoldKey:
        return target.GetGoldKey();
      case Config::ItemType::EventKey:
        return target.GetEventKey();
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.key) << ": " << c.current << " + " << c.input);
    User().ItemData.Clear();
    // A current count of 0 leaves the item list empty, so that case also covers a grant for a key
    // the player has no record of yet.
    if (c.current > 0) {
      User().SetReward(static_cast<int>(Config::RewardType::Item), static_cast<int>(c.key),
                       c.current, false);
    }
    panel->inputField = c.input;
    grant(*panel, c.key);
    EXPECT_EQ(KeyCount(c.key), c.expected);
    EXPECT_EQ(panel->inputField, "");
  }
}

// Despite its name the operation adds the typed amount to the gems. It then sets the HUD value to
// the new total.
TEST_F(CheatWindowTest, SetCashStaysInsideThe32BitRangeAndTheHudShowsTheGems) {
  struct Case {
    int gems;
    const char* input;
    int expected;
  };
  // The fifth case is the odd one: -100 + 2147483648 is 2147483548, which would fit, yet an amount
  // above the 32-bit range still gives kIntMax. At the lower end, -2147483000 - 1000 passes
  // kIntMin and stops there.
  const Case cases[] = {
      {10, "5", 15},
      {10, "-15", -5},
      {10, "2147483647", kIntMax},
      {2147483000, "1000", kIntMax},
      {-100, "2147483648", kIntMax},  // the amount alone is above the range
      {-2147483000, "-1000", kIntMin},
      {0, "-99999999999999999999", kIntMin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gems << " + " << c.input);
    User().Cash.Set(c.gems);
    // The HUD starts apart from the gems, so the check below tells a copied total from an added
    // amount: with 10 gems and "5" the HUD must show 15, not 5.
    User().HUDCash.Set(0);
    User().saving = false;
    panel->inputField = c.input;
    panel->SetCash();
    EXPECT_EQ(User().Cash.Value(), c.expected);
    EXPECT_EQ(User().HUDCash.Value(), c.expected);
    EXPECT_EQ(panel->inputField, "");
    EXPECT_FALSE(User().saving) << "no save is asked for";
  }
}

// Unlike the gems, the HUD money is raised by the amount and not set to the total, so the gap of
// 60 between 100 and 40 is still there afterwards. A reward that is still flying can then close it
// as usual.
TEST_F(CheatWindowTest, SetMoneyAddsToTheMoneyAndToWhatTheHudShows) {
  IUserDataMode& mode = *User().CurMode;
  mode.Money().Set(BigInteger(100));
  User().HUDMoney.Set(BigInteger(40));  // still behind a reward in flight
  User().saving = false;
  // 10^21 is beyond 64 bits, so a detour through a built-in integer would show in the last digits.
  panel->inputField = "1000000000000000000000";
  panel->SetMoney();
  EXPECT_EQ(mode.Money().Value(), *BigInteger::Parse("1000000000000000000100"));
  EXPECT_EQ(User().HUDMoney.Value(), *BigInteger::Parse("1000000000000000000040"));
  EXPECT_EQ(panel->inputField, "");
  EXPECT_FALSE(User().saving);

  // A negative amount takes money away again: 10^21 + 100 - 100.
  panel->inputField = "-100";
  panel->SetMoney();
  EXPECT_EQ(mode.Money().Value(), *BigInteger::Parse("1000000000000000000000"));
}

TEST_F(CheatWindowTest, GetCostumeNeedsTwoNumbersSplitByAComma) {
  struct Case {
    const char* input;
    bool adds;
  };
  // The text must split into exactly two parts that both parse. A missing part, a third part or a
  // letter refuses the whole input, and the part that was valid is not used.
  const Case cases[] = {{"5", false},   {"5,", false}, {",3", false}, {"5,3,1", false},
                        {"a,3", false}, {"", false},   {"5,3", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    User().CostumeData.Clear();
    panel->inputField = c.input;
    panel->GetCostume();
    EXPECT_EQ(panel->inputField, c.input);
    if (!c.adds) {
      EXPECT_TRUE(User().CostumeData.Empty());
      continue;
    }
    ASSERT_EQ(User().CostumeData.Count(), 1u);
    const CostumeData& added = *User().CostumeData[0];
    // The first number picks the costume, the second its grade. The level starts at 1, and the id
    // is 1 because the list was emptied before.
    EXPECT_EQ(added.CostumeIdx, 5);
    EXPECT_EQ(added.CostumeGrade, 3);
    EXPECT_EQ(added.CostumeLevel, 1);
    EXPECT_EQ(added.Idx, 1);
  }
}

TEST_F(CheatWindowTest, TextThatDoesNotParseChangesNothingAndStaysInTheField) {
  struct Op {
    const char* name;
    void (CheatWindow::*run)();
  };
  // Member pointers let one loop put every operation through the same texts.
  const Op ops[] = {
      {"SetMoney", &CheatWindow::SetMoney},
      {"SetCash", &CheatWindow::SetCash},
      {"GetSilverKey", &CheatWindow::GetSilverKey},
      {"GetGoldKey", &CheatWindow::GetGoldKey},
      {"GetEventKey", &CheatWindow::GetEventKey},
      {"StartTutorial", &CheatWindow::StartTutorial},
      {"GotoStage", &CheatWindow::GotoStage},
      {"GameSpeed", &CheatWindow::GameSpeed},
      {"GetAllCostume", &CheatWindow::GetAllCostume},
      {"GetCostume", &CheatWindow::GetCostume},
      {"GotoSeasonal", &CheatWindow::GotoSeasonal},
  };
  // These cover no digits, trailing letters, a leading space, a fraction, a double sign and a
  // number above 32 bits. GetCostume refuses each of them for want of a comma.
  const char* texts[] = {"", "12x", " 5", "1.5", "+-3", "99999999999"};
  User().ItemData.Clear();
  User().CostumeData.Clear();
  // The values set here are what each pass must find untouched. They are not reset between passes,
  // so one operation that changes something also fails the passes after it.
  User().Tutorial = {"1", "2"};
  User().Cash.Set(30);
  User().CurMode->Money().Set(BigInteger(500));
  User().CurEventData().Money().Set(BigInteger(70));
  for (const Op& op : ops) {
    for (const char* text : texts) {
      // Numbers too large for 32 bits are fine for the big-number operations.
      const bool big = op.run == &CheatWindow::SetMoney || op.run == &CheatWindow::SetCash ||
                       op.run == &CheatWindow::GetSilverKey || op.run == &CheatWindow::GetGoldKey ||
                       op.run == &CheatWindow::GetEventKey;
      if (big && std::string(text) == "99999999999") {
        continue;
      }
      SCOPED_TRACE(testing::Message() << op.name << " \"" << text << "\"");
      panel->inputField = text;
      (panel->*op.run)();
      // Two frames give a stage start or a new time scale, if one was wrongly asked for, the
      // chance to show.
      boot.runtime.RunFixed(2, 1.0f / 60.0f);
      EXPECT_EQ(panel->inputField, text);
      EXPECT_EQ(User().CurMode->Money().Value(), BigInteger(500));
      EXPECT_EQ(User().CurEventData().Money().Value(), BigInteger(70));
      EXPECT_EQ(User().Cash.Value(), 30);
      EXPECT_TRUE(User().ItemData.Empty());
      EXPECT_TRUE(User().CostumeData.Empty());
      EXPECT_THAT(User().Tutorial, ElementsAre("1", "2"));
      EXPECT_EQ(User().CurMode->GetStageData().StageIdx, 1);
      EXPECT_EQ(boot.runtime.GetTime().timeScale, 1.0f);
    }
  }
}

TEST_F(CheatWindowTest, TutorialsAreForgottenToStartAgainOrAllMarkedDone) {
  // "13" contains a 3 but is another tutorial. It has to stay, so entries are compared as whole
  // strings.
  User().Tutorial = {"3", "5", "3", "13"};
  panel->inputField = "3";
  panel->StartTutorial();
  // Every copy forgotten; the start that follows records it once, as any start does.
  EXPECT_THAT(User().Tutorial, ElementsAre("5", "13", "3"));
  EXPECT_EQ(panel->inputField, "3");

  User().saving = false;
  panel->TutorialAllClear();
  // Three entries are left from the first half, and 1 to 19 are appended behind them. Position 3
  // is therefore the first new entry, and "5" is there twice.
  ASSERT_EQ(User().Tutorial.size(), 3u + 19u);
  EXPECT_EQ(User().Tutorial[3], "1");
  EXPECT_EQ(User().Tutorial.back(), "19");
  EXPECT_EQ(std::count(User().Tutorial.begin(), User().Tutorial.end(), "5"), 2)
      << "appended whether done before or not";
  EXPECT_TRUE(User().saving);
}

// A raised costume starts its new grade at level 1, so level 7 is lost on the way from grade 3 to
// 4. One at the top grade is skipped entirely and keeps its level 4.
TEST_F(CheatWindowTest, AllCostumeGradeUpRaisesEveryGradeBelowTheTop) {
  User().CostumeData.Clear();
  User().AddCostume(std::make_shared<CostumeData>(0, 101, 3, 7));
  User().AddCostume(std::make_shared<CostumeData>(0, 102, CostumeData::kMaxGrade, 4));
  panel->AllCostumeGradeUp();
  EXPECT_EQ(User().CostumeData[0]->CostumeGrade, 4);
  EXPECT_EQ(User().CostumeData[0]->CostumeLevel, 1);
  EXPECT_EQ(User().CostumeData[1]->CostumeGrade, CostumeData::kMaxGrade);
  EXPECT_EQ(User().CostumeData[1]->CostumeLevel, 4);
}

TEST_F(CheatWindowTest, GameSpeedSetsTheTimeScale) {
  panel->inputField = "4";
  panel->GameSpeed();
  // The new scale is read after a frame has run, not straight after the call.
  boot.Frame();
  EXPECT_EQ(boot.runtime.GetTime().timeScale, 4.0f);
  panel->inputField = "1";
  panel->GameSpeed();
  boot.Frame();
  EXPECT_EQ(boot.runtime.GetTime().timeScale, 1.0f);
}

TEST_F(CheatWindowTest, GotoStageStartsThatStageAfreshAndSavesIt) {
  IUserDataMode& mode = *User().CurMode;
  mode.Money().Set(BigInteger(12345));
  mode.UpdatedData().Add(1);
  User().Cash.Set(80);

  panel->inputField = "9999";  // no such stage
  panel->GotoStage();
  Settle();
  // An unknown stage must be turned down before anything is reset: the stage and the money are as
  // they were.
  EXPECT_EQ(mode.GetStageData().StageIdx, 1);
  EXPECT_EQ(mode.Money().Value(), BigInteger(12345));

  // With the old file gone, a save file found later must have been written by GotoStage.
  std::filesystem::remove(User().GetSaveFilePath());
  User().saving = false;
  panel->inputField = "4";
  panel->GotoStage();
  boot.runtime.RunFixed(2, 1.0f / 60.0f);
  // Well before a debounced save could have written it.
  EXPECT_TRUE(std::filesystem::exists(User().GetSaveFilePath())) << "saved at once";
  Settle();
  const StageData& stage = mode.GetStageData();
  EXPECT_EQ(stage.StageIdx, 4);
  const auto* row = Tables().GetTable<Varnholt::StageSet>()->GetData(4);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(stage.GuestCount, row->customers()[0]);
  EXPECT_EQ(stage.CarCount, row->customers()[1]);
  // Each machine row of stage 4 must have a fresh slot, with count 0 and level 1. Comparing the
  // totals afterwards shows that no slot of the former stage was carried over.
  std::vector<int> machines;
  for (const auto& machine : Tables().GetTable<Varnholt::StageMachine>()->DataList()) {
    if (machine.stage() == 4) {
      machines.push_back(machine.machine_num());
      const auto* slot = stage.SlotState.Find(machine.machine_num());
      ASSERT_NE(slot, nullptr);
      EXPECT_EQ((*slot)->SlotCount, 0);
      EXPECT_EQ((*slot)->Level, 1);
      EXPECT_EQ((*slot)->ProductionTime, static_cast<float>(machine.manufacture_time()));
    }
  }
  EXPECT_EQ(stage.SlotState.Count(), machines.size());
  ASSERT_NE(stage.StaffDatas.Find(static_cast<int>(Config::StaffType::Chef)), nullptr)
      << "stage 4 is no diner";
  // Money and bought upgrades belong to the stage and start from nothing, while the 80 gems are
  // kept and shown on the HUD.
  EXPECT_EQ(mode.Money().Value(), BigInteger(0));
  EXPECT_TRUE(mode.UpdatedData().Empty());
  EXPECT_EQ(User().HUDMoney.Value(), BigInteger(0));
  EXPECT_EQ(User().HUDCash.Value(), 80);
  EXPECT_EQ(boot.Root().CurGameType, GameType::Main);
}

TEST_F(CheatWindowTest, GotoSeasonalCompletesTheFirstThemesAndEndsTheEvent) {
  const auto& maps = Tables().GetTable<Varnholt::EventMap>()->DataList();
  ASSERT_GE(maps.size(), 3u);
  // Counts the missions of a theme in the table. That number is the record value at which the
  // theme is complete.
  const auto missionsOf = [this](int theme) {
    int count = 0;
    for (const auto& mission : Tables().GetTable<Varnholt::EventMission>()->DataList()) {
      count += mission.theme() == theme ? 1 : 0;
    }
    return count;
  };
  const auto cleared = [this](int theme) {
    return User().GetRecordValue(Config::RecordKeys::SeasonalMissionClear, theme);
  };
  const int first = maps[0].theme();
  const int second = maps[1].theme();
  const int third = maps[2].theme();
  const int thirdBefore = cleared(third);
  // The first theme needs more than two missions, or the record of 2 set below would already be
  // complete and raising it would prove nothing.
  ASSERT_GT(missionsOf(first), 2);
  User().SetRecordValue(Config::RecordKeys::SeasonalMissionClear, 2, first);
  // Five above the full count, to show that the operation raises a record to the full count but
  // leaves a higher one alone.
  User().SetRecordValue(Config::RecordKeys::SeasonalMissionClear, missionsOf(second) + 5, second);
  UserDataEvent& event = User().CurEventData();
  event.Money().Set(BigInteger(999));
  event.UpdatedData().Add(3);
  User().userEventData.EventIdx = 4;

  boot.Root().CurGameType = GameType::Event;
  panel->inputField = "2";
  panel->GotoSeasonal();
  EXPECT_EQ(cleared(first), 2) << "nothing while the event is played";
  EXPECT_EQ(event.Money().Value(), BigInteger(999));

  boot.Root().CurGameType = GameType::Main;
  // The refused call left "2" in the field, so the same text is used again. It is the number of
  // themes to complete, counted from the start of the table.
  panel->GotoSeasonal();
  EXPECT_EQ(cleared(first), missionsOf(first));
  EXPECT_EQ(cleared(second), missionsOf(second) + 5) << "never lowered";
  EXPECT_EQ(cleared(third), thirdBefore) << "only the first two themes";
  // -1 stands for no running event. The event's own money and upgrades are emptied together with
  // it.
  EXPECT_EQ(User().userEventData.EventIdx, -1);
  EXPECT_EQ(event.Money().Value(), BigInteger(0));
  EXPECT_TRUE(event.UpdatedData().Empty());
}

}  // namespace
