// What the load does with saves that need repair, that it must refuse, and with files it cannot
// read at all; and the last good copy beside the save.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log_capture.h"
#include "playerdata/player_data_fixture.h"
#include "playerdata/save/save_codec.h"
#include "playerdata/save/without_file_override.h"
#include "playerdata/user_data_system.h"

namespace player_data_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Saved staff records and the keys of StaffDatas hold the type as an int, so the enumerators are
// converted once here.
constexpr int kCashier = static_cast<int>(Config::StaffType::Cashier);
constexpr int kChef = static_cast<int>(Config::StaffType::Chef);

// The tests share one pattern: put files into folder_, call LoadedStore, then look at the store
// and at what is on disk. The files have to be in place before LoadedStore, because that is where
// they are read.
class UserDataLoadTest : public PlayerDataTest {
 protected:
  // A good save of a player on the given stage, as the game writes it.
  SaveState StateOnStage(int stage) {
    // Everything not set here comes from the golden save, including the eventdata that several
    // tests reach into without checking. The slots are emptied, so a test that needs machines
    // lists its own.
    SaveState state = save_codec::Decode(GoldenBytes()).state.value();
    state.main.stageidx = stage;
    state.main.slotdatas.clear();
    return state;
  }
  void WriteState(const std::filesystem::path& path, const SaveState& state) {
    WriteBytes(path, save_codec::Encode(state));
  }
  std::filesystem::path LastGoodPath() const { return folder_.Path() / "Master.dat.lastgood"; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
      names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no fixed order; sorting lets two listings be compared with ==.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Flattens the staff to (type, count) pairs in the container's own order, which the expectations
  // rely on: the "chefs only" case wants the added cashier before the chefs. Speed is left out and
  // checked separately.
  static std::vector<std::pair<int, int>> Staff(const StageData& stage) {
    std::vector<std::pair<int, int>> out;
    for (const auto& [type, staff] : stage.StaffDatas) {
      out.emplace_back(type, staff->StaffCount);
    }
    return out;
  }
};

// A missing type is added with one cat and the types present keep their counts: three saved chefs
// without a cashier become one cashier and three chefs.
TEST_F(UserDataLoadTest, AStageWithoutItsStaffGetsTheStaffANewStageStartsWith) {
  const struct Case {
    const char* name;
    int stage;  // 1 is a diner (cashiers only), 4 a restaurant
    std::vector<SaveState::Staff> saved;
    std::vector<std::pair<int, int>> expected;
    // Part of the expected log line; nullptr marks the case where nothing is to be repaired.
    const char* logged;
  } cases[] = {
      {"diner, no staff", 1, {}, {{kCashier, 1}}, "main stage 1 had no cashier"},
      {"restaurant, no staff", 4, {}, {{kCashier, 1}, {kChef, 1}}, "no cashier and no chef"},
      {"restaurant, chefs only", 4, {{kChef, 3, 2.0f}}, {{kCashier, 1}, {kChef, 3}}, "no cashier"},
      {"restaurant, cashiers only",
       4,
       {{kCashier, 2, 1.0f}},
       {{kCashier, 2}, {kChef, 1}},
       "had no chef"},
      {"diner with its cashiers", 1, {{kCashier, 4, 1.0f}}, {{kCashier, 4}}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveState state = StateOnStage(c.stage);
    state.main.staffdatas = c.saved;
    WriteState(SavePath(), state);
    // The level has to be raised before the load, or the info line about the repair would not
    // reach the capture. It goes back to off straight after, so the frames below log nothing.
    engine::SetLogLevel(spdlog::level::info);
    engine::testing::LogCapture log;
    auto store = LoadedStore();
    engine::SetLogLevel(spdlog::level::off);
    const StageData& stage = store->mainData->GetStageData();
    EXPECT_EQ(Staff(stage), c.expected);
    if (c.logged != nullptr) {
      EXPECT_TRUE(log.Contains(c.logged));
      // The new cat walks at the set-up's speed; the saved ones keep theirs.
      const auto& cashier = **stage.StaffDatas.Find(kCashier);
      // These are the cases where the cashier is the added one. With cashiers saved at speed 1.0
      // the check is skipped, as they keep that speed. The empty() test comes first because
      // saved[0] needs an element.
      if (c.saved.empty() || c.saved[0].type != kCashier) {
        EXPECT_EQ(cashier.StaffSpeed, 1.5f);
      }
      // The repair is saved, so the next start has nothing to repair.
      for (int frame = 0; frame < 20; ++frame) {
        store->Update(kFrame);
      }
      // No save was asked for: the repair alone must make Update write the file within the twenty
      // frames.
      EXPECT_EQ(save_codec::Decode(ReadBytes(SavePath())).state->main.staffdatas.size(),
                c.expected.size());
    } else {
      EXPECT_FALSE(log.Contains("had no"));
    }
  }
}

TEST_F(UserDataLoadTest, TheEventStageIsRepairedToo) {
  SaveState state = StateOnStage(4);
  // The main stage has both of its types, which leaves the event stage as the one lacking staff.
  state.main.staffdatas = {{kCashier, 1, 1.0f}, {kChef, 1, 1.0f}};
  state.eventdata->mode.staffdatas.clear();
  WriteState(SavePath(), state);
  auto store = LoadedStore();
  EXPECT_THAT(Staff(store->eventData->GetStageData()), ElementsAre(std::pair{kCashier, 1}));
}

// Each of these is refused like any other damaged save: moved aside, never written back.
TEST_F(UserDataLoadTest, SavesTheGameCouldNotUseAreRefused) {
  const struct Case {
    const char* name;
    // Each damage is done to a new copy of a good stage 4 save, so it is the sole reason for the
    // refusal. Lambdas without captures convert to this plain function pointer.
    void (*damage)(SaveState&);
  } cases[] = {
      {"stage 0", [](SaveState& s) { s.main.stageidx = 0; }},
      {"stage 255", [](SaveState& s) { s.main.stageidx = 255; }},
      {"negative stage", [](SaveState& s) { s.main.stageidx = -3; }},
      {"event stage without row", [](SaveState& s) { s.eventdata->mode.stageidx = 77; }},
      {"unknown staff type",
       [](SaveState& s) {
         s.main.staffdatas.push_back({9, 1, 1.0f});
       }},
      {"tutorial not UTF-8", [](SaveState& s) { s.tutorial.push_back("\xff\xfe"); }},
      {"product id cut mid-letter", [](SaveState& s) { s.buyinappids = {"gem\xc3"}; }},
      {"record key overlong",
       [](SaveState& s) {
         // 0xC0 0xAF spells "/" in two bytes where one is enough, which UTF-8 forbids.
         s.recordcount.push_back({"a\xc0\xaf", 1});
       }},
      {"record value surrogate",
       [](SaveState& s) {
         // These three bytes would encode U+D800, half of a UTF-16 pair and not a character by
         // itself.
         s.recordvalue.push_back({"\xed\xa0\x80", 1});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Files set aside in the case before would otherwise be counted by SizeIs(1) below.
    std::filesystem::remove_all(folder_.Path());
    std::filesystem::create_directories(folder_.Path());
    SaveState state = StateOnStage(4);
    c.damage(state);
    const Bytes bytes = save_codec::Encode(state);
    WriteBytes(SavePath(), bytes);
    auto store = LoadedStore();
    // The file says stage 4, so stage 1 shows that none of it was taken over. There is no last
    // good copy here to fall back on.
    EXPECT_EQ(store->mainData->GetStageData().StageIdx, 1) << "a fresh start";
    const auto aside = FilesStartingWith(folder_.Path(), "Master.dat.bad-");
    ASSERT_THAT(aside, SizeIs(1));
    EXPECT_EQ(ReadBytes(aside[0]), bytes);
    // Refusing a save must not block later ones: the fresh state can be written, and what is
    // written decodes.
    ASSERT_TRUE(store->SaveFile());
    EXPECT_TRUE(save_codec::Decode(ReadBytes(SavePath())));
  }
}

// The counterpart to the refused texts: letters of two bytes (ü), three bytes (Korean, Japanese)
// and four bytes (the cat) must all pass the same UTF-8 check.
TEST_F(UserDataLoadTest, ValidTextInEveryLanguageIsKept) {
  SaveState state = StateOnStage(4);
  state.tutorial = {"ü", "한국어", "日本語", "🐈"};
  WriteState(SavePath(), state);
  auto store = LoadedStore();
  EXPECT_THAT(store->Tutorial, ElementsAre("ü", "한국어", "日本語", "🐈"));
}

// A file that cannot be read says nothing about the save in it: the load stops, names the file
// and changes nothing on disk.
TEST_F(UserDataLoadTest, AnUnreadableSaveStopsTheLoadAndNothingIsTouched) {
  const struct Case {
    const char* name;
    bool backup;      // else the save itself
    bool permission;  // else a pipe in the file's place
  } cases[] = {
      {"save without read permission", false, true},
      {"save is a pipe", false, false},
      {"backup without read permission", true, true},
      {"backup is a pipe", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder_.Path());
    std::filesystem::create_directories(folder_.Path());
    WriteState(SavePath(), StateOnStage(4));
    // In the backup cases the save itself stays good and readable. The load must still stop and
    // name the backup, not quietly go on with the save.
    const std::filesystem::path target = c.backup ? BackupPath() : SavePath();
    if (c.permission) {
      WriteState(target, StateOnStage(4));
      ::chmod(target.c_str(), 0);
    } else {
      // mkfifo fails if the name is taken, so the save goes first; for a backup that was not
      // there, remove just returns false. Opening a pipe for reading normally waits for a writer,
      // so a load that simply opened it would hang.
      std::filesystem::remove(target);
      ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
    }
    const std::vector<std::string> before = Names();
    // Root ignores permission bits, so this must stand before the load. Being declared before the
    // store, it also outlives it, and the capabilities come back at the end of each pass, after
    // the store is gone.
    WithoutFileOverride noOverride;
    auto store = LoadedStore();
    ASSERT_TRUE(store->LoadError().has_value());
    EXPECT_NE(store->LoadError()->find(target.string()), std::string::npos) << *store->LoadError();
    // Even after a failed load the store has a current mode, so code that uses it does not meet a
    // null pointer.
    ASSERT_NE(store->CurMode, nullptr);
    // Both ways of saving must leave the disk alone, since writing now would put an empty state
    // over a save that may be good.
    EXPECT_FALSE(store->SaveFile());
    store->Save(true);
    // A save set aside, a last good copy or a leftover temporary file would each show up as a
    // changed name.
    EXPECT_EQ(Names(), before);
  }
}

TEST_F(UserDataLoadTest, EachWriteKeepsTheSaveBeforeItAsTheLastGoodCopy) {
  auto store = LoadedStore();
  store->Cash.Set(100);
  ASSERT_TRUE(store->SaveFile());
  EXPECT_FALSE(std::filesystem::exists(LastGoodPath())) << "a new player had no save before";
  store->Cash.Set(200);
  ASSERT_TRUE(store->SaveFile());
  store->Cash.Set(300);
  ASSERT_TRUE(store->SaveFile());
  // The third write found 200 in the save and kept that; 300 is in the save itself. The copy is
  // one write behind.
  EXPECT_EQ(save_codec::Decode(ReadBytes(LastGoodPath())).state->cash, 200);
  store.reset();

  // The next run reads and checks the save, then keeps it when it writes.
  auto next = LoadedStore();
  next->Cash.Set(400);
  ASSERT_TRUE(next->SaveFile());
  // 300 was written by the run before, so the copy does not depend on the same store having
  // written both.
  EXPECT_EQ(save_codec::Decode(ReadBytes(LastGoodPath())).state->cash, 300);
  // Also shows that no temporary file stays behind.
  EXPECT_THAT(Names(), ElementsAre("Master.dat", "Master.dat.lastgood"));
}

// Two writes are needed: the first leaves no copy, the second keeps 100 as the copy while the save
// holds 200. After the damage the player is back at 100, one write behind.
TEST_F(UserDataLoadTest, ADamagedSaveFallsBackToTheLastGoodCopy) {
  auto store = LoadedStore();
  store->Cash.Set(100);
  ASSERT_TRUE(store->SaveFile());
  store->Cash.Set(200);
  ASSERT_TRUE(store->SaveFile());
  store.reset();
  const Bytes damaged(40, 0xAB);
  WriteBytes(SavePath(), damaged);

  engine::SetLogLevel(spdlog::level::info);
  engine::testing::LogCapture log;
  auto loaded = LoadedStore();
  engine::SetLogLevel(spdlog::level::off);
  EXPECT_FALSE(loaded->LoadError());
  EXPECT_EQ(loaded->Cash.Value(), 100);
  EXPECT_TRUE(log.Contains("continuing from the last good save"));
  const auto aside = FilesStartingWith(folder_.Path(), "Master.dat.bad-");
  ASSERT_THAT(aside, SizeIs(1));
  EXPECT_EQ(ReadBytes(aside[0]), damaged);
  // The save is written again from the copy; the copy itself is not replaced by that write.
  for (int frame = 0; frame < 20; ++frame) {
    loaded->Update(kFrame);
  }
  // Nothing called SaveFile: falling back is itself a reason for Update to write the save.
  EXPECT_EQ(save_codec::Decode(ReadBytes(SavePath())).state->cash, 100);
  EXPECT_EQ(save_codec::Decode(ReadBytes(LastGoodPath())).state->cash, 100);
}

// A save that decodes but holds what no play could give (a negative copy count crashed every
// start; a count in the millions filled the memory) is damaged: the last good copy is used.
TEST_F(UserDataLoadTest, ASaveOutOfRangeFallsBackToTheLastGoodCopy) {
  const struct Case {
    const char* name;
    void (*damage)(SaveState&);
  } cases[] = {
      {"negative copies", [](SaveState& s) { s.main.slotdatas[0].openslot = -1; }},
      {"a million guests", [](SaveState& s) { s.main.guestcount = 1'048'576; }},
      {"a million cats", [](SaveState& s) { s.main.staffdatas[0].count = 1'048'576; }},
      {"negative sub desks", [](SaveState& s) { s.main.opendeskcount = -154; }},
      {"event cars", [](SaveState& s) { s.eventdata->mode.carcount = 393'216; }},
      {"a speed that is no number", [](SaveState& s) { s.main.staffdatas[0].speed = NAN; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
      std::filesystem::remove(entry.path());
    }
    // The damages index slotdatas[0] and staffdatas[0], so the good state needs an entry in both
    // lists.
    SaveState good = StateOnStage(4);
    good.main.slotdatas = {{1, 1, 3, 2.0f, 1}};
    good.main.staffdatas = {{kCashier, 2, 1.5f}, {kChef, 1, 1.5f}};
    good.eventdata->mode.stageidx = 1;
    good.eventdata->mode.slotdatas.clear();
    // Cash tells which source was used: 77 is the copy, 88 the damaged save, and a fresh start has
    // 0.
    good.cash = 77;
    SaveState bad = good;
    bad.cash = 88;
    // Done after the copy was taken, so good stays whole.
    c.damage(bad);
    WriteState(LastGoodPath(), good);
    WriteState(SavePath(), bad);
    auto store = LoadedStore();
    EXPECT_FALSE(store->LoadError());
    EXPECT_EQ(store->Cash.Value(), 77) << "the last good copy is the one in use";
    EXPECT_THAT(FilesStartingWith(folder_.Path(), "Master.dat.bad-"), SizeIs(1));
  }
}

// One step past the top is what the game meant: brought back, logged, and saved so.
TEST_F(UserDataLoadTest, AValueOneStepOffIsBroughtBackAndSaved) {
  // Unlike a copy count of -1, which condemns the file, a level of 0 is close enough to be
  // corrected while the rest of the save is kept.
  SaveState state = StateOnStage(4);
  state.main.slotdatas = {{1, 1, 0, 2.0f, 1}};  // level 0: levels start at 1
  state.eventdata->mode.stageidx = 1;
  state.eventdata->mode.slotdatas.clear();
  WriteState(SavePath(), state);
  engine::SetLogLevel(spdlog::level::info);
  engine::testing::LogCapture log;
  auto store = LoadedStore();
  engine::SetLogLevel(spdlog::level::off);
  EXPECT_TRUE(log.Contains("userdata.slotdatas[0].level: 0 brought to 1"));
  EXPECT_EQ((*store->mainData->GetStageData().SlotState.Find(1))->Level, 1);
  // A corrected save counts as good and is not moved aside.
  EXPECT_THAT(FilesStartingWith(folder_.Path(), "Master.dat.bad-"), IsEmpty());
  for (int frame = 0; frame < 20; ++frame) {
    store->Update(kFrame);
  }
  EXPECT_EQ(save_codec::Decode(ReadBytes(SavePath())).state->main.slotdatas[0].level, 1);
}

// The two files are damaged differently: the save does not decode at all, while the copy decodes
// but names stage 999. The copy thus has to pass the same checks as a save before it is used.
TEST_F(UserDataLoadTest, OnlyWithBothDamagedDoesTheGameStartFreshKeepingBoth) {
  const Bytes damagedSave(40, 0xAB);
  SaveState badStage = StateOnStage(4);
  badStage.main.stageidx = 999;
  const Bytes damagedCopy = save_codec::Encode(badStage);
  WriteBytes(SavePath(), damagedSave);
  WriteBytes(LastGoodPath(), damagedCopy);
  auto store = LoadedStore();
  EXPECT_FALSE(store->LoadError());
  EXPECT_EQ(store->Cash.Value(), 0);
  EXPECT_EQ(store->mainData->GetStageData().StageIdx, 1);
  const auto saves = FilesStartingWith(folder_.Path(), "Master.dat.bad-");
  // "Master.dat.lastgood.bad-" does not start with "Master.dat.bad-", so the two searches do not
  // count each other's files.
  const auto copies = FilesStartingWith(folder_.Path(), "Master.dat.lastgood.bad-");
  ASSERT_THAT(copies, SizeIs(1));
  EXPECT_EQ(ReadBytes(copies[0]), damagedCopy);
  ASSERT_THAT(saves, SizeIs(1));
  EXPECT_EQ(ReadBytes(saves[0]), damagedSave);
}

// The copy may still hold the player's progress, so its read error outweighs the damage to the
// save. Starting fresh or moving the save aside at this point would be too early.
TEST_F(UserDataLoadTest, ADamagedSaveWithAnUnreadableCopyStopsAndTouchesNothing) {
  WriteBytes(SavePath(), Bytes(40, 0xAB));
  // A pipe cannot be read as a save even by root, so no capabilities need dropping here.
  ASSERT_EQ(::mkfifo(LastGoodPath().c_str(), 0600), 0);
  const std::vector<std::string> before = Names();
  auto store = LoadedStore();
  ASSERT_TRUE(store->LoadError());
  EXPECT_NE(store->LoadError()->find(LastGoodPath().string()), std::string::npos);
  EXPECT_EQ(Names(), before);
  EXPECT_EQ(ReadBytes(SavePath()), Bytes(40, 0xAB));
}

TEST_F(UserDataLoadTest, ASaveThatWasNotReadNeverBecomesTheLastGoodCopy) {
  // A restored backup is loaded without reading the save under it: that save may be damaged.
  WriteBytes(SavePath(), Bytes(40, 0xAB));
  // The backup takes precedence over a save that is present; stage 4 below proves it was the one
  // loaded.
  WriteState(BackupPath(), StateOnStage(4));
  auto store = LoadedStore();
  EXPECT_EQ(store->mainData->GetStageData().StageIdx, 4);
  EXPECT_FALSE(std::filesystem::exists(LastGoodPath()));
  ASSERT_TRUE(store->SaveFile());
  // The copy decodes, which the 40 damaged bytes would not, so what was kept is not the unread
  // save.
  EXPECT_TRUE(save_codec::Decode(ReadBytes(LastGoodPath())));
}

// Views hold on to records and their mirrors across a reload. A slot record must therefore be
// updated and not replaced, while a costume record that someone still holds must be replaced and
// not changed.
TEST_F(UserDataLoadTest, AReloadRefillsTheRecordsInPlaceWithTheFilesValues) {
  SaveState state = StateOnStage(4);
  state.main.slotdatas = {{1, 2, 30, 2.0f, 3}, {2, 1, 12, 4.0f, 1}};
  state.costumedatas = {{1001, 3, 4, 1}, {2001, 5, 6, 2}};
  WriteState(SavePath(), state);
  auto store = LoadedStore();
  StageData& stage = store->mainData->GetStageData();
  // The bare address is kept to check after the reload that the record is the same object.
  const SlotData* slotOne = stage.SlotState.Find(1)->get();
  std::vector<int> levels;
  auto watch = (*stage.SlotState.Find(1))->LevelProperty.Subscribe([&levels](int level) {
    levels.push_back(level);
  });
  // Played on: levels and costumes change in memory, one costume is also held by a view.
  (*stage.SlotState.Find(1))->IncreaseLevel(31);
  (*stage.SlotState.Find(3))->OpenSlot(1);
  store->CostumeData[0]->LevelUp();
  const std::shared_ptr<CostumeData> heldByAView = store->CostumeData[1];
  // Takes the held record from grade 5 to 6; the reloaded one must show 5 again while this one
  // stays at 6.
  heldByAView->GradeUp();

  store->InitDataState();
  store->Load();
  const SlotData& reloaded = **stage.SlotState.Find(1);
  EXPECT_EQ(&reloaded, slotOne) << "the same record, updated through its mirrors";
  EXPECT_EQ(reloaded.Level, 30);
  EXPECT_EQ(reloaded.SlotCount, 2);
  EXPECT_EQ(reloaded.ValueBuff, 3);
  // 30 comes at once on subscribing, 31 from the level-up and 30 from the reload. No default level
  // appears between them, so a subscriber does not see the reset in InitDataState.
  EXPECT_THAT(levels, ElementsAre(30, 31, 30));
  // Machine 3 was opened after the load and the file has no entry for it, so its count must return
  // to 0 and not survive from memory.
  EXPECT_EQ((*stage.SlotState.Find(3))->SlotCount, 0) << "the machine missing from the file";
  ASSERT_EQ(store->CostumeData.Count(), 2u);
  EXPECT_EQ(store->CostumeData[0]->CostumeLevel, 4);
  EXPECT_EQ(store->CostumeData[1]->CostumeGrade, 5);
  EXPECT_EQ(store->CostumeData[1]->CostumeLevel, 6);
  // The record a view still holds is left as the view knew it.
  EXPECT_NE(store->CostumeData[1], heldByAView);
  EXPECT_EQ(heldByAView->CostumeGrade, 6);
}

// Each load reuses what the one before left (its decoded lists, the store's records): the store
// must still hold exactly the file's records and abilities, whichever way the file is read.
TEST_F(UserDataLoadTest, EachLoadGivesExactlyTheFilesRecordsAndAbilities) {
  using Records = std::vector<std::pair<std::string, int>>;
  // Copies the pairs in list order, so the comparisons below check the order of the records as
  // well as their values.
  const auto records = [](const KeyedList<std::string, int>& list) {
    return Records(list.begin(), list.end());
  };
  // The two files differ in length both ways: first has three counts, one value and two abilities;
  // second has one, none and three. Reused lists must both shrink and grow.
  SaveState first = StateOnStage(4);
  first.recordcount = {{"OpenSuitCase_101", 9}, {"EventJoinCnt", 2}, {"OpenSuitCase_2", 1}};
  first.recordvalue = {{"SeasonalMissionClear_1", 6}};
  first.abilitydatas = {{1, 5}, {2, 7}};
  SaveState second = StateOnStage(4);
  second.recordcount = {{"EventJoinCnt", 4}};
  second.recordvalue = {};
  second.abilitydatas = {{3, 2}, {1, 9}, {4, 1}};
  WriteState(SavePath(), first);
  auto store = LoadedStore();
  // A record that neither file holds; a load has to drop it.
  store->SetRecordValue(Config::RecordKeys::SeasonalMissionClear, 3, 2);
  const std::shared_ptr<AbilityData> heldByAView = store->AbilityData[0];

  // The second way has no InitDataState before it, so ConnectReadOnlyDatas must replace the old
  // contents by itself.
  const struct Way {
    const char* name;
    void (*load)(UserDataSystem&);
  } ways[] = {
      {"from the file",
       [](UserDataSystem& s) {
         s.InitDataState();
         s.Load();
       }},
      {"from the buffer", [](UserDataSystem& s) { EXPECT_TRUE(s.ConnectReadOnlyDatas()); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    WriteState(SavePath(), second);
    store->InitDataState();
    // The file is loaded once before the way under test runs, so that way meets a store already
    // filled with the same data. Appending instead of replacing would show up as doubled entries.
    store->Load();
    way.load(*store);
    EXPECT_EQ(records(store->RecordCount), (Records{{"EventJoinCnt", 4}}));
    EXPECT_THAT(records(store->RecordValue), IsEmpty());
    ASSERT_EQ(store->AbilityData.Count(), 3u);
    // The file's own order, not sorted by index.
    const int expected[][2] = {{3, 2}, {1, 9}, {4, 1}};
    for (std::size_t i = 0; i < 3; ++i) {
      AbilityData& ability = *store->AbilityData[i];
      EXPECT_EQ(ability.Idx, expected[i][0]);
      EXPECT_EQ(ability.Level, expected[i][1]);
      EXPECT_EQ(ability.LevelProperty.Value(), expected[i][1]);
      EXPECT_NE(store->AbilityData[i], heldByAView) << "a record a view holds is not reused";
    }
    // The level mirror is bound once: a new level is written back.
    store->AbilityData[1]->LevelProperty.Set(10);
    EXPECT_EQ(store->AbilityData[1]->Level, 10);
    // The new list also has an ability 1, at level 9 and then 10. The held record keeps level 5,
    // so the two are separate objects.
    EXPECT_EQ(heldByAView->Idx, 1);
    EXPECT_EQ(heldByAView->Level, 5);

    // And back to the longer file: every record of it, none of the store's own.
    WriteState(SavePath(), first);
    store->InitDataState();
    store->Load();
    // EventJoinCnt is in both files, so its return from 4 to 2 shows that a key already present
    // gets the new value.
    EXPECT_EQ(records(store->RecordCount),
              (Records{{"OpenSuitCase_101", 9}, {"EventJoinCnt", 2}, {"OpenSuitCase_2", 1}}));
    EXPECT_EQ(records(store->RecordValue), (Records{{"SeasonalMissionClear_1", 6}}));
    ASSERT_EQ(store->AbilityData.Count(), 2u);
    EXPECT_EQ(store->AbilityData[1]->Idx, 2);
    EXPECT_EQ(store->AbilityData[1]->Level, 7);
  }
}

TEST_F(UserDataLoadTest, NewCostumeIdsFillTheGapsLeftByCostumesThatWent) {
  auto store = LoadedStore();
  for (int n = 0; n < 5; ++n) {
    // The 0 stands for no id yet; AddCostume gives the costumes the ids 1 to 5.
    store->AddCostume(std::make_shared<CostumeData>(0, 1001, 1, 1));
  }
  const auto owned = [&store] {
    std::vector<int> ids;
    for (const auto& c : store->CostumeData) {
      ids.push_back(c->Idx);
    }
    return ids;
  };
  // Index 3 goes first, so the costume at index 1 has not moved when it is removed next.
  store->CostumeData.Remove(store->CostumeData[3]);  // id 4
  store->CostumeData.RemoveAt(1);                    // id 2
  store->AddCostume(std::make_shared<CostumeData>(0, 1001, 1, 1));
  store->AddCostume(std::make_shared<CostumeData>(0, 1001, 1, 1));
  store->AddCostume(std::make_shared<CostumeData>(0, 1001, 1, 1));
  // New costumes go to the end of the list but take the lowest free id: 2, then 4, and 6 once
  // there are no gaps.
  EXPECT_THAT(owned(), ElementsAre(1, 3, 5, 2, 4, 6));
  // A costume put in by other code (the cheat panel) takes its id too.
  store->CostumeData.Add(std::make_shared<CostumeData>(7, 1001, 1, 1));
  store->AddCostume(std::make_shared<CostumeData>(0, 1001, 1, 1));
  // Ids 1 to 7 are in use by now, the 7 without AddCostume having given it, so the next is 8.
  EXPECT_EQ(store->CostumeData[store->CostumeData.Count() - 1]->Idx, 8);
  // A load replaces the wardrobe and the ids with it.
  ASSERT_TRUE(store->SaveFile());
  store->CostumeData.Clear();
  store->AddCostume(std::make_shared<CostumeData>(0, 1001, 1, 1));
  // Emptying the list frees its ids too, so counting starts at 1 again.
  EXPECT_EQ(store->CostumeData[0]->Idx, 1);
  store->InitDataState();
  store->Load();
  store->AddCostume(std::make_shared<CostumeData>(0, 1001, 1, 1));
  // The file was written before Clear and holds ids 1 to 8. The next id is 9, which shows that the
  // ids in use were rebuilt from the loaded costumes and not carried over from the emptied list.
  EXPECT_EQ(store->CostumeData[store->CostumeData.Count() - 1]->Idx, 9);
}

}  // namespace
}  // namespace player_data_test
