/*
 * Drives a loaded store through the calls a running game makes and checks the values they leave
 * behind. Whether a call asks for a save is read from the store's saving flag, which tests clear
 * beforehand; when a requested save is really written is read from the file appearing while frames
 * run. Records created outside the store raise the same flag. Money goes to the current mode, gems
 * are shared between modes, and the HUD copies change only when a call asks for it.
 */
#include "playerdata/user_data_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "engine/core/runtime.h"

#include "playerdata/player_data_fixture.h"

namespace player_data_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// SetReward and SyncHUDCurrency take plain integers, so the enumerators are converted once here.
constexpr int kCurrency = static_cast<int>(Config::RewardType::Currency);
constexpr int kItem = static_cast<int>(Config::RewardType::Item);
constexpr int kCostume = static_cast<int>(Config::RewardType::Costume);
constexpr int kNoAds = static_cast<int>(Config::RewardType::NoAds);
constexpr int kMoney = static_cast<int>(Config::CurrencyID::Money);
constexpr int kCash = static_cast<int>(Config::CurrencyID::Cash);
constexpr int kSilverKey = static_cast<int>(Config::ItemType::SilverKey);
constexpr int kGoldKey = static_cast<int>(Config::ItemType::GoldKey);
constexpr int kEventKey = static_cast<int>(Config::ItemType::EventKey);

class UserDataSystemTest : public PlayerDataTest {
 protected:
  UserDataSystemTest() : store_(LoadedStore()) {}

  // Runs frames until a write lands (the file appears) or the frame budget is spent; the file
  // is removed again so every write is counted once. Gives the frame of each write.
  std::vector<int> RunFrames(int frames, int from = 0) {
    std::vector<int> writes;
    // The from argument only shifts the reported frame numbers. The time already waited lives in
    // the store and carries over from one call to the next.
    for (int frame = from; frame < from + frames; ++frame) {
      store_->Update(kFrame);
      if (std::filesystem::exists(SavePath())) {
        writes.push_back(frame);
        std::filesystem::remove(SavePath());
      }
    }
    return writes;
  }

  // Reads the stack list directly: -1 for a missing stack keeps it apart from a stack that was
  // paid down to 0.
  int ItemCount(int itemIdx) const {
    for (const auto& item : store_->ItemData) {
      if (item->ItemIdx == itemIdx) {
        return item->ItemCount;
      }
    }
    return -1;  // no stack
  }

  // The costume goes in with id 0 and AddCostume writes the real id into the shared object, so
  // callers can use Idx on the returned pointer.
  std::shared_ptr<CostumeData> Own(int costumeIdx, int grade = 1, int level = 1) {
    auto costume = std::make_shared<CostumeData>(0, costumeIdx, grade, level);
    store_->AddCostume(costume);
    return costume;
  }

  // Created anew for each test, as GoogleTest builds a new fixture object every time, so no flag,
  // stack or waiting save leaks from one test to the next.
  std::unique_ptr<UserDataSystem> store_;
};

TEST_F(UserDataSystemTest, TwoRequestsCloseTogetherGiveOneWriteAfterTheWait) {
  store_->Save(false);
  EXPECT_TRUE(RunFrames(5).empty());  // 0.3125 s later the second request comes
  store_->Save(false);
  // The wait counts from the first request, tested before each frame's time is added: 3 more
  // frames reach exactly 0.5 s, the 4th passes it, and the 5th frame writes.
  EXPECT_THAT(RunFrames(30), ElementsAre(4));
}

TEST_F(UserDataSystemTest, AStreamOfRequestsNeverHoldsTheSaveBack) {
  std::vector<int> writes;
  for (int frame = 0; frame < 40; ++frame) {
    store_->Save(false);  // a busy floor asks for a save every frame
    if (!RunFrames(1).empty()) {
      writes.push_back(frame);
    }
  }
  // The first request starts the wait at frame 0 and the write lands at frame 9. The request in
  // frame 10 starts the next wait, which gives the step of ten. Restarting the wait on each
  // request would give no write at all.
  EXPECT_THAT(writes, ElementsAre(9, 19, 29, 39));
}

