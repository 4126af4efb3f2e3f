/*
 * Checks that a UserDataSystem survives the trip to disk and back. Tests bring a store into some
 * state, or write bytes straight to SavePath() or BackupPath(), then load and compare captured
 * SaveStates, file bytes or single values. save_codec serves in both directions: to build files
 * for a load to meet and to read what a store wrote. Loading does more than decode: it repairs
 * slots and costumes, drops ended rapid staff, chooses the mode and moves unreadable files aside.
 * The fixture's now_ is the clock for this, so a test about time sets it before loading.
 */
#include <flatbuffers/flatbuffers.h>
#include <flatbuffers/reflection.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <random>
#include <set>
#include <string>

#include "playerdata/player_data_fixture.h"
#include "playerdata/save/save_codec.h"
#include "playerdata/save/save_state_diff.h"
#include "playerdata/user_data_system.h"
#include "user_data_bfbs_generated.h"
#include "user_data_generated.h"

namespace player_data_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr int kItem = static_cast<int>(Config::RewardType::Item);

// Fills a store the way a long game would: both modes on their stages, every collection used.
void PlayALongGame(UserDataSystem& store, engine::DateTime now) {
  UserDataMain& main = *store.mainData;
  // Thirty digits, far past a 64-bit integer (about 1.8e19), so the round trip fails if the money
  // is ever narrowed. The file holds it as text.
  main.Money().Set(*engine::BigInteger::Parse("123456789012345678901234567890"));
  StageData& stage = main.GetStageData();
  stage.Init(4, 14, 3, 2, 1);
  // The third argument is the level: 57 for machine 1 and 12 for machine 2, which later tests read
  // and raise. Machine 3 has a slot count of 0, the closed form the load gives to machines it
  // adds.
  stage.SlotState.Add(1, std::make_shared<SlotData>(1, 3, 57, 2.5f, 2));
  stage.SlotState.Add(2, std::make_shared<SlotData>(2, 1, 12, 4.0f, 1));
  stage.SlotState.Add(3, std::make_shared<SlotData>(3, 0, 1, 6.0f, 1));
  stage.StaffDatas.Add(1, std::make_shared<StaffData>(1, 4, 1.5f));
  stage.StaffDatas.Add(2, std::make_shared<StaffData>(2, 3, 1.25f));
  main.SetLastLoginTime(now.AddSeconds(-3600));
  main.UpdatedData().Add(1);
  main.UpdatedData().Add(3);
  main.GetMainFoodData().SelectFoodProperty.Set(2);
  main.GetMainFoodData().ResetTime = now.AddSeconds(-60);

  UserDataEvent& event = *store.eventData;
  // Negative on purpose: money may go below zero, and -5 tells the event's money from the main
  // money in the HUD checks.
  event.Money().Set(engine::BigInteger(-5));
  StageData& eventStage = event.GetStageData();
  eventStage.Init(1001, 4, 1, 1, 0);
  // Added as 2, then 1. SlotState iterates in insertion order, so a load that sorted by key would
  // show in the byte comparisons.
  eventStage.SlotState.Add(2, std::make_shared<SlotData>(2, 1, 3, 8.0f, 1));
  eventStage.SlotState.Add(1, std::make_shared<SlotData>(1, 2, 9, 7.0f, 3));
  eventStage.StaffDatas.Add(1, std::make_shared<StaffData>(1, 2, 1.0f));
  event.SetLastLoginTime(now.AddSeconds(-7200));
  event.UpdatedData().Add(2);
  // Has to come before the next four lines: SetEventIdx clears the premium pass, the mission order
  // and the staff list, and would wipe them if called after.
  store.userEventData.SetEventIdx(3, 2, now, 120);
  store.userEventData.PremiumPassProperty.Set(true);
  store.userEventData.MissionOrderProperty.Set(6);
  // A default DateTime means the staff member has no end. The second one ends 600 s after now, so
  // both survive a load made at the same time.
  store.userEventData.EventStaffs.emplace_back(1, engine::DateTime());
  store.userEventData.EventStaffs.emplace_back(2, now.AddSeconds(600));

  store.Cash.Set(98765);
  store.BuyInappIds = {"plumet_package_12_noads", "gem_pack_3"};
  store.Tutorial = {"1", "2", "3", "5"};
  store.BoostEndTime = now.AddSeconds(1800);
  // Ability 2 at level 7 lands at position 0 and ability 5 at level 1 at position 1. The
  // round-trip test addresses them by position, not by index.
  for (const auto& [idx, level] : {std::pair{2, 7}, std::pair{5, 1}}) {
    auto ability = std::make_shared<AbilityData>();
    ability->Idx = idx;
    ability->Level = level;
    ability->Create();
    store.AbilityData.Add(ability);
  }
  store.Language = Config::Language::ja;
  store.Bgm = false;
  store.Effect = true;
  store.SlowGraphic = true;
  store.Vib = false;
  store.AddRecordCount(Config::RecordCountKeys::OpenSuitCase, 9, 101);
  store.AddRecordCount(Config::RecordCountKeys::EventJoinCnt, 2);
  store.SetRecordValue(Config::RecordKeys::SeasonalMissionClear, 6, 1);
  for (const auto& [costume, grade] :
       {std::pair{1001, 3}, std::pair{2001, 11}, std::pair{3001, 7}}) {
    // Passed in with id 0; AddCostume hands out the smallest free ids, here 1, 2 and 3. Level is
    // grade plus one, so a load that mixed the two up would be noticed.
    store.AddCostume(std::make_shared<CostumeData>(0, costume, grade, grade + 1));
  }
  // These are the ids given in the loop: 2 is costume 2001 and 1 is costume 1001. They are
  // different parts, so both stay worn, and the worn list reads 2, 1 because it follows the order
  // of equipping.
  store.EquipCostume(2);
  store.EquipCostume(1);
  // The first positive reward for an item creates its stack, so this leaves two stacks with 5 and
  // 1. The final false keeps the HUD copies as they are.
  store.SetReward(kItem, 1, 5, false);
  store.SetReward(kItem, 2, 1, false);
  store.ShopData.AdCreateTime = now.AddSeconds(-100);
  store.ShopData.LastPurchasePackage.Set(8);
  store.ShopData.PurchasePackages.Add(7);
  store.ShopData.PurchasePackages.Add(8);
  store.ShopData.DailyBuyTime.Set(now.AddSeconds(-86400));
  store.ShopData.LoginShowPopupTime = now.AddSeconds(-500);
  store.ShopData.LoginShowPopupLastIdx = 3;
  // Token 2 goes in before token 1, again so that order has to be kept and not rebuilt from the
  // index.
  store.BoostTokenData.Add(std::make_shared<BoostTokenData>(2, now.AddSeconds(3600).Ticks()));
  store.BoostTokenData.Add(std::make_shared<BoostTokenData>(1, now.AddSeconds(60).Ticks()));
  store.PiggyCash = 40;
  store.HelperData.InviteHelperProperty.Set(5);
  store.HelperData.ResetTime = now.AddSeconds(-30);
  HelperInfoData helper;
  helper.Index = 5;
  helper.EquipCostumes.push_back(std::make_shared<CostumeData>(0, 1002, 2, 3));
  store.HelperData.InviteList.push_back(helper);
  // A helper without costumes next to one with a costume: the empty list has to come back empty
  // and must not take over its neighbour's.
  store.HelperData.InviteList.push_back(HelperInfoData{6, {}});
  store.LastHelpedTime = now.AddSeconds(-4000);
  // Event 3 is open at the tests' usual time, so this value makes the next load resume in the
  // event instead of the main mode.
  store.LastMode = GameType::Event;
}

