// Buys gem packs in the shipped game, headless, on a data folder, until it is killed; or, with
// "check", starts once on the folder and prints what a kill test compares. Driven by
// tests/platform/purchase_kill_test.cpp and scripts/purchase-kill-test.sh.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/core/runtime.h"
#include "engine/device/data_folder.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/time/clock.h"
#include "engine/time/date_time.h"
#include "masterdata/shop_tables.h"
#include "masterdata/tables.h"
#include "playerdata/user_data_system.h"
#include "services/services.h"
#include "services/settings.h"
#include "systems/shop_system.h"

namespace {

// The fake clock starts here on each run, so results do not depend on the machine's time.
constexpr std::int64_t kStartUnixSeconds = 1'772'445'600;
constexpr int kCurrency = static_cast<int>(Config::RewardType::Currency);
constexpr int kGems = static_cast<int>(Config::CurrencyID::Cash);

// One run of the game. The constructor installs the clock, services and assets, Start loads, Frame
// advances one step, and the destructor takes the globals down again. TimeSystem and GameRoot are
// reached through static calls, so only one Boot may exist at a time.
class Boot {
 public:
  Boot(const std::filesystem::path& folder, const std::filesystem::path& assets)
      : clock_(engine::DateTime::FromUnixSeconds(kStartUnixSeconds).Ticks()) {
    TimeSystem::SetClock(&clock_);
    TimeSystem::SetTimeServerUrl("");
    services::ServicesOptions options;
    options.manualAds = true;
    options.recordUrlsOnly = true;
    services::Settings settings;
    settings.Set(services::setting::kDeviceLanguage, "en");
    // The task callback captures this, so a Boot must stay at one address.
    bundle_ = services::Services::Create(
        std::move(settings), engine::DataFolder(folder),
        [this](services::Task task) { runtime_.Post(std::move(task)); }, clock_, options);
    runtime_.GetAssets().SetAssetRoot(assets);
    GameRoot::RegisterAssets(runtime_.GetAssets());
    GameRoot::SetEnvironment({bundle_.get(), folder, "1.0.0", 4096});
  }
  // The game root goes first, and the last tick runs while the services and clock are still
  // installed. The global pointers are cleared before the members they point to are destroyed.
  ~Boot() {
    GameRoot::Destroy();
    runtime_.Tick(0.0f);
    GameRoot::SetEnvironment({});
    TimeSystem::SetClock(nullptr);
  }
  void Frame() {
    engine::Input::BeginFrame();
    bundle_->Pump();
    runtime_.Tick(1.0f / 60.0f);
  }
  // Waits at most 600 frames, ten seconds of game time, and stops early on completion or a start
  // error. Ten more frames run in each case, and an error or a timeout returns false.
  bool Start() {
    GameRoot::Load();
    for (int frame = 0; frame < 600 && !GameRoot::LoadComplete() && !GameRoot::StartError();
         ++frame) {
      Frame();
    }
    for (int frame = 0; frame < 10; ++frame) {
      Frame();
    }
    return GameRoot::LoadComplete();
  }
  services::PurchaseLedger& Ledger() { return bundle_->Purchases(); }

 private:
  // The order matters: bundle_ is destroyed first, while the runtime it posts to and the clock it
  // was given still exist.
  engine::FakeClock clock_;
  engine::Runtime runtime_;
  std::unique_ptr<services::Services> bundle_;
};

// Needs loaded tables and at least one row, so it is called only after Start has succeeded. The
// reference points into the table.
const Varnholt::ShopCurrencyData& FirstGemPack() {
  return Varnholt::Tables::Instance()->GetTable<Varnholt::ShopCurrency>()->DataList().front();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s DATA_DIR ASSETS_DIR buy|check\n", argv[0]);
    return 2;
  }
  engine::SetLogLevel(spdlog::level::off);
  const std::string mode = argv[3];
  Boot boot(argv[1], argv[2]);
  if (!boot.Start()) {
    std::fprintf(stderr, "the game did not start\n");
    return 1;
  }
  GameRoot& root = *GameRoot::Instance();
  const auto& pack = FirstGemPack();
  if (mode == "check") {
    int paid = 0;
    int confirmed = 0;
    for (const auto& entry : boot.Ledger().Entries()) {
      ++paid;
      confirmed += entry.state == services::LedgerState::Confirmed ? 1 : 0;
    }
    std::printf("gems %d pack %d paid %d confirmed %d marks %zu\n", root.UserData().Cash.Value(),
                pack.gem_count(), paid, confirmed, root.UserData().GrantedPurchases.size());
    // The figures are printed before this save, so they show what the start made of the folder.
    root.UserData().Save(true);
    return 0;
  }
  // Told to the driver once purchases run, so every kill lands among them.
  std::printf("buying\n");
  // Output to a pipe is buffered, and a killed process loses its buffer, so without the flush the
  // driver might never see the line.
  std::fflush(stdout);
  const std::string productId = pack.product_id();
  // The loop has no exit; the process ends only when it is killed, and Boot's destructor does not
  // run then.
  for (;;) {
    // As the gem section grants: the pack's first purchase brings its first-purchase gems.
    const auto& bought = root.UserData().BuyInappIds;
    // Settled before the purchase begins, so this purchase cannot influence its own first-time
    // amount.
    const bool first = std::find(bought.begin(), bought.end(), productId) == bought.end();
    const int gems = ShopSystem::GemPackGems(pack.gem_count(), first);
    // The grant may run in a later frame, so gems is captured by value and does not depend on this
    // iteration's local.
    root.ShopSystem().InappPurchase(
        productId, pack.idx(), ShopSystem::InAppPurchaseLocation::shop, [&root, gems] {
          root.UserData().SetReward(kCurrency, kGems, engine::BigInteger(gems), true);
        });
    // Waits up to 60 frames for the shop to become idle. The extra frame afterwards lets the game
    // advance even if the purchase finished at once.
    for (int frame = 0; frame < 60 && root.ShopSystem().state != ShopSystem::ShopState::None;
         ++frame) {
      boot.Frame();
    }
    boot.Frame();
  }
}
