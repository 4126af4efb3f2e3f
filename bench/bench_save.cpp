// The save path of a late-game player: the store's whole write (state captured, buffer built,
// file replaced) and whole read (checked, decoded, applied to the store), each next to a
// baseline that does only what its name says: the generated FlatBuffers builder alone, the
// generated verifier and accessors alone, and the same file steps without the store.
// Targets: the load from the file at most 3x the bare read, verify and traversal of the same
// file; the build at most 1.2x the bare builder that reads the store inside its loop too (money
// as text, texts joined), and likewise with the same file steps; AddCostume flat over the
// wardrobe size.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <flatbuffers/flatbuffers.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/file_io.h"
#include "engine/log/log.h"
#include "playerdata/save/save_codec.h"
#include "playerdata/user_data_system.h"
#include "scratch_folder.h"
#include "user_data_generated.h"

namespace {

// One fixed time serves as the store's clock and as the base of the stored times, so the content
// does not depend on the day the benchmark runs.
const engine::DateTime kNow(639'000'000'000'000'000);

// Late game: deep into the stages with every machine open, a large wardrobe, many records.
void FillLateGame(UserDataSystem& store) {
  // Both modes get the same content, so the event half of the save weighs about as much as the
  // main half. The cast gives the two pointers one type, which the braced list needs.
  for (UserDataMain* mode :
       {store.mainData.get(), static_cast<UserDataMain*>(store.eventData.get())}) {
    // A 39-digit amount, far beyond 64 bits, so turning money into text and back is a real part of
    // the measured work.
    mode->Money().Set(*engine::BigInteger::Parse("987654321098765432109876543210987654321"));
    StageData& stage = mode->GetStageData();
    stage.Init(48, 30, 8, 3, 4);
    // Each machine is stored under its own number, with values from 101 to 112 in the third
    // argument, so the twelve entries differ.
    for (int machine = 1; machine <= 12; ++machine) {
      stage.SlotState.Add(machine, std::make_shared<SlotData>(machine, 3, 100 + machine, 2.5f, 2));
    }
    stage.StaffDatas.Add(1, std::make_shared<StaffData>(1, 6, 1.5f));
    stage.StaffDatas.Add(2, std::make_shared<StaffData>(2, 6, 1.5f));
    mode->SetLastLoginTime(kNow);
    for (int order = 1; order <= 40; ++order) {
      mode->UpdatedData().Add(order);
    }
    mode->GetMainFoodData().SelectFoodProperty.Set(3);
  }
  store.Cash.Set(123456);
  store.Tutorial = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
  store.BuyInappIds = {"plumet_package_12_noads", "plumet_permanent_revenuex2", "gem_pack_3"};
  for (int idx = 1; idx <= 9; ++idx) {
    auto ability = std::make_shared<AbilityData>();
    ability->Idx = idx;
    ability->Level = 20;
    ability->Create();
    store.AbilityData.Add(ability);
  }
  // The three values cycle with periods 40, 11 and 30, whose common period is 1320, so no two of
  // the 300 costumes agree in all three. For n = 299 they are 1020, 3 and 30.
  for (int n = 0; n < 300; ++n) {
    store.AddCostume(std::make_shared<CostumeData>(0, 1001 + n % 40, 1 + n % 11, 1 + n % 30));
  }
  store.EquipCostumes.Add(1);
  store.EquipCostumes.Add(2);
  store.EquipCostumes.Add(3);
  for (int box = 100; box < 130; ++box) {
    store.AddRecordCount(Config::RecordCountKeys::OpenSuitCase, box, box);
  }
  for (int theme = 1; theme <= 20; ++theme) {
    store.SetRecordValue(Config::RecordKeys::SeasonalMissionClear, theme, theme);
  }
  for (int item = 1; item <= 3; ++item) {
    store.SetReward(static_cast<int>(Config::RewardType::Item), item, 50, false);
  }
  // The tokens end 600 seconds after the fixed clock, so they are still running whenever this
  // store asks for the time.
  for (int token = 1; token <= 6; ++token) {
    store.BoostTokenData.Add(std::make_shared<BoostTokenData>(token, kNow.AddSeconds(600).Ticks()));
  }
  for (int package = 1; package <= 30; ++package) {
    store.ShopData.PurchasePackages.Add(package);
  }
  for (int helper = 1; helper <= 3; ++helper) {
    // Built anew for each helper, because the finished record is moved into the list and must not
    // be used after that.
    HelperInfoData info;
    info.Index = helper;
    for (int worn = 0; worn < 3; ++worn) {
      info.EquipCostumes.push_back(std::make_shared<CostumeData>(0, 1001 + worn, 5, 5));
    }
    store.HelperData.InviteList.push_back(std::move(info));
  }
  store.userEventData.SetEventIdx(3, 2, kNow, 60);
  for (int cat = 1; cat <= 5; ++cat) {
    store.userEventData.EventStaffs.emplace_back(cat, engine::DateTime());
  }
}

// A scratch folder and a store filled with the late-game content, the starting point of the
// benchmarks here. The folder is declared before the store, so it is destroyed after it and the
// store's path stays valid for the store's whole life.
struct BenchStore {
  ScratchFolder folder;
  std::unique_ptr<UserDataSystem> store;

  // The order matters: the folder and clock are set by MakeStore before Load uses them, and the
  // content is filled in after Load, so nothing that loading sets can replace it. Logging is
  // switched off first to keep messages out of the timings. Nothing is written to disk by the fill
  // itself; a benchmark that needs a file calls SaveFile.
  explicit BenchStore(bool syncWrites = true) {
    engine::SetLogLevel(spdlog::level::off);
    store = MakeStore();
    store->SetSyncWrites(syncWrites);
    store->Load();
    FillLateGame(*store);
  }
  // Returns a store on the same folder and clock that is neither loaded nor filled, owned by the
  // caller. BM_StoreLoadFile uses it to get a second store that reads what the first one saved. It
  // must not be used after this BenchStore is gone, since the folder goes with it.
  std::unique_ptr<UserDataSystem> MakeStore() const {
    auto made = std::make_unique<UserDataSystem>();
    made->SetDataFolder(folder.Path());
    made->SetClock([] { return kNow; });
    return made;
  }
};

namespace fb = flatbuffers;
namespace data = Varnholt::Data;

// ---- baselines: generated code only ----

fb::Offset<data::MainFoodData> BareFood(fb::FlatBufferBuilder& b,
                                        const std::optional<SaveState::MainFood>& food) {
  // A zero offset is FlatBuffers' null: the parent table then leaves the field out, and the reader
  // gets a null pointer for it.
  return food ? data::CreateMainFoodData(b, food->foodslotidx, food->resettime) : 0;
}

// Builds count child tables and then the vector that refers to them. FlatBuffers does not allow a
// vector or table to be started inside another, so make must finish its table before it returns,
// and the offsets wait in a temporary array until the last one is done. With 12 machines, make
// runs for 0 to 11 and the vector holds 12 offsets. A count of zero gives a null offset, so the
// field is absent instead of an empty vector.
template <typename T, typename Make>
fb::Offset<fb::Vector<fb::Offset<T>>> BareTables(fb::FlatBufferBuilder& b, std::size_t count,
                                                 Make make) {
  if (count == 0) {
    return 0;
  }
  std::vector<fb::Offset<T>> offsets(count);
  for (std::size_t i = 0; i < count; ++i) {
    offsets[i] = make(i);
  }
  return b.CreateVector(offsets);
}

// The whole late-game content through the generated one-call constructors, from plain values
// already in memory (texts joined, money as text).
struct PlainContent {
  // Holds both the captured state and the texts derived from it, so BareEncode has no conversions
  // left to do.
  SaveState state;
  std::string mainMoney, eventMoney, buyinappids, tutorial;
};

// Does the work that BM_BareEncode keeps out of its timing: capturing the state, turning both
// money amounts into text and joining the lists. The event part is read without a test, so the
// store must have produced one; BareEncode relies on the same for the shop and invite parts.
PlainContent MakePlain(const UserDataSystem& store) {
  PlainContent plain;
  plain.state = store.CaptureState();
  plain.mainMoney = plain.state.main.money.ToString();
  plain.eventMoney = plain.state.eventdata->mode.money.ToString();
  plain.buyinappids = save_codec::JoinTextList(plain.state.buyinappids);
  plain.tutorial = save_codec::JoinTextList(plain.state.tutorial);
  return plain;
}

// Writes the whole save from the bottom up: strings, child tables and vectors first, then the
// tables that refer to them, and the root last. An offset has to exist before its parent is built,
// so a new field's data must be created above the call that takes it. The builder is not cleared
// here, so the caller passes a fresh one. Comparing this with BareCaptureAndEncode shows what
// reading the store costs.
void BareEncode(fb::FlatBufferBuilder& b, const PlainContent& p) {
  const SaveState& s = p.state;
  // Shared by the main and event modes, whose machine lists have the same shape.
  const auto slots = [&b](const std::vector<SaveState::Slot>& v) {
    return BareTables<data::SlotData>(b, v.size(), [&](std::size_t i) {
      return data::CreateSlotData(b, v[i].index, v[i].openslot, v[i].level, v[i].cooltime,
                                  v[i].buffvalue);
    });
  };
  const auto staff = [&b](const std::vector<SaveState::Staff>& v) {
    return BareTables<data::StaffData>(b, v.size(), [&](std::size_t i) {
      return data::CreateStaffData(b, v[i].type, v[i].count, v[i].speed);
    });
  };
  // Used for the wardrobe and for what the helpers wear, so both are written with the same four
  // fields.
  const auto costume = [&b](const SaveState::Costume& c) {
    return data::CreateCostumeData(b, c.costumeidx, c.costumegrade, c.costumelevel, c.idx);
  };
  const auto money = b.CreateString(p.mainMoney);
  const auto buyinappids = b.CreateString(p.buyinappids);
  const auto tutorial = b.CreateString(p.tutorial);
  const auto slotdatas = slots(s.main.slotdatas);
  const auto staffdatas = staff(s.main.staffdatas);
  // The Direct form takes a C string and writes it into the buffer before it starts the record's
  // table, so each record adds a string and a table.
  const auto recordcount = BareTables<data::RecordCount>(b, s.recordcount.size(), [&](auto i) {
    return data::CreateRecordCountDirect(b, s.recordcount[i].idx.c_str(), s.recordcount[i].value);
  });
  const auto abilities = BareTables<data::AbilityData>(b, s.abilitydatas.size(), [&](auto i) {
    return data::CreateAbilityData(b, s.abilitydatas[i].index, s.abilitydatas[i].level);
  });
  const auto costumes = BareTables<data::CostumeData>(
      b, s.costumedatas.size(), [&](auto i) { return costume(s.costumedatas[i]); });
  // Plain ints are copied into the vector itself, so this needs no child tables and no offsets,
  // unlike the costumes above.
  const auto equip = b.CreateVector(s.equipcostumes);
  const auto food = BareFood(b, s.main.mainfooddata);
  const auto options = data::CreateOptionDataDirect(
      b, s.optiondata.language.c_str(), s.optiondata.bgm, s.optiondata.effect,
      s.optiondata.slowgraphic, s.optiondata.vibration);
  const auto updates = b.CreateVector(s.main.updatedata);
  const auto items = BareTables<data::ItemData>(b, s.itemdatas.size(), [&](auto i) {
    return data::CreateItemData(b, s.itemdatas[i].itemidx, s.itemdatas[i].itemcount);
  });
  const auto& shop = *s.shopdatas;
  // The Direct form takes the package list by address and writes that vector before the shop table
  // is started.
  const auto shopdatas = data::CreateShopDataDirect(
      b, shop.freeopentime, shop.lastpurchasepackage, &shop.purchasedpackages, shop.dailybuytime,
      shop.loginshowpopuptime, shop.loginshowpopuplastidx);
  const auto tokens = BareTables<data::BoostTokenData>(b, s.tokendata.size(), [&](auto i) {
    return data::CreateBoostTokenData(b, s.tokendata[i].tokeidx, s.tokendata[i].endtime);
  });
  const auto recordvalue = BareTables<data::RecordValue>(b, s.recordvalue.size(), [&](auto i) {
    return data::CreateRecordValueDirect(b, s.recordvalue[i].idx.c_str(), s.recordvalue[i].value);
  });
  const auto& invite = *s.invitedata;
  // Two levels of children: for each helper the worn costumes and their vector are complete before
  // the helper's own table is started, and the vector of helpers comes after all of them.
  const auto helpers = BareTables<data::HelperData>(b, invite.helperlist.size(), [&](auto i) {
    const auto& worn = invite.helperlist[i].costumedatas;
    const auto wornVector =
        BareTables<data::CostumeData>(b, worn.size(), [&](auto j) { return costume(worn[j]); });
    return data::CreateHelperData(b, invite.helperlist[i].idx, wornVector);
  });
  const auto invitedata = data::CreateInviteData(b, invite.idx, invite.resettime, helpers);
  const auto& e = *s.eventdata;
  const auto eventMoney = b.CreateString(p.eventMoney);
  const auto eventSlots = slots(e.mode.slotdatas);
  const auto eventStaff = staff(e.mode.staffdatas);
  const auto eventUpdates = b.CreateVector(e.mode.updatedata);
  const auto eventFood = BareFood(b, e.mode.mainfooddata);
  const auto rapid = BareTables<data::EventStaffData>(b, e.rapidstaffs.size(), [&](auto i) {
    return data::CreateEventStaffData(b, e.rapidstaffs[i].idx, e.rapidstaffs[i].endtime);
  });
  // The event mode repeats the main mode's pieces, but they sit in their own table, while the main
  // mode's fields go straight into the root.
  const auto eventdata = data::CreateEventData(
      b, e.idx, e.premiumpass, e.missionorder, eventMoney, e.mode.stageidx, eventSlots, eventStaff,
      e.mode.guestcount, e.mode.carcount, e.mode.groupcount, e.mode.lastlogintime, eventUpdates,
      e.mode.opendeskcount, eventFood, e.theme, rapid, e.rapidstaffshowtime);
  // The arguments are positional, in the order of the generated constructor. Many share a type, so
  // two swapped ones would still compile and land in the wrong fields. The same order is used at
  // the end of BareCaptureAndEncode, and a change to one call belongs in the other too. Finish
  // closes the buffer; its pointer and size may be read after that.
  b.Finish(data::CreateUserData(
      b, money, s.cash, s.main.stageidx, slotdatas, staffdatas, s.main.guestcount, s.main.carcount,
      buyinappids, tutorial, s.main.lastlogintime, s.boostendtime, abilities, 0, options,
      recordcount, updates, s.main.opendeskcount, 0, costumes, equip, food, items, shopdatas,
      tokens, recordvalue, s.piggycash, s.main.groupcount, eventdata, s.lastmode, invitedata,
      s.lasthelpedtime, s.stageclearkeysfilled));
}

// The same content through the same generated constructors, read from the store inside the
// timed loop as any writer must: money turned into text, text lists joined, records walked.
void BareCaptureAndEncode(fb::FlatBufferBuilder& b, const UserDataSystem& store) {
  // Empties the builder but keeps its memory, so a builder reused across passes soon stops
  // allocating. It is also what allows another save to be built after the previous Finish.
  b.Clear();
  // Puts a semicolon before each item except the first: "1", "2", "3" become "1;2;3". An empty
  // list gives an empty string.
  const auto join = [](const std::vector<std::string>& items) {
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i) {
      joined += (i > 0 ? ";" : "") + items[i];
    }
    return joined;
  };
  // Walks the live map and copies the fields straight into the buffer, without a plain copy in
  // between. An empty map gives a vector of length zero here, while BareTables leaves the field
  // out; with the late-game content the machine and staff lists are filled, so they do not differ
  // in that way.
  const auto slots = [&b](StageData& stage) {
    std::vector<fb::Offset<data::SlotData>> offsets;
    for (const auto& [key, slot] : stage.SlotState) {
      offsets.push_back(data::CreateSlotData(b, slot->SlotGroup, slot->SlotCount, slot->Level,
                                             slot->ProductionTime, slot->ValueBuff));
    }
    return b.CreateVector(offsets);
  };
  const auto staff = [&b](StageData& stage) {
    std::vector<fb::Offset<data::StaffData>> offsets;
    for (const auto& [key, entry] : stage.StaffDatas) {
      offsets.push_back(
          data::CreateStaffData(b, entry->StaffType, entry->StaffCount, entry->StaffSpeed));
    }
    return b.CreateVector(offsets);
  };
  // The orders are first copied into a std::vector, because CreateVector takes contiguous memory.
  // The copy is part of the timed work.
  const auto updates = [&b](UserDataMain& mode) {
    const std::vector<int> orders(mode.UpdatedData().begin(), mode.UpdatedData().end());
    return b.CreateVector(orders);
  };
  // Writes a food table for either mode without a condition, where BareFood can leave it out.
  const auto food = [&b](UserDataMain& mode) {
    const MainFoodData& f = mode.GetMainFoodData();
    return data::CreateMainFoodData(b, f.SelectFood, f.ResetTime.Ticks());
  };
  const auto costume = [&b](const CostumeData& c) {
    return data::CreateCostumeData(b, c.CostumeIdx, c.CostumeGrade, c.CostumeLevel, c.Idx);
  };
  UserDataMain& main = *store.mainData;
  StageData& stage = main.GetStageData();
  const auto money = b.CreateString(main.Money().Value().ToString());
  const auto buyinappids = b.CreateString(join(store.BuyInappIds));
  const auto tutorial = b.CreateString(join(store.Tutorial));
  const auto slotdatas = slots(stage);
  const auto staffdatas = staff(stage);
  // Records are written in the order in which the map yields them, with the key stored as text
  // beside its count.
  std::vector<fb::Offset<data::RecordCount>> counts;
  for (const auto& [key, count] : store.RecordCount) {
    counts.push_back(data::CreateRecordCountDirect(b, key.c_str(), count));
  }
  const auto recordcount = b.CreateVector(counts);
  std::vector<fb::Offset<data::AbilityData>> abilityOffsets;
  for (const auto& ability : store.AbilityData) {
    abilityOffsets.push_back(data::CreateAbilityData(b, ability->Idx, ability->Level));
  }
  const auto abilities = b.CreateVector(abilityOffsets);
  std::vector<fb::Offset<data::CostumeData>> costumeOffsets;
  for (const auto& c : store.CostumeData) {
    costumeOffsets.push_back(costume(*c));
  }
  const auto costumes = b.CreateVector(costumeOffsets);
  // Copied into a std::vector for the same reason as the update orders.
  const std::vector<int> equipped(store.EquipCostumes.begin(), store.EquipCostumes.end());
  const auto equip = b.CreateVector(equipped);
  const auto mainFood = food(main);
  const auto options =
      data::CreateOptionDataDirect(b, Config::EnumName(store.Language).c_str(), store.Bgm,
                                   store.Effect, store.SlowGraphic, store.Vib);
  const auto mainUpdates = updates(main);
  std::vector<fb::Offset<data::ItemData>> itemOffsets;
  for (const auto& item : store.ItemData) {
    itemOffsets.push_back(data::CreateItemData(b, item->ItemIdx, item->ItemCount));
  }
  const auto items = b.CreateVector(itemOffsets);
  const ShopData& shop = store.ShopData;
  const std::vector<int> purchased(shop.PurchasePackages.begin(), shop.PurchasePackages.end());
  const auto shopdatas =
      data::CreateShopDataDirect(b, shop.AdCreateTime.Ticks(), shop.LastPurchasePackage.Value(),
                                 &purchased, shop.DailyBuyTime.Value().Ticks(),
                                 shop.LoginShowPopupTime.Ticks(), shop.LoginShowPopupLastIdx);
  std::vector<fb::Offset<data::BoostTokenData>> tokenOffsets;
  for (const auto& token : store.BoostTokenData) {
    tokenOffsets.push_back(
        data::CreateBoostTokenData(b, token->TokenIdx, token->TokenEndtime.Ticks()));
  }
  const auto tokens = b.CreateVector(tokenOffsets);
  std::vector<fb::Offset<data::RecordValue>> values;
  for (const auto& [key, value] : store.RecordValue) {
    values.push_back(data::CreateRecordValueDirect(b, key.c_str(), value));
  }
  const auto recordvalue = b.CreateVector(values);
  std::vector<fb::Offset<data::HelperData>> helperOffsets;
  for (const auto& helper : store.HelperData.InviteList) {
    std::vector<fb::Offset<data::CostumeData>> worn;
    for (const auto& c : helper.EquipCostumes) {
      worn.push_back(costume(*c));
    }
    // Arguments are evaluated before the call, so the vector of worn costumes is complete by the
    // time the helper's table is started. The invite and event tables below rely on the same.
    helperOffsets.push_back(data::CreateHelperData(b, helper.Index, b.CreateVector(worn)));
  }
  const auto invitedata =
      data::CreateInviteData(b, store.HelperData.InviteHelperProperty.Value(),
                             store.HelperData.ResetTime.Ticks(), b.CreateVector(helperOffsets));
  // Seen through its base type, the event mode can go through the same lambdas as the main mode.
  UserDataMain& event = *store.eventData;
  StageData& eventStage = event.GetStageData();
  const auto eventMoney = b.CreateString(event.Money().Value().ToString());
  const auto eventSlots = slots(eventStage);
  const auto eventStaff = staff(eventStage);
  const auto eventUpdates = updates(event);
  const auto eventFood = food(event);
  std::vector<fb::Offset<data::EventStaffData>> rapid;
  for (const auto& cat : store.userEventData.EventStaffs) {
    rapid.push_back(data::CreateEventStaffData(b, cat.Idx, cat.EndTime.Ticks()));
  }
  const EventData& e = store.userEventData;
  const auto eventdata = data::CreateEventData(
      b, e.EventIdx, e.PremiumPassProperty.Value(), e.MissionOrderProperty.Value(), eventMoney,
      eventStage.StageIdx, eventSlots, eventStaff, eventStage.GuestCount, eventStage.CarCount,
      eventStage.GroupCount, event.LastLoginTime().Ticks(), eventUpdates, eventStage.OpenSubDesk,
      eventFood, e.EventTheme, b.CreateVector(rapid), e.EventStaffShowTime.Ticks());
  // The root comes last, when every offset it takes exists. The last mode is an enum in the store
  // and an int in the save, hence the cast.
  b.Finish(data::CreateUserData(
      b, money, store.Cash.Value(), stage.StageIdx, slotdatas, staffdatas, stage.GuestCount,
      stage.CarCount, buyinappids, tutorial, main.LastLoginTime().Ticks(),
      store.BoostEndTime.Ticks(), abilities, 0, options, recordcount, mainUpdates,
      stage.OpenSubDesk, 0, costumes, equip, mainFood, items, shopdatas, tokens, recordvalue,
      store.PiggyCash, stage.GroupCount, eventdata, static_cast<int>(store.LastMode), invitedata,
      store.LastHelpedTime.Ticks(), store.StageClearKeysFilled));
}

// Reads every field the store reads, through the generated accessors, into a checksum.
std::uint64_t BareTraverse(const data::UserData& u) {
  // The sum is unsigned, so adding to it wraps around instead of overflowing. Its value has no use
  // beyond this: it depends on all the fields read, so the compiler cannot drop the reads once the
  // result reaches DoNotOptimize.
  std::uint64_t sum = 0;
  // Mixes in each byte, so the whole text is read and not just its pointer. Starting from 0, "12"
  // gives 49 * 31 + 50 = 1569. The cast keeps bytes above 127 from counting as negative. An absent
  // string is null and adds nothing.
  const auto text = [&sum](const fb::String* t) {
    if (t != nullptr) {
      for (const char c : t->string_view()) {
        sum = sum * 31 + static_cast<unsigned char>(c);
      }
    }
  };
  // The cast through an unsigned 32-bit value stops sign extension: -1 adds 4294967295.
  const auto ints = [&sum](const fb::Vector<std::int32_t>* v) {
    if (v != nullptr) {
      for (const std::int32_t x : *v) {
        sum += static_cast<std::uint32_t>(x);
      }
    }
  };
  const auto costume = [&sum](const data::CostumeData& c) {
    sum +=
        static_cast<std::uint64_t>(c.costumeidx() + c.costumegrade() + c.costumelevel() + c.idx());
  };
  // Generic, because the root and the event table are different generated types that name these
  // accessors alike. The null tests matter: a vector or table that was left out of the save comes
  // back as a null pointer. Money is read by the callers.
  const auto mode = [&](const auto& m) {
    sum += static_cast<std::uint64_t>(m.stageidx() + m.guestcount() + m.carcount() +
                                      m.groupcount() + m.opendeskcount());
    sum += static_cast<std::uint64_t>(m.lastlogintime());
    if (const auto* slots = m.slotdatas()) {
      for (const auto* slot : *slots) {
        sum += static_cast<std::uint64_t>(slot->index() + slot->openslot() + slot->level() +
                                          slot->buffvalue()) +
               static_cast<std::uint64_t>(slot->cooltime());
      }
    }
    if (const auto* staff = m.staffdatas()) {
      for (const auto* entry : *staff) {
        sum += static_cast<std::uint64_t>(entry->type() + entry->count()) +
               static_cast<std::uint64_t>(entry->speed());
      }
    }
    ints(m.updatedata());
    if (const auto* food = m.mainfooddata()) {
      sum += static_cast<std::uint64_t>(food->foodslotidx() + food->resettime());
    }
  };
  text(u.money());
  mode(u);
  sum += static_cast<std::uint64_t>(u.cash() + u.piggycash() + u.lastmode());
  sum += static_cast<std::uint64_t>(u.boostendtime() + u.lasthelpedtime());
  text(u.buyinappids());
  text(u.tutorial());
  text(u.gamenotifications());
  if (const auto* abilities = u.abilitydatas()) {
    for (const auto* a : *abilities) {
      sum += static_cast<std::uint64_t>(a->index() + a->level());
    }
  }
  if (const auto* o = u.optiondata()) {
    text(o->language());
    sum += o->bgm() + o->effect() + o->slowgraphic() + o->vibration();
  }
  // The braces hold a single vector, so the outer loop runs once, and the test inside covers a
  // save without these records.
  for (const auto* records : {u.recordcount()}) {
    if (records != nullptr) {
      for (const auto* r : *records) {
        text(r->idx());
        sum += static_cast<std::uint64_t>(r->count());
      }
    }
  }
  if (const auto* records = u.recordvalue()) {
    for (const auto* r : *records) {
      text(r->idx());
      sum += static_cast<std::uint64_t>(r->value());
    }
  }
  if (const auto* costumes = u.costumedatas()) {
    for (const auto* c : *costumes) {
      costume(*c);
    }
  }
  ints(u.equipcostumes());
  if (const auto* items = u.itemdatas()) {
    for (const auto* item : *items) {
      sum += static_cast<std::uint64_t>(item->itemidx() + item->itemcount());
    }
  }
  if (const auto* shop = u.shopdatas()) {
    sum += static_cast<std::uint64_t>(shop->freeopentime() + shop->lastpurchasepackage() +
                                      shop->dailybuytime() + shop->loginshowpopuptime() +
                                      shop->loginshowpopuplastidx());
    ints(shop->purchasedpackages());
  }
  if (const auto* tokens = u.tokendata()) {
    for (const auto* t : *tokens) {
      sum += static_cast<std::uint64_t>(t->tokeidx() + t->endtime());
    }
  }
  if (const auto* invite = u.invitedata()) {
    sum += static_cast<std::uint64_t>(invite->idx() + invite->resettime());
    // Each level is tested on its own, since a save can hold an invite table without helpers, or a
    // helper without costumes.
    if (const auto* helpers = invite->helperlist()) {
      for (const auto* h : *helpers) {
        sum += static_cast<std::uint64_t>(h->idx());
        if (const auto* worn = h->costumedatas()) {
          for (const auto* c : *worn) {
            costume(*c);
          }
        }
      }
    }
  }
  // The event table brings its own money and mode fields, so both lambdas used for the root are
  // used again here.
  if (const auto* e = u.eventdata()) {
    sum += static_cast<std::uint64_t>(e->idx() + e->premiumpass() + e->missionorder() + e->theme() +
                                      e->rapidstaffshowtime());
    text(e->money());
    mode(*e);
    if (const auto* cats = e->rapidstaffs()) {
      for (const auto* cat : *cats) {
        sum += static_cast<std::uint64_t>(cat->idx() + cat->endtime());
      }
    }
  }
  return sum + u.stageclearkeysfilled();
}

// The file steps of the store's write, without the store: a temporary file beside the target,
// the bytes, (flush), the previous file kept by a hard link, the rename, (flush the folder).
bool WriteLikeTheStore(const std::filesystem::path& target, const std::uint8_t* bytes,
                       std::size_t size, bool sync) {
  // The temporary file is made in the target's own folder because a rename cannot cross file
  // systems. mkstemp replaces the six X characters in place with a unique ending, so the path must
  // be a writable string, and afterwards temp holds the real name.
  const std::string folder = target.parent_path().string();
  std::string temp = folder + "/.Master.dat.tmp-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    return false;
  }
  // A short write counts as a failure, because the count must equal the full size.
  bool ok = ::write(fd, bytes, size) == static_cast<ssize_t>(size);
  // The bytes are flushed before the rename, so after a power cut the final name does not point at
  // content that never reached the disk. Without sync the step is skipped and counts as done.
  ok = ok && (!sync || ::fsync(fd) == 0);
  // close stands on the left so that it runs even when an earlier step failed; otherwise the
  // descriptor would stay open.
  ok = ::close(fd) == 0 && ok;
  const std::string kept = target.string() + ".lastgood";
  const std::string link = temp + ".prev";
  // link fails if the new name exists, so the link gets a temporary name first and the rename then
  // replaces the older kept file in one step. When there is no target yet, link fails and nothing
  // is kept. That is normal for a first save, so the result does not touch ok.
  if (::link(target.c_str(), link.c_str()) == 0) {
    ::rename(link.c_str(), kept.c_str());
  }
  // The rename replaces the target in one step, so anyone opening that name gets the old file or
  // the new one, never a half-written one. It is skipped if writing, flushing or closing failed,
  // which leaves the old save in place.
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  // Flushing the file does not cover its name: the rename is a change to the folder, so the folder
  // is flushed as well. It is opened even when ok is already false, which is why the close below
  // tests the descriptor and not ok.
  if (sync) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ok = ok && dir >= 0 && ::fsync(dir) == 0;
    if (dir >= 0) {
      ::close(dir);
    }
  }
  return ok;
}