TEST_F(UserDataSystemTest, ImmediateSaveWritesNowAndThePendingOneStillWrites) {
  store_->Save(false);
  RunFrames(3);
  store_->Save(true);
  EXPECT_TRUE(std::filesystem::exists(SavePath()));
  std::filesystem::remove(SavePath());
  // The wait still counts from the request at frame 0. The immediate save neither cancels it nor
  // starts it again, so the delayed write comes at frame 9 as usual.
  EXPECT_THAT(RunFrames(20, 3), ElementsAre(9));
}

TEST_F(UserDataSystemTest, NoRequestNoWrite) {
  // Forty frames are 2.5 s, five times the wait: time alone causes no write.
  EXPECT_TRUE(RunFrames(40).empty());
}

// Each row gives both balances before and after one reward. Paying is a negative amount and is not
// checked against the balance. Money may pass below zero, while gems stop at the limits of a
// 32-bit integer. An unknown currency changes nothing but still asks for a save; a costume or an
// unknown type does neither.
TEST_F(UserDataSystemTest, CurrencyRewards) {
  const struct Case {
    const char* name;
    int type;
    int idx;
    std::int64_t amount;
    std::int64_t moneyBefore;
    int cashBefore;
    std::int64_t moneyAfter;
    int cashAfter;
    bool saveRequested;
  } cases[] = {
      {"money earned", kCurrency, kMoney, 150, 1000, 0, 1150, 0, true},
      {"money paid past zero", kCurrency, kMoney, -1500, 1000, 0, -500, 0, true},
      {"gems earned", kCurrency, kCash, 30, 0, 5, 0, 35, true},
      {"gems paid without a check", kCurrency, kCash, -10, 0, 5, 0, -5, true},
      {"gems stop at the 32-bit top", kCurrency, kCash, 10, 0, INT_MAX - 3, 0, INT_MAX, true},
      {"gems stop at the 32-bit bottom", kCurrency, kCash, -10, 0, INT_MIN + 3, 0, INT_MIN, true},
      {"unknown currency", kCurrency, 7, 10, 1000, 5, 1000, 5, true},
      {"costume reward", kCostume, 1001, 1, 1000, 5, 1000, 5, false},
      {"unknown reward type", 42, kMoney, 10, 1000, 5, 1000, 5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store_->CurMode->Money().Set(engine::BigInteger(c.moneyBefore));
    store_->Cash.Set(c.cashBefore);
    store_->saving = false;
    // The result is true for the unknown currency and type as well, so it cannot be used to tell
    // whether anything was granted.
    EXPECT_TRUE(store_->SetReward(c.type, c.idx, engine::BigInteger(c.amount), false));
    EXPECT_EQ(store_->CurMode->Money().Value(), engine::BigInteger(c.moneyAfter));
    EXPECT_EQ(store_->Cash.Value(), c.cashAfter);
    EXPECT_EQ(store_->saving, c.saveRequested);
  }
}

TEST_F(UserDataSystemTest, AmountsBeyond32BitsChangeNothing) {
  store_->Cash.Set(7);
  store_->SetReward(kItem, kSilverKey, 2, false);
  store_->saving = false;
  // Two to the power of 32: cut down to 32 bits it would be 0, and the reward would pass as a
  // success that grants nothing. The call has to refuse it and return false instead.
  const engine::BigInteger huge = *engine::BigInteger::Parse("4294967296");
  EXPECT_FALSE(store_->SetReward(kCurrency, kCash, huge, true));
  EXPECT_FALSE(store_->SetReward(kItem, kSilverKey, -huge, true));
  // A refused reward leaves the balance, the stack and the save flag as they were.
  EXPECT_EQ(store_->Cash.Value(), 7);
  EXPECT_EQ(ItemCount(kSilverKey), 2);
  EXPECT_FALSE(store_->saving);
  // Money has no such limit.
  EXPECT_TRUE(store_->SetReward(kCurrency, kMoney, huge, false));
  EXPECT_EQ(store_->CurMode->Money().Value(), huge);
}

TEST_F(UserDataSystemTest, KeyItemRewards) {
  store_->saving = false;
  store_->SetReward(kItem, kGoldKey, -3, false);
  EXPECT_EQ(ItemCount(kGoldKey), -1);  // no stack made for a payment
  EXPECT_TRUE(store_->saving);

  store_->SetReward(kItem, kGoldKey, 2, false);
  EXPECT_EQ(ItemCount(kGoldKey), 2);
  store_->SetReward(kItem, kGoldKey, -5, false);
  EXPECT_EQ(ItemCount(kGoldKey), 0);  // never below zero
  store_->SetReward(kItem, kGoldKey, INT_MAX, false);
  // The first grant fills the stack from 0 to the top; the second would overflow and has to leave
  // it there.
  store_->SetReward(kItem, kGoldKey, INT_MAX, false);
  EXPECT_EQ(ItemCount(kGoldKey), INT_MAX);  // stops instead of wrapping
  EXPECT_EQ(store_->ItemData.Count(), 1u);
}

TEST_F(UserDataSystemTest, HudCopiesFollowOnlyWhenAsked) {
  const struct Case {
    int type;
    int idx;
    bool moneyCopied;
    bool cashCopied;
  } cases[] = {
      {kCurrency, kMoney, true, false},
      {kCurrency, kCash, false, true},
      // An item grant refreshes by its item number taken as a currency id.
      {kItem, kSilverKey, true, false},
      {kItem, kGoldKey, false, true},
      {kItem, kEventKey, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << "/" << c.idx);
    // Brings both copies level with the balances, so any difference seen later in the row comes
    // from that row alone.
    store_->SyncHUDCurrency(-1);
    store_->CurMode->Money().Set(store_->CurMode->Money().Value() + 100);
    store_->Cash.Set(store_->Cash.Value() + 1);
    store_->SetReward(c.type, c.idx, 1, false);
    // The same reward without the refresh flag: the balance has moved and the copy stays behind,
    // which is what makes the next call's effect visible.
    EXPECT_NE(store_->HUDMoney.Value(), store_->CurMode->Money().Value());
    store_->SetReward(c.type, c.idx, 1, true);
    EXPECT_EQ(store_->HUDMoney.Value() == store_->CurMode->Money().Value(), c.moneyCopied);
    EXPECT_EQ(store_->HUDCash.Value() == store_->Cash.Value(), c.cashCopied);
  }
  store_->SyncHUDCurrency(-1);
  store_->Cash.Set(99);
  // Neither 0 nor 3 selects a copy. HUDCash stays at 7, from the five increments and the two gem
  // rewards in the rows above, while Cash is 99.
  store_->SyncHUDCurrency(0);
  store_->SyncHUDCurrency(3);
  EXPECT_NE(store_->HUDCash.Value(), 99);
}

TEST_F(UserDataSystemTest, NoAdsRewardRunsItsHandlerWithoutASaveOfItsOwn) {
  int calls = 0;
  store_->SetNoAdsHandler([&calls] { ++calls; });
  store_->saving = false;
  // The store's part is only to call the handler. Whatever the handler changes has to ask for its
  // own save.
  store_->SetReward(kNoAds, 0, 1, false);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(store_->saving);
}

// Money rewards go to whichever mode CurMode points at: 500 to main before the switch and 70 to
// the event after it. Gems sit in the store itself, so 3 + 4 = 7 across both modes.
TEST_F(UserDataSystemTest, EachModeHasItsOwnMoneyAndSharesTheGems) {
  store_->SetReward(kCurrency, kMoney, 500, false);
  store_->SetReward(kCurrency, kCash, 3, false);
  store_->ChangeDataMode(DataState::Event);
  EXPECT_EQ(store_->CurMode, store_->eventData.get());
  store_->SetReward(kCurrency, kMoney, 70, false);
  store_->SetReward(kCurrency, kCash, 4, false);
  EXPECT_EQ(store_->eventData->Money().Value(), engine::BigInteger(70));
  EXPECT_EQ(store_->mainData->Money().Value(), engine::BigInteger(500));
  EXPECT_EQ(store_->Cash.Value(), 7);
  store_->ChangeDataMode(DataState::None);  // leaves the pointer
  EXPECT_EQ(store_->CurMode, store_->eventData.get());
  store_->ChangeDataMode(DataState::Main);
  EXPECT_EQ(store_->CurMode, store_->mainData.get());
}

TEST_F(UserDataSystemTest, NewCostumesTakeTheSmallestFreeId) {
  EXPECT_EQ(Own(1001)->Idx, 1);
  Own(1002);
  Own(2001);
  // Ids 1, 2, 3; drop 3 and add 4 by hand: 1, 2, 4 owned.
  store_->CostumeData.RemoveAt(2);
  store_->CostumeData.Add(std::make_shared<CostumeData>(4, 3001, 1, 1));
  store_->saving = false;
  auto added = Own(2001);
  EXPECT_EQ(added->Idx, 3);
  // The freed id is used again, but the costume goes to the end of the list and not to the place
  // its id would suggest.
  EXPECT_EQ(store_->CostumeData[store_->CostumeData.Count() - 1], added);
  EXPECT_TRUE(store_->saving);
}

// EquipCostume removes whatever is worn on the same part and appends the new id, so the list runs
// from the earliest equipped to the latest. Equipping an id that is not owned changes nothing and
// asks for no save.
TEST_F(UserDataSystemTest, OneCostumePerPartIsWorn) {
  const int hairA = Own(1001)->Idx;
  const int hairB = Own(1002)->Idx;
  const int body = Own(2001)->Idx;
  const int hand = Own(3001)->Idx;
  store_->EquipCostume(hairA);
  store_->EquipCostume(body);
  store_->EquipCostume(hand);
  store_->EquipCostume(hairB);  // replaces the other hair
  EXPECT_THAT(Items(store_->EquipCostumes), ElementsAre(body, hand, hairB));
  store_->EquipCostume(body);  // already worn: moves to the end
  EXPECT_THAT(Items(store_->EquipCostumes), ElementsAre(hand, hairB, body));
  store_->saving = false;
  store_->EquipCostume(99);  // not owned
  EXPECT_THAT(Items(store_->EquipCostumes), ElementsAre(hand, hairB, body));
  EXPECT_FALSE(store_->saving);
  store_->UnEquipCostume(hand);
  // The second call finds nothing to remove and has to leave the other two alone.
  store_->UnEquipCostume(hand);
  EXPECT_THAT(Items(store_->EquipCostumes), ElementsAre(hairB, body));
  EXPECT_TRUE(store_->saving);
}

// A level or grade change to a worn costume equips it again, which shows as its id moving to the
// end of the list. A costume that is owned but not worn must not enter the list this way.
TEST_F(UserDataSystemTest, CostumeChangesReEquipOnlyWornCostumes) {
  auto worn = Own(1001);
  auto body = Own(2001);
  auto spare = Own(1002, 10, 4);
  store_->EquipCostume(worn->Idx);
  store_->EquipCostume(body->Idx);

  // The order was worn, body. The level change equips the first again and gives body, worn.
  worn->LevelUp();
  EXPECT_EQ(worn->CostumeLevel, 2);
  EXPECT_THAT(Items(store_->EquipCostumes), ElementsAre(body->Idx, worn->Idx));

  int merges = 0;
  store_->SetCostumeMergeHandler([&merges] { ++merges; });
  store_->saving = false;
  spare->GradeUp();  // 10 -> 11, level back to 1, not worn so the list stays
  EXPECT_EQ(spare->CostumeGrade, 11);
  EXPECT_EQ(spare->CostumeLevel, 1);
  EXPECT_EQ(merges, 1);
  EXPECT_TRUE(store_->saving);
  EXPECT_THAT(Items(store_->EquipCostumes), ElementsAre(body->Idx, worn->Idx));

  store_->saving = false;
  // Grade 11 is the top. A further call must not reset the level, run the merge handler or ask for
  // a save.
  spare->GradeUp();  // at the top grade nothing happens
  EXPECT_EQ(spare->CostumeGrade, 11);
  EXPECT_EQ(merges, 1);
  EXPECT_FALSE(store_->saving);

  body->ResetLevel();
  EXPECT_THAT(Items(store_->EquipCostumes), ElementsAre(worn->Idx, body->Idx));
}

// A record's key is the name of its enumerator, followed by an underscore and the sub-index if one
// is given. These texts are used as stored keys, so changing how they are built would orphan
// existing records. A value that was never set reads as -1, a counter as 0.
TEST_F(UserDataSystemTest, RecordsUseTheirKeyTexts) {
  EXPECT_EQ(store_->GetRecordValue(Config::RecordKeys::SeasonalMissionClear, 2), -1);
  EXPECT_EQ(store_->GetRecordCount(Config::RecordCountKeys::OpenSuitCase, 7), 0);

  store_->AddRecordCount(Config::RecordCountKeys::OpenSuitCase, 1, 7);
  store_->AddRecordCount(Config::RecordCountKeys::OpenSuitCase, 2, 7);
  store_->AddRecordCount(Config::RecordCountKeys::OpenSuitCase, 1, 8);
  store_->AddRecordCount(Config::RecordCountKeys::EventJoinCnt, 1);
  EXPECT_EQ(store_->GetRecordCount(Config::RecordCountKeys::OpenSuitCase, 7), 3);
  EXPECT_EQ(store_->GetRecordCount(Config::RecordCountKeys::OpenSuitCase, 8), 1);
  EXPECT_FALSE(store_->saving);  // counters ask for no save

  // Values are replaced, not added up: 4 and then 5 under the same key leaves 5. Unlike counters,
  // they ask for a save.
  store_->SetRecordValue(Config::RecordKeys::SeasonalMissionClear, 4, 2);
  store_->SetRecordValue(Config::RecordKeys::SeasonalMissionClear, 5, 2);
  EXPECT_EQ(store_->GetRecordValue(Config::RecordKeys::SeasonalMissionClear, 2), 5);
  EXPECT_TRUE(store_->saving);

  std::vector<std::string> keys;
  for (const auto& [key, value] : store_->RecordCount) {
    keys.push_back(key);
  }
  EXPECT_THAT(keys, ElementsAre("OpenSuitCase_7", "OpenSuitCase_8", "EventJoinCnt"));
  EXPECT_EQ(store_->RecordValue.Find(std::string("SeasonalMissionClear_2")) != nullptr, true);
}

// Each call adds 10 and stops at 100, so 95 gives 100 and not 105. An amount already above the
// cap, such as 130, is left alone and not cut back.
TEST_F(UserDataSystemTest, PiggyBankFillsInStepsUpToFull) {
  const struct {
    int before;
    int after;
  } cases[] = {{0, 10}, {85, 95}, {95, 100}, {100, 100}, {130, 130}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    store_->PiggyCash = c.before;
    store_->AddPiggyCash();
    EXPECT_EQ(store_->PiggyCash, c.after);
  }
}

// The records here stand alone and are never handed to the store, yet they raise its saving flag.
// The test fixes which changes do so, because a caller of a quiet one has to ask for the save
// itself.
TEST_F(UserDataSystemTest, RecordMirrorsWriteBackAndAskForSavesAsTheirRecordSays) {
  SlotData slot(1, 0, 1, 3.0f, 1);
  EXPECT_FALSE(store_->saving);  // making a slot asks nothing
  slot.SetProductionTime(2.0f);
  EXPECT_FALSE(store_->saving);
  slot.BuffProperty.Set(3);  // systems set the mirror; the field follows without a save
  EXPECT_EQ(slot.ValueBuff, 3);
  EXPECT_FALSE(store_->saving);
  // The argument is the level to reach: from level 1 this gives 4, not 5.
  slot.IncreaseLevel(4);
  EXPECT_EQ(slot.Level, 4);
  EXPECT_TRUE(store_->saving);
  store_->saving = false;
  slot.OpenSlot(2);
  EXPECT_EQ(slot.SlotCount, 2);
  EXPECT_TRUE(store_->saving);

  store_->saving = false;
  MainFoodData food;
  EXPECT_FALSE(store_->saving);
  food.SelectFoodProperty.Set(3);  // follows from creation on
  EXPECT_EQ(food.SelectFood, 3);
  EXPECT_TRUE(store_->saving);
  store_->saving = false;
  food.Create();  // binding a loaded record asks for a save
  EXPECT_TRUE(store_->saving);

  store_->saving = false;
  AbilityData ability;
  ability.Level = 2;
  ability.Create();
  EXPECT_FALSE(store_->saving);
  // Once Create() has run, setting the mirror writes the field and asks for a save. Create()
  // itself asked for none, unlike that of MainFoodData above.
  ability.LevelProperty.Set(3);
  EXPECT_EQ(ability.Level, 3);
  EXPECT_TRUE(store_->saving);

  store_->saving = false;
  ItemData stack(kSilverKey, 2);
  // The stack stops at 0 instead of going to -3. It asks for no save by itself; in the key rewards
  // above that comes from SetReward.
  stack.AddCount(-5);
  EXPECT_EQ(stack.ItemCount, 0);
  EXPECT_FALSE(store_->saving);
}

// A move clears the slots, the staff and the extra desks and takes its starting counts from the
// row of the stage being left, not from the one entered. The move asks for no save, so that is up
// to its caller.
TEST_F(UserDataSystemTest, StageMovesTakeTheCountsOfTheStageLeft) {
  const auto* stages = tables_->GetTable<Varnholt::StageSet>();
  StageData& stage = store_->mainData->GetStageData();
  stage.Init(3, 9, 9, 9, 2);
  stage.SlotState.Add(1, std::make_shared<SlotData>(1, 1, 1, 1.0f, 1));
  stage.StaffDatas.Add(1, std::make_shared<StaffData>(1, 1, 1.0f));
  store_->saving = false;
  // Leaves stage 3 for stage 5, skipping one. The 9s set above are replaced, not added to.
  stage.SetStageIdx(5, *stages);
  // Stage 3's customers row is {4, 3, 2}.
  EXPECT_EQ(stage.StageIdx, 5);
  EXPECT_EQ(stage.GuestCount, 4);
  EXPECT_EQ(stage.CarCount, 3);
  EXPECT_EQ(stage.GroupCount, 2);
  EXPECT_EQ(stage.OpenSubDesk, 0);
  EXPECT_TRUE(stage.SlotState.Empty());
  EXPECT_TRUE(stage.StaffDatas.Empty());
  // Goes one stage up, so the row read now is that of stage 5, the stage being left.
  stage.UpgradeStageIdx(*stages);
  EXPECT_EQ(stage.StageIdx, 6);
  EXPECT_EQ(stage.GuestCount, 6);  // stage 5's row
  EXPECT_FALSE(store_->saving);

  stage.StaffDatas.Add(1, std::make_shared<StaffData>(1, 1, 1.0f));
  // Adds to an existing entry: 1 + 2 = 3. The call after it has no entry to add to and must not
  // create one.
  stage.AddStaff(1, 2);
  stage.AddStaff(2, 2);  // no chef on this stage: nothing to add to
  EXPECT_EQ((*stage.StaffDatas.Find(1))->StaffCount, 3);
  EXPECT_FALSE(stage.StaffDatas.ContainsKey(2));
  const int groups = stage.GroupCount;
  stage.AddGroup(5);
  stage.AddDesk(9);
  EXPECT_EQ(stage.GroupCount, groups + 1);  // one per call, whatever the argument
  EXPECT_EQ(stage.OpenSubDesk, 1);
  EXPECT_TRUE(store_->saving);
}

// Starting an event puts the pass, the mission order and the staff list back to their empty state,
// so nothing carries over from the event before. None of this asks for a save.
TEST_F(UserDataSystemTest, EventRecordStartsAndEnds) {
  EventData& event = store_->userEventData;
  event.EventStaffs.emplace_back(1, engine::DateTime());
  event.PremiumPassProperty.Set(true);
  event.MissionOrderProperty.Set(4);
  event.SetEventIdx(3, 2, kNow, 90);
  EXPECT_EQ(event.EventIdx, 3);
  EXPECT_EQ(event.EventTheme, 2);
  EXPECT_FALSE(event.PremiumPassProperty.Value());
  EXPECT_EQ(event.MissionOrderProperty.Value(), 0);
  EXPECT_EQ(event.EventStaffShowTime, kNow.AddSeconds(90));
  EXPECT_TRUE(event.EventStaffs.empty());
  // Index 0 stands for no event here: the show time goes back to the default DateTime, although
  // the same 90 s are passed.
  event.SetEventIdx(0, 2, kNow, 90);
  EXPECT_EQ(event.EventStaffShowTime, engine::DateTime());
  EXPECT_FALSE(store_->saving);
}

}  // namespace
}  // namespace player_data_test
