// The save path of a late-game player: the store's whole write (state captured, buffer built,
// file replaced atomically) and whole read (file read, checked, applied to the store), next to
// a bare FlatBuffers encode and decode of the same content. Compare the pairs for the cost of
// the store's own work over the buffer's.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/log/log.h"
#include "playerdata/save/save_codec.h"
#include "playerdata/user_data_system.h"
#include "scratch_folder.h"

namespace {

const engine::DateTime kNow(639'000'000'000'000'000);

// Late game: deep into the stages with every machine open, a large wardrobe, many records.
void FillLateGame(UserDataSystem& store) {
  for (UserDataMain* mode :
       {store.mainData.get(), static_cast<UserDataMain*>(store.eventData.get())}) {
    mode->Money().Set(*engine::BigInteger::Parse("987654321098765432109876543210987654321"));
    StageData& stage = mode->GetStageData();
    stage.Init(48, 30, 8, 3, 4);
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
  for (int token = 1; token <= 6; ++token) {
    store.BoostTokenData.Add(std::make_shared<BoostTokenData>(token, kNow.AddSeconds(600).Ticks()));
  }
  for (int package = 1; package <= 30; ++package) {
    store.ShopData.PurchasePackages.Add(package);
  }
  for (int helper = 1; helper <= 3; ++helper) {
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

struct BenchStore {
  ScratchFolder folder;
  std::unique_ptr<UserDataSystem> store;

  BenchStore() {
    engine::SetLogLevel(spdlog::level::off);
    store = MakeStore();
    store->Load();
    FillLateGame(*store);
  }
  std::unique_ptr<UserDataSystem> MakeStore() const {
    auto made = std::make_unique<UserDataSystem>();
    made->SetDataFolder(folder.Path());
    made->SetClock([] { return kNow; });
    return made;
  }
};

void BM_StoreBuildAndWrite(benchmark::State& state) {
  BenchStore bench;
  for (auto _ : state) {
    if (!bench.store->SaveFile()) {
      state.SkipWithError("save failed");
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(bench.store->flatBufferBytes().size());
}
BENCHMARK(BM_StoreBuildAndWrite)->Unit(benchmark::kMicrosecond);

// The same without the file: capture and build only, to show what the disk flush costs.
void BM_StoreBuildOnly(benchmark::State& state) {
  BenchStore bench;
  for (auto _ : state) {
    benchmark::DoNotOptimize(save_codec::Encode(bench.store->CaptureState()));
  }
}
BENCHMARK(BM_StoreBuildOnly)->Unit(benchmark::kMicrosecond);

void BM_StoreReadAndApply(benchmark::State& state) {
  BenchStore bench;
  bench.store->SaveFile();
  auto reader = bench.MakeStore();
  for (auto _ : state) {
    reader->InitDataState();
    reader->Load();
  }
}
BENCHMARK(BM_StoreReadAndApply)->Unit(benchmark::kMicrosecond);

void BM_BareFlatBuffersEncode(benchmark::State& state) {
  BenchStore bench;
  const SaveState content = bench.store->CaptureState();
  for (auto _ : state) {
    benchmark::DoNotOptimize(save_codec::Encode(content));
  }
}
BENCHMARK(BM_BareFlatBuffersEncode)->Unit(benchmark::kMicrosecond);

void BM_BareFlatBuffersDecode(benchmark::State& state) {
  BenchStore bench;
  const auto bytes = save_codec::Encode(bench.store->CaptureState());
  for (auto _ : state) {
    benchmark::DoNotOptimize(save_codec::Decode(bytes));
  }
}
BENCHMARK(BM_BareFlatBuffersDecode)->Unit(benchmark::kMicrosecond);

}  // namespace