class UserDataSaveTest : public PlayerDataTest {};

// The store writes from its records directly; the file must be the one its captured state
// gives, byte for byte, whatever it holds.
TEST_F(UserDataSaveTest, TheStoreWritesTheBytesOfItsCapturedState) {
  // The two states compared are opposite ends: a new player, where many fields equal their
  // defaults and are left out, and a long game with its collections filled.
  auto store = LoadedStore();
  ASSERT_TRUE(store->SaveFile());
  EXPECT_EQ(store->flatBufferBytes(), save_codec::Encode(store->CaptureState())) << "a new player";
  PlayALongGame(*store, now_);
  // PlayALongGame does not touch GrantedPurchases, so it is filled here to bring it into the
  // comparison.
  store->GrantedPurchases = {"gem_pack_3"};
  ASSERT_TRUE(store->SaveFile());
  EXPECT_EQ(store->flatBufferBytes(), save_codec::Encode(store->CaptureState())) << "a long game";
  // A second save builds in the room of the first and gives the same file.
  const std::vector<std::uint8_t> first = store->flatBufferBytes();
  ASSERT_TRUE(store->SaveFile());
  EXPECT_EQ(store->flatBufferBytes(), first);
}

TEST_F(UserDataSaveTest, LateGameStateComesBackFieldForField) {
  auto store = LoadedStore();
  PlayALongGame(*store, now_);
  ASSERT_TRUE(store->SaveFile());
  // Taken from the live store, not decoded from the file, so a value lost while writing shows up
  // as a difference after the reload.
  const SaveState written = store->CaptureState();

  auto again = LoadedStore();
  // An empty diff means equal states. The second load runs at the same now_, so nothing has ended
  // in between and been dropped.
  EXPECT_THAT(SaveStateDiff::Of(again->CaptureState(), written), IsEmpty());
  EXPECT_EQ(again->CurMode, again->eventData.get());
  EXPECT_EQ(again->GetDataState(), DataState::Event);
  // The load also fills the HUD copies, from the mode it resumes: -5 is the event's money, not the
  // thirty-digit main money.
  EXPECT_EQ(again->HUDMoney.Value(), engine::BigInteger(-5));
  EXPECT_EQ(again->HUDCash.Value(), 98765);
  EXPECT_EQ(again->Language, Config::Language::ja);
  // Mirrors carry the loaded values, and setting them still reaches the file.
  EXPECT_EQ((*again->mainData->GetStageData().SlotState.Find(1))->LevelProperty.Value(), 57);
  EXPECT_EQ(again->mainData->GetMainFoodData().SelectFoodProperty.Value(), 2);
  EXPECT_EQ(again->HelperData.InviteHelperProperty.Value(), 5);
  EXPECT_EQ(again->AbilityData[0]->LevelProperty.Value(), 7);

  // Play on, save, and compare again.
  now_ = now_.AddSeconds(90);
  (*again->mainData->GetStageData().SlotState.Find(2))->IncreaseLevel(13);
  // Position 1 is ability 5, so its level goes from 1 to 2. Only the mirror is set; the check on
  // advanced below proves that the stored field followed.
  again->AbilityData[1]->LevelProperty.Set(2);
  again->HelperData.InviteHelperProperty.Set(-1);
  // A negative amount is a payment: 98765 - 765 = 98000.
  again->SetReward(static_cast<int>(Config::RewardType::Currency),
                   static_cast<int>(Config::CurrencyID::Cash), -765, false);
  ASSERT_TRUE(again->SaveFile());
  const SaveState advanced = again->CaptureState();
  EXPECT_EQ(advanced.cash, 98000);
  // Index 1 is the second slot added, machine 2. IncreaseLevel takes the level to reach and not a
  // step: called with 13 at level 12 it gives 13, not 25.
  EXPECT_EQ(advanced.main.slotdatas[1].level, 13);
  EXPECT_EQ(advanced.abilitydatas[1].level, 2);
  EXPECT_EQ(advanced.invitedata->idx, -1);
  // The clock is now 90 s further on, still short of the 600 s at which the second rapid staff
  // member would be dropped by the load, so an empty diff can be expected.
  auto third = LoadedStore();
  EXPECT_THAT(SaveStateDiff::Of(third->CaptureState(), advanced), IsEmpty());
}