// ---- writing ----
// Read each pair by its no-sync twin as well: with the flushes the disk's latency dominates and
// the ratio of a pair moves from run to run; without them the CPU work of the store shows.

void StoreSave(benchmark::State& state, bool sync) {
  // The flag goes to the store itself, so SaveFile is timed with or without its flushes. Filling
  // the store happens before the loop and is not timed.
  BenchStore bench(sync);
  for (auto _ : state) {
    if (!bench.store->SaveFile()) {
      state.SkipWithError("save failed");
      // SkipWithError marks the run as failed but does not leave the loop, so the break is needed.
      break;
    }
  }
  // Read after the loop, this is the size of the buffer from the last save, which puts the times
  // in relation to the amount of data.
  state.counters["bytes"] = static_cast<double>(bench.store->flatBufferBytes().size());
}
void BM_StoreBuildAndWrite(benchmark::State& state) {
  StoreSave(state, true);
}
void BM_StoreBuildAndWriteNoSync(benchmark::State& state) {
  StoreSave(state, false);
}
BENCHMARK(BM_StoreBuildAndWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreBuildAndWriteNoSync)->Unit(benchmark::kMicrosecond);

// The counterpart of StoreSave: the same content and file steps, with this file's own encoder and
// writer. The store serves as a data source only, so its own sync setting plays no part and the
// flag goes to WriteLikeTheStore.
void BareSave(benchmark::State& state, bool sync) {
  BenchStore bench;
  const auto target = bench.folder.Path() / "Master.dat";
  // Kept outside the loop so that its memory is reused; BareCaptureAndEncode clears it at the
  // start of each pass.
  fb::FlatBufferBuilder builder;
  for (auto _ : state) {
    BareCaptureAndEncode(builder, *bench.store);
    if (!WriteLikeTheStore(target, builder.GetBufferPointer(), builder.GetSize(), sync)) {
      state.SkipWithError("write failed");
      break;
    }
  }
}
void BM_BareEncodeAndWrite(benchmark::State& state) {
  BareSave(state, true);
}
void BM_BareEncodeAndWriteNoSync(benchmark::State& state) {
  BareSave(state, false);
}
BENCHMARK(BM_BareEncodeAndWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareEncodeAndWriteNoSync)->Unit(benchmark::kMicrosecond);