// Works on the bytes on disk, so the output may depend on nothing but the state: a time of saving
// in the file, or an order that changes between saves, would break it.
TEST_F(UserDataSaveTest, SavingTwiceWithoutAChangeGivesTheSameBytes) {
  auto store = LoadedStore();
  PlayALongGame(*store, now_);
  ASSERT_TRUE(store->SaveFile());
  const Bytes first = ReadBytes(SavePath());
  ASSERT_TRUE(store->SaveFile());
  EXPECT_EQ(ReadBytes(SavePath()), first);
  // And a loaded store writes the same file again.
  auto again = LoadedStore();
  // Shows that loading this state neither altered nor reordered anything that is stored. Repairs
  // in the load must therefore leave a complete state alone.
  ASSERT_TRUE(again->SaveFile());
  EXPECT_EQ(ReadBytes(SavePath()), first);
}

// Names the fields physically present in a table, found through the binary schema. An accessor
// cannot tell this, because it returns the schema default for an absent field. typeName must be
// the full name of a table in that schema, namespace included, and must be the type of the table
// passed in.
std::set<std::string> StoredFields(const flatbuffers::Table& table, const char* typeName) {
  const auto& schema = *reflection::GetSchema(Varnholt::Data::UserDataBinarySchema::data());
  std::set<std::string> names;
  for (const auto* field : *schema.objects()->LookupByKey(typeName)->fields()) {
    // The offset is 0 when the table's vtable has no entry for the field, which is how FlatBuffers
    // leaves out a scalar that equals its default.
    if (table.GetOptionalFieldOffset(field->offset()) != 0) {
      names.insert(field->name()->str());
    }
  }
  return names;
}

// Pins down exactly which fields a new player's file contains. The sets are compared whole, so a
// change that starts writing another field, or changes a starting value to or from its schema
// default, has to be reflected in these lists. The order of the names does not matter.
TEST_F(UserDataSaveTest, NewPlayerFileHoldsTheAlwaysWrittenFieldsAndTheNonDefaultStarts) {
  auto store = LoadedStore();
  ASSERT_TRUE(store->SaveFile());
  const Bytes bytes = ReadBytes(SavePath());
  // Reads in place: user, root and the nested tables point into bytes, which has to outlive them.
  const auto* user = Varnholt::Data::GetUserData(bytes.data());
  // Generated table classes inherit flatbuffers::Table privately, so the generic view needed by
  // StoredFields takes a reinterpret_cast.
  const auto& root = *reinterpret_cast<const flatbuffers::Table*>(user);
  // Stage 1 with one guest and one car differs from the schema's zeros; the rest is defaults.
  EXPECT_EQ(StoredFields(root, "Varnholt.Data.UserData"),
            (std::set<std::string>{"money", "stageidx", "guestcount", "carcount", "buyinappids",
                                   "tutorial", "optiondata", "updatedata", "equipcostumes",
                                   "mainfooddata", "shopdatas", "eventdata", "invitedata"}));
  EXPECT_EQ(user->stageidx(), 1);
  EXPECT_EQ(user->money()->str(), "0");
  // Music and sound on are stored, vibration on is the schema default and left out.
  EXPECT_EQ(StoredFields(*reinterpret_cast<const flatbuffers::Table*>(user->optiondata()),
                         "Varnholt.Data.OptionData"),
            (std::set<std::string>{"language", "bgm", "effect"}));
  EXPECT_EQ(user->optiondata()->language()->str(), "ko");
  // No dish and no helper are -1, unlike the schema's 0: stored.
  EXPECT_EQ(user->mainfooddata()->foodslotidx(), -1);
  EXPECT_EQ(user->invitedata()->idx(), -1);
  EXPECT_EQ(StoredFields(*reinterpret_cast<const flatbuffers::Table*>(user->shopdatas()),
                         "Varnholt.Data.ShopData"),
            std::set<std::string>{"purchasedpackages"});
  // The event stage not entered yet has the staff a stage starts with, so no load repairs it.
  EXPECT_EQ(StoredFields(*reinterpret_cast<const flatbuffers::Table*>(user->eventdata()),
                         "Varnholt.Data.EventData"),
            (std::set<std::string>{"money", "stageidx", "guestcount", "carcount", "updatedata",
                                   "mainfooddata", "staffdatas"}));

  // The file has no slotdatas, so both machines counted below were added by the load. Bgm is true
  // because it was stored, Vib because its absence reads as the schema's true.
  auto again = LoadedStore();
  EXPECT_EQ(again->mainData->GetStageData().SlotState.Count(), 2u);  // stage 1's machines
  EXPECT_TRUE(again->Bgm);
  EXPECT_TRUE(again->Vib);
  EXPECT_EQ(again->mainData->GetMainFoodData().SelectFood, -1);
}