// Without the file: the store's build, the generated builder reading the store as it goes (the
// target's baseline), and the generated builder from values captured before the loop.
void BM_StoreBuildOnly(benchmark::State& state) {
  BenchStore bench;
  for (auto _ : state) {
    // Taking the data pointer is enough to make the result count as used, without copying the
    // buffer.
    benchmark::DoNotOptimize(bench.store->BuildSaveBuffer().data());
  }
}
BENCHMARK(BM_StoreBuildOnly)->Unit(benchmark::kMicrosecond);

void BM_BareCaptureAndEncode(benchmark::State& state) {
  BenchStore bench;
  // One builder for all passes, as in BareSave, so this time and that one differ by the file
  // steps.
  fb::FlatBufferBuilder builder;
  for (auto _ : state) {
    BareCaptureAndEncode(builder, *bench.store);
    benchmark::DoNotOptimize(builder.GetBufferPointer());
  }
}
BENCHMARK(BM_BareCaptureAndEncode)->Unit(benchmark::kMicrosecond);

void BM_BareEncode(benchmark::State& state) {
  BenchStore bench;
  const PlainContent plain = MakePlain(*bench.store);
  for (auto _ : state) {
    // A new builder on each pass, because BareEncode does not clear the one it gets. Allocating
    // and growing its memory is therefore part of this time, while BM_BareCaptureAndEncode reuses
    // its memory.
    fb::FlatBufferBuilder builder;
    BareEncode(builder, plain);
    benchmark::DoNotOptimize(builder.GetBufferPointer());
  }
}
BENCHMARK(BM_BareEncode)->Unit(benchmark::kMicrosecond);