TEST_F(UserDataSaveTest, AbsentFieldsLoadAsTheSchemaDefaults) {
  // A file written by another program that stored only what it must.
  flatbuffers::FlatBufferBuilder b;
  const auto costume = Varnholt::Data::CreateCostumeData(b, 1001, 0, 0, 1);
  const auto costumes = b.CreateVector(std::vector{costume});
  // A table that is present but has no fields: its food slot reads as the schema's 0. The event
  // below gets no such table at all, and there the record's own starting value of -1 stays.
  const auto food = Varnholt::Data::CreateMainFoodData(b);
  const auto invite = Varnholt::Data::CreateInviteData(b);
  const auto options = Varnholt::Data::CreateOptionDataDirect(b, "en");
  const auto event = Varnholt::Data::CreateEventDataDirect(b, 0, false, 0, "0", 1001);
  const auto money = b.CreateString("0");
  // The strings, the vector and the child tables are all finished before this point, since
  // FlatBuffers cannot build them while another table is open.
  Varnholt::Data::UserDataBuilder u(b);
  u.add_money(money);
  u.add_stageidx(1);  // a stage is required: the game cannot run without its row
  u.add_optiondata(options);
  u.add_costumedatas(costumes);
  u.add_mainfooddata(food);
  u.add_invitedata(invite);
  u.add_eventdata(event);
  b.Finish(u.Finish());
  WriteBytes(SavePath(), Bytes(b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize()));

  auto store = LoadedStore();
  // Schema defaults are not a new player's settings: music and sound are off when absent, although
  // a new player starts with both on.
  EXPECT_FALSE(store->Bgm);
  EXPECT_FALSE(store->Effect);
  EXPECT_TRUE(store->Vib);
  EXPECT_EQ(store->mainData->GetMainFoodData().SelectFood, 0);
  EXPECT_EQ(store->eventData->GetMainFoodData().SelectFood, -1);  // its table was absent
  EXPECT_EQ(store->HelperData.InviteHelperProperty.Value(), 0);
  ASSERT_EQ(store->CostumeData.Count(), 1u);
  // The schema's 0 is no grade or level a costume can have: the load brings it to 1.
  EXPECT_EQ(store->CostumeData[0]->CostumeGrade, 1);
  EXPECT_EQ(store->CostumeData[0]->CostumeLevel, 1);
  const StageData& stage = store->mainData->GetStageData();
  EXPECT_EQ(stage.StageIdx, 1);
  EXPECT_EQ(stage.GuestCount, 0);
  EXPECT_EQ(stage.CarCount, 0);
  EXPECT_EQ(stage.SlotState.Count(), 2u);  // stage 1's machines, closed
  // No lastmode was stored. It reads as 0, the main mode, even though the file carries an event
  // record.
  EXPECT_EQ(store->CurMode, store->mainData.get());
}

TEST_F(UserDataSaveTest, GoldenFileFromAnIndependentBuilderLoads) {
  // Other tests decode these same bytes, change one part and encode them again, so a change to the
  // golden data reaches well beyond this test.
  WriteBytes(SavePath(), GoldenBytes());
  auto store = LoadedStore();
  // Stage 4 has machines 1 to 3: machine 9 is dropped, machine 3 is added closed.
  const StageData& stage = store->mainData->GetStageData();
  ASSERT_EQ(stage.SlotState.Count(), 3u);
  std::vector<int> order;
  for (const auto& [key, slot] : stage.SlotState) {
    order.push_back(key);
  }
  EXPECT_THAT(order, ElementsAre(1, 2, 3));
  // A machine added by the load starts with no open slot, level 1 and buff 1. Its production time
  // depends on the machine: 6.0 here, 3.0 for machine 1 of stage 1 in the repair test below.
  const SlotData& added = **stage.SlotState.Find(3);
  EXPECT_EQ(added.SlotCount, 0);
  EXPECT_EQ(added.Level, 1);
  EXPECT_EQ(added.ValueBuff, 1);
  EXPECT_EQ(added.ProductionTime, 6.0f);
  EXPECT_EQ((*stage.SlotState.Find(1))->Level, 57);
  // Two costumes share id 2: the first is kept.
  ASSERT_EQ(store->CostumeData.Count(), 2u);
  EXPECT_EQ(store->CostumeData[1]->CostumeIdx, 2002);
  EXPECT_EQ(store->Language, Config::Language::ptbr);
  // The empty text in the middle has to keep its place and not be skipped as if it were absent.
  EXPECT_THAT(Items(store->GameNotifications), ElementsAre("n1", "", "n3"));
  EXPECT_EQ(store->mainData->Money().Value(), *engine::BigInteger::Parse("98765432109876543210"));
  // Event 3 is open now: the game resumes in the event, showing the event's money.
  EXPECT_EQ(store->LastMode, GameType::Event);
  EXPECT_EQ(store->CurMode, store->eventData.get());
  EXPECT_EQ(store->HUDMoney.Value(), engine::BigInteger(-5));
  // The rapid cat that has no end stays; the one whose end passed is gone.
  ASSERT_EQ(store->userEventData.EventStaffs.size(), 1u);
  EXPECT_EQ(store->userEventData.EventStaffs[0].Idx, 1);
  // Event stage 1001 keeps its machine 1 and gets machine 2.
  EXPECT_EQ(store->eventData->GetStageData().SlotState.Count(), 2u);
  // Tutorial 3 is done: no back-filled keys, the silver stack stays at 5.
  EXPECT_EQ(store->ItemData[0]->ItemCount, 5);
  EXPECT_EQ(store->HelperData.InviteList.size(), 2u);
  EXPECT_EQ(store->HelperData.InviteList[0].EquipCostumes.size(), 1u);
}

TEST_F(UserDataSaveTest, StoredSlotsAreRepairedAgainstTheMachineTable) {
  auto store = LoadedStore();
  StageData& stage = store->mainData->GetStageData();
  stage.Init(1, 1, 1, 0, 0);
  stage.SlotState.Add(2, std::make_shared<SlotData>(2, 1, 8, 1.5f, 2));
  stage.SlotState.Add(7, std::make_shared<SlotData>(7, 1, 8, 1.5f, 2));  // not on stage 1
  // Saving writes the slots as they are, so the file carries machine 7 and lacks machine 1. Both
  // corrections are left to the load that follows.
  ASSERT_TRUE(store->SaveFile());
  auto again = LoadedStore();
  const StageData& loaded = again->mainData->GetStageData();
  std::vector<int> keys;
  for (const auto& [key, slot] : loaded.SlotState) {
    keys.push_back(key);
  }
  EXPECT_THAT(keys, ElementsAre(2, 1));  // the saved slot first, then the missing machine
  const SlotData& missing = **loaded.SlotState.Find(1);
  EXPECT_EQ(missing.SlotCount, 0);
  EXPECT_EQ(missing.ProductionTime, 3.0f);
  EXPECT_EQ((*loaded.SlotState.Find(2))->Level, 8);
}

TEST_F(UserDataSaveTest, RepeatedSlotKeepsTheFirst) {
  SaveState state = save_codec::Decode(GoldenBytes()).state.value();
  // Both entries have key 1, with levels 10 and 20. They are put into the decoded state and
  // encoded, so it is the load that meets the repeat.
  state.main.slotdatas = {{1, 2, 10, 1.0f, 1}, {1, 3, 20, 1.0f, 1}};
  WriteBytes(SavePath(), save_codec::Encode(state));
  auto store = LoadedStore();
  EXPECT_EQ((*store->mainData->GetStageData().SlotState.Find(1))->Level, 10);
}

// The event resumes only if the stored mode is the event and its window is open. The window
// includes its start and excludes its end: one second earlier gives the event, the end itself
// gives the main mode. An event index without a row, or a number that is no mode, falls back to
// the main mode.
TEST_F(UserDataSaveTest, LastModeAndEventWindow) {
  const struct Case {
    const char* name;
    int lastmode;
    int eventIdx;
    engine::DateTime now;
    GameType expected;
  } cases[] = {
      {"event at its start", 1, 3, At(2026, 3, 1), GameType::Event},
      {"event just before its end", 1, 3, At(2026, 3, 20, 11, 59, 59), GameType::Event},
      {"event at its end", 1, 3, At(2026, 3, 20, 12), GameType::Main},
      {"event over", 1, 4, kNow, GameType::Main},
      {"event without a row", 1, 9, kNow, GameType::Main},
      {"event ended (-1)", 1, -1, kNow, GameType::Main},
      {"main", 0, 3, kNow, GameType::Main},
      {"none", 99, 3, kNow, GameType::Main},
      {"not a mode", 7, 3, kNow, GameType::Main},
      {"negative", -1, 3, kNow, GameType::Main},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveState state = save_codec::Decode(GoldenBytes()).state.value();
    state.lastmode = c.lastmode;
    state.eventdata->idx = c.eventIdx;
    WriteBytes(SavePath(), save_codec::Encode(state));
    // Set before the store is loaded, because the mode is decided during the load by this clock.
    now_ = c.now;
    auto store = LoadedStore();
    // The fallback also replaces LastMode itself, so stored values such as 99, 7 or -1 do not stay
    // in the store.
    EXPECT_EQ(store->LastMode, c.expected);
    const bool event = c.expected == GameType::Event;
    // The two pointers have different types, and the conditional needs one common type, hence the
    // casts to the shared interface.
    EXPECT_EQ(store->CurMode, event ? static_cast<IUserDataMode*>(store->eventData.get())
                                    : static_cast<IUserDataMode*>(store->mainData.get()));
    EXPECT_EQ(store->HUDMoney.Value(),
              event ? engine::BigInteger(-5) : store->mainData->Money().Value());
  }
}