// ---- reading ----

// Verify, decode and apply the buffer to a store that holds it already, as a reload does.
void BM_StoreLoadBuffer(benchmark::State& state) {
  BenchStore bench;
  // Saving first leaves the encoded buffer in the store, which the loop then applies again and
  // again.
  bench.store->SaveFile();
  for (auto _ : state) {
    if (!bench.store->ConnectReadOnlyDatas()) {
      state.SkipWithError("load failed");
      break;
    }
  }
}
BENCHMARK(BM_StoreLoadBuffer)->Unit(benchmark::kMicrosecond);

// The reader's part of it alone: verify, check and decode into plain values.
void BM_StoreDecodeOnly(benchmark::State& state) {
  BenchStore bench;
  bench.store->SaveFile();
  // A copy of the saved bytes, so decoding works on input that stays the same and does not involve
  // the store.
  const std::vector<std::uint8_t> bytes = bench.store->flatBufferBytes();
  for (auto _ : state) {
    benchmark::DoNotOptimize(save_codec::Decode(bytes));
  }
}
BENCHMARK(BM_StoreDecodeOnly)->Unit(benchmark::kMicrosecond);

// The whole load from the file, as at start.
void BM_StoreLoadFile(benchmark::State& state) {
  BenchStore bench;
  bench.store->SaveFile();
  // A second store on the same folder, so loading starts from the file and not from the content
  // held by the store that wrote it.
  auto reader = bench.MakeStore();
  for (auto _ : state) {
    // Run before each load and inside the timed loop, so its cost is part of the result.
    reader->InitDataState();
    reader->Load();
  }
}
BENCHMARK(BM_StoreLoadFile)->Unit(benchmark::kMicrosecond);