// Four ends around the current tick: 0 means no end and stays, one tick later stays, while exactly
// now and one tick earlier are gone. That leaves 1 and 3, in their stored order.
TEST_F(UserDataSaveTest, RapidCatsEndingNowOrEarlierAreDropped) {
  SaveState state = save_codec::Decode(GoldenBytes()).state.value();
  state.eventdata->rapidstaffs = {
      {1, 0}, {2, kNow.Ticks()}, {3, kNow.Ticks() + 1}, {4, kNow.Ticks() - 1}};
  WriteBytes(SavePath(), save_codec::Encode(state));
  auto store = LoadedStore();
  std::vector<int> kept;
  for (const auto& cat : store->userEventData.EventStaffs) {
    kept.push_back(cat.Idx);
  }
  EXPECT_THAT(kept, ElementsAre(1, 3));
}

// A player past stage 3 who has not done tutorial 3 gets the silver keys of the stages already
// cleared, on top of the 5 in the stack. Stage 5 adds 1 + 2 + 3 + 4 = 10 and stage 4 adds 1 + 2 +
// 3 = 6. Stage 3 adds nothing, though two stages are cleared. A finished tutorial 3 or the stored
// mark of an earlier grant also prevents it.
TEST_F(UserDataSaveTest, StageClearKeysAreBackFilledOnceWhileTutorialThreeIsNotDone) {
  const struct Case {
    const char* name;
    int stage;
    std::vector<std::string> tutorial;
    bool filledBefore;
    int silverKeys;
  } cases[] = {
      // Stages 1 to 4 clear with 1 to 4 silver keys.
      {"stage 5", 5, {"1", "2"}, false, 5 + 10},
      {"stage 4", 4, {}, false, 5 + 6},
      {"stage 3", 3, {"1"}, false, 5},
      {"stage 5, tutorial 3 done", 5, {"1", "3"}, false, 5},
      {"stage 5, granted at an earlier start", 5, {}, true, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveState state = save_codec::Decode(GoldenBytes()).state.value();
    state.main.stageidx = c.stage;
    state.tutorial = c.tutorial;
    state.itemdatas = {{1, 5}};
    state.stageclearkeysfilled = c.filledBefore;
    WriteBytes(SavePath(), save_codec::Encode(state));
    // Start, play, save, quit, again and again: the keys come once, not at every start.
    for (int start = 0; start < 4; ++start) {
      SCOPED_TRACE(start);
      auto store = LoadedStore();
      ASSERT_EQ(store->ItemData.Count(), 1u);
      EXPECT_EQ(store->ItemData[0]->ItemCount, c.silverKeys);
      // This save has to carry the mark that the keys were granted. Without it the first case
      // would count 15, 25, 35 and 45 over the four starts.
      ASSERT_TRUE(store->SaveFile());
    }
  }
}

TEST_F(UserDataSaveTest, NoFileMeansAFreshPlayerAndNothingWritten) {
  auto store = LoadedStore();
  EXPECT_EQ(store->CurMode, store->mainData.get());
  EXPECT_EQ(store->GetDataState(), DataState::Main);
  EXPECT_EQ(store->mainData->GetStageData().StageIdx, 1);
  // Unlike a load from a file, a fresh start adds no machines: the same stage 1 has two of them
  // after being saved and loaded.
  EXPECT_TRUE(store->mainData->GetStageData().SlotState.Empty());
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(UserDataSaveTest, BackupWinsIsWrittenAsTheSaveAndThenRemoved) {
  auto backupSource = LoadedStore();
  PlayALongGame(*backupSource, now_);
  ASSERT_TRUE(backupSource->SaveFile());
  const SaveState backupState = backupSource->CaptureState();
  const Bytes backup = ReadBytes(SavePath());
  backupSource.reset();
  // Without this the next store would load the long game just saved, and the save and the backup
  // would not be two different games.
  std::filesystem::remove(SavePath());

  auto older = LoadedStore();
  // Marks the older save: a load that preferred it to the backup would end with 1 instead of
  // 98765.
  older->Cash.Set(1);
  ASSERT_TRUE(older->SaveFile());
  older.reset();
  WriteBytes(BackupPath(), backup);  // as the cloud download leaves it

  auto store = NewStore();
  // NewStore() has not loaded yet, so the pointer can be noted before Load() replaces the mode
  // objects. Callers must not hold on to such pointers across a load that takes a backup.
  UserDataMain* oldMain = store->mainData.get();
  store->Load();
  EXPECT_NE(store->mainData.get(), oldMain);  // new mode objects on this path
  EXPECT_EQ(store->CurMode, store->eventData.get());
  EXPECT_THAT(SaveStateDiff::Of(store->CaptureState(), backupState), IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(BackupPath()));
  // The save on disk now holds the backup's state, which is what allows the backup file to be
  // deleted without losing the game.
  EXPECT_THAT(
      SaveStateDiff::Of(save_codec::Decode(ReadBytes(SavePath())).state.value(), backupState),
      IsEmpty());
}

TEST_F(UserDataSaveTest, BadBackupIsMovedAsideAndTheSaveLoads) {
  auto store = LoadedStore();
  // A value a fresh player would not have, so it proves that the ordinary save was read after the
  // backup was rejected.
  store->Cash.Set(321);
  ASSERT_TRUE(store->SaveFile());
  store.reset();
  const Bytes junk = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  WriteBytes(BackupPath(), junk);

  auto loaded = LoadedStore();
  EXPECT_EQ(loaded->Cash.Value(), 321);
  EXPECT_FALSE(std::filesystem::exists(BackupPath()));
  const auto aside = FilesStartingWith(folder_.Path(), "Master.dat.backup.bad-");
  ASSERT_THAT(aside, SizeIs(1));
  EXPECT_EQ(ReadBytes(aside[0]), junk);
  // The next load does not meet it again.
  auto next = LoadedStore();
  EXPECT_EQ(next->Cash.Value(), 321);
  EXPECT_THAT(FilesStartingWith(folder_.Path(), "Master.dat.backup.bad-"), SizeIs(1));
}

TEST_F(UserDataSaveTest, BadSaveIsMovedAsideAndNeverOverwritten) {
  // The cases are rejected for different reasons. A file of zero length counts as bad, unlike a
  // missing file, and is kept too. The bad language is a well-formed file with a text that is no
  // language. The last one is a single byte over the size limit.
  const struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"truncated",
       [] {
         Bytes b = GoldenBytes();
         b.resize(b.size() / 2);
         return b;
       }()},
      {"garbage", Bytes(64, 0xAB)},
      {"empty", {}},
      {"bad language",
       [] {
         SaveState s = save_codec::Decode(GoldenBytes()).state.value();
         s.optiondata.language = "xx";
         return save_codec::Encode(s);
       }()},
      {"too large", Bytes(save_codec::kMaxSaveBytes + 1, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with an empty folder, otherwise the file set aside by the case before would
    // break the count of one below.
    for (const auto& old : std::filesystem::directory_iterator(folder_.Path())) {
      std::filesystem::remove(old.path());
    }
    WriteBytes(SavePath(), c.bytes);
    auto store = LoadedStore();
    EXPECT_EQ(store->CurMode, store->mainData.get());
    EXPECT_EQ(store->mainData->GetStageData().StageIdx, 1);
    EXPECT_EQ(store->Cash.Value(), 0);
    const auto aside = FilesStartingWith(folder_.Path(), "Master.dat.bad-");
    ASSERT_THAT(aside, SizeIs(1));
    EXPECT_EQ(ReadBytes(aside[0]), c.bytes);
    // The fresh game saves as usual; the bad file stays where it was put.
    store->Save(false);
    // Twenty frames of 1/16 s are 1.25 s, well past the half-second wait of a requested save.
    for (int frame = 0; frame < 20; ++frame) {
      store->Update(kFrame);
    }
    EXPECT_TRUE(save_codec::Decode(ReadBytes(SavePath())));
    EXPECT_EQ(ReadBytes(aside[0]), c.bytes);
  }
}

// Does not say which damaged files must be accepted, since a flipped bit can still leave a
// readable save. It demands that each load ends with a usable store and that the bytes found on
// disk still exist, either in place or set aside.
TEST_F(UserDataSaveTest, DamagedSavesNeverCrashTheLoadAndAreNeverLost) {
  const Bytes golden = GoldenBytes();
  // The fixed seed gives the same damage in every run, so the number in a failure's trace can be
  // reproduced.
  std::mt19937 random(7);
  std::vector<Bytes> damaged;
  // Cuts the file at every length from 0 up to one byte short. In the trace, an n below
  // golden.size() is therefore the length that was kept.
  for (std::size_t length = 0; length < golden.size(); ++length) {
    damaged.emplace_back(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(length));
  }
  for (int round = 0; round < 300; ++round) {
    Bytes flipped = golden;
    for (int i = 0; i < 3; ++i) {
      // Flips one bit of one byte, three times per round. Two flips may hit the same bit and
      // cancel out, so a round can hold less damage than three bits.
      flipped[random() % flipped.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
    }
    damaged.push_back(std::move(flipped));
  }
  for (std::size_t n = 0; n < damaged.size(); ++n) {
    SCOPED_TRACE(n);
    std::filesystem::remove_all(folder_.Path());
    std::filesystem::create_directories(folder_.Path());
    WriteBytes(SavePath(), damaged[n]);
    auto store = LoadedStore();
    ASSERT_NE(store->CurMode, nullptr);
    if (std::filesystem::exists(SavePath())) {
      // Accepted: the file is untouched until the game saves.
      EXPECT_EQ(ReadBytes(SavePath()), damaged[n]);
    } else {
      const auto aside = FilesStartingWith(folder_.Path(), "Master.dat.bad-");
      ASSERT_THAT(aside, SizeIs(1));
      EXPECT_EQ(ReadBytes(aside[0]), damaged[n]);
    }
    // Whichever way the load went, the store has to be able to save afterwards.
    EXPECT_TRUE(store->SaveFile());
  }
}

// A store that has not loaded holds only starting values, and writing them would replace the
// player's progress. SaveFile() refuses until Load() has run and still reports unsaved changes, so
// the refusal is not mistaken for a save.
TEST_F(UserDataSaveTest, NothingIsWrittenBeforeTheSaveWasRead) {
  auto original = LoadedStore();
  original->Cash.Set(55);
  ASSERT_TRUE(original->SaveFile());
  const Bytes kept = ReadBytes(SavePath());
  auto store = NewStore();
  EXPECT_FALSE(store->SaveFile());
  EXPECT_TRUE(store->HasUnsavedChanges());
  EXPECT_EQ(ReadBytes(SavePath()), kept);
  store->Load();
  EXPECT_EQ(store->Cash.Value(), 55);
}

TEST_F(UserDataSaveTest, FailedWriteIsNotTakenAsSavedAndIsRetried) {
  auto store = LoadedStore();
  store->Cash.Set(11);
  ASSERT_TRUE(store->SaveFile());
  // The folder disappears (an unmounted card, a full disk behaves the same for the game).
  const std::filesystem::path gone = folder_.Path() / "gone";
  // The folder is not created here, and saving does not create it either, which is what makes the
  // write fail.
  store->SetDataFolder(gone);
  store->Cash.Set(12);
  EXPECT_FALSE(store->SaveFile());
  EXPECT_TRUE(store->HasUnsavedChanges());
  store->Save(false);
  for (int frame = 0; frame < 20; ++frame) {
    store->Update(kFrame);  // fails again, quietly, and must not throw
  }
  EXPECT_TRUE(store->HasUnsavedChanges());
  std::filesystem::create_directories(gone);
  store->Save(false);
  for (int frame = 0; frame < 20; ++frame) {
    store->Update(kFrame);
  }
  EXPECT_FALSE(store->HasUnsavedChanges());
  // Read from the new folder: the value set while writes were failing was kept and arrives once
  // the folder exists.
  EXPECT_EQ(save_codec::Decode(ReadBytes(gone / "Master.dat")).state->cash, 12);
  // The old file was never touched by the failed attempts.
  EXPECT_EQ(save_codec::Decode(ReadBytes(SavePath())).state->cash, 11);
}

TEST_F(UserDataSaveTest, TheDebouncedSaveIsWrittenWithinItsWaitOfTheFirstRequest) {
  struct Case {
    const char* what;
    double runSpeed;
    float frame;        // frame time, seconds
    int framesAllowed;  // the write must be on disk by then
  };
  const Case cases[] = {
      // A busy floor pays every few frames, far more often than the half-second wait.
      {"play in the window", 1.0, kFrame, 40},
      // 0.5 real seconds at 1000 game seconds per real second, in 1/60 s steps.
      {"a headless run at --speed 1000", 1000.0, 1.0f / 60.0f, 30010},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UserDataSystem::SetRunSpeed(c.runSpeed);
    auto store = LoadedStore();
    store->Cash.Set(1);
    // Puts a readable file with cash 1 on disk, so the decode after each frame has something to
    // read and the change to 2 marks the delayed write.
    ASSERT_TRUE(store->SaveFile());
    store->Cash.Set(2);
    int written = -1;
    for (int frame = 0; frame < c.framesAllowed + 10 && written < 0; ++frame) {
      // A request every third frame. At 1/16 s a frame they come 0.1875 s apart, so a wait that
      // restarted with each request would never reach half a second.
      if (frame % 3 == 0) {
        store->Save(false);
      }
      store->Update(c.frame);
      if (save_codec::Decode(ReadBytes(SavePath())).state->cash == 2) {
        written = frame;
      }
    }
    EXPECT_GE(written, 0) << "requests kept coming, and the save never came";
    EXPECT_LE(written, c.framesAllowed);
    // Half a game second is only 30 frames at 1/60 s. At speed 1000 the wait is 500 game seconds,
    // about 30000 frames, so a write before frame 15005 would mean the speed was ignored.
    if (c.runSpeed > 1.0) {
      EXPECT_GT(written, c.framesAllowed / 2) << "a fast run does not write every half game second";
    }
  }
  // The run speed is static and outlives the store, so it is put back to 1.0 for the tests that
  // run after this one in the same process.
  UserDataSystem::SetRunSpeed(1.0);
  EXPECT_EQ(UserDataSystem::RunSpeed(), 1.0);
  UserDataSystem::SetRunSpeed(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(UserDataSystem::RunSpeed(), 1.0) << "nonsense waits the plain half second";
}

// Without a backup, a second Load() fills the existing objects, so pointers and subscriptions held
// by others stay good. The backup path differs: it brings new mode objects.
TEST_F(UserDataSaveTest, LoadingAgainUpdatesTheSameObjectsInPlace) {
  auto store = LoadedStore();
  PlayALongGame(*store, now_);
  ASSERT_TRUE(store->SaveFile());
  // Differs from the saved event mode, as Cash differs from the saved 98765, so both have to come
  // back from the file.
  store->LastMode = GameType::Main;
  store->Cash.Set(1);
  std::vector<int> seen;
  auto watch = store->Cash.Subscribe([&seen](int value) { seen.push_back(value); });
  UserDataMain* main = store->mainData.get();
  store->InitDataState();
  store->Load();
  EXPECT_EQ(store->mainData.get(), main);
  // The 1 is reported at once on subscribing and 98765 by the load. Nothing comes between them:
  // InitDataState() and Load() must not pass through a reset to 0 that a watcher would see.
  EXPECT_THAT(seen, ElementsAre(1, 98765));
  EXPECT_EQ(store->CurMode, store->eventData.get());
}

}  // namespace
}  // namespace player_data_test