void BM_BareVerifyAndTraverse(benchmark::State& state) {
  BenchStore bench;
  bench.store->SaveFile();
  const std::vector<std::uint8_t> bytes = bench.store->flatBufferBytes();
  for (auto _ : state) {
    // A verifier keeps counters for one pass over a buffer, so each pass gets its own.
    // Verification has to come before the traversal, because the generated accessors follow
    // offsets without checking bounds.
    fb::Verifier verifier(bytes.data(), bytes.size());
    if (!data::VerifyUserDataBuffer(verifier)) {
      state.SkipWithError("not a buffer");
      break;
    }
    // GetUserData copies nothing: it points into bytes, which must stay alive and unchanged while
    // the tables are read.
    benchmark::DoNotOptimize(BareTraverse(*data::GetUserData(bytes.data())));
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_BareVerifyAndTraverse)->Unit(benchmark::kMicrosecond);

// The load target's baseline: the same file read, verified and traversed.
void BM_BareReadVerifyAndTraverse(benchmark::State& state) {
  BenchStore bench;
  bench.store->SaveFile();
  // Must be the name under which SaveFile writes, since the loop reads the store's own file.
  const auto file = bench.folder.Path() / "Master.dat";
  for (auto _ : state) {
    // The read is inside the loop, so each pass pays for opening and reading the file. The store's
    // size limit for a save applies here too.
    const engine::FileRead read = engine::ReadRegularFile(file, save_codec::kMaxSaveBytes);
    fb::Verifier verifier(read.bytes.data(), read.bytes.size());
    // Ok is tested first, so after a failed read the verifier is never run.
    if (!read.Ok() || !data::VerifyUserDataBuffer(verifier)) {
      state.SkipWithError("not a save file");
      break;
    }
    benchmark::DoNotOptimize(BareTraverse(*data::GetUserData(read.bytes.data())));
  }
}
BENCHMARK(BM_BareReadVerifyAndTraverse)->Unit(benchmark::kMicrosecond);

// ---- the wardrobe ----

// One costume in and out again at a given wardrobe size: the time must not grow with it.
void BM_AddCostume(benchmark::State& state) {
  BenchStore bench;
  UserDataSystem& store = *bench.store;
  // Removes the 300 costumes of the late-game content, so the wardrobe holds exactly the number
  // asked for.
  store.CostumeData.Clear();
  for (std::int64_t n = 0; n < state.range(0); ++n) {
    store.AddCostume(std::make_shared<CostumeData>(0, 1001, 1, 1));
  }
  // Created once and shared by all passes, so allocating a costume is not part of the time.
  auto costume = std::make_shared<CostumeData>(0, 1001, 1, 1);
  for (auto _ : state) {
    // The new costume is expected at the end of the list, where it is taken out again. That brings
    // the wardrobe back to its starting size for the next pass, and removing the last entry shifts
    // no others.
    store.AddCostume(costume);
    store.CostumeData.RemoveAt(store.CostumeData.Count() - 1);
  }
}
// Runs at 64, 512, 4096 and 32768 costumes. A search through the wardrobe on each add would show
// as a time that grows about eightfold from one size to the next.
BENCHMARK(BM_AddCostume)->RangeMultiplier(8)->Range(64, 32768);

}  // namespace
