/*
 * Runs the whole game without a window by wiring a fake clock, services and a runtime together and
 * stepping them by hand. The constructor sets up the process-wide state that GameRoot reads, Boot
 * loads the root, and from then on game time moves only through Frame, apart from explicit clock
 * jumps. The waiting methods step frames up to a limit, so a floor that never comes ends in false
 * and not in a hang.
 */
#include "restaurant/flow/headless_floor.h"

#include <utility>

#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/assets/assets.h"
#include "engine/device/data_folder.h"
#include "engine/random/random.h"
#include "engine/time/date_time.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/flow/in_game_system.h"
#include "services/services.h"
#include "services/settings.h"

namespace {

// 2026-03-02 10:00:00 UTC: every session starts on the same wall clock.
constexpr std::int64_t kStartUnixSeconds = 1'772'445'600;
// Integer division gives 16'666'666 ns, so 60 frames move the clock 40 ns less than a full second.
constexpr std::int64_t kNanosPerFrame = 1'000'000'000 / HeadlessFloor::kFramesPerSecond;

}  // namespace

HeadlessFloor::HeadlessFloor(std::filesystem::path assetRoot, std::filesystem::path dataFolder,
                             std::uint64_t seed)
    : clock_(engine::DateTime::FromUnixSeconds(kStartUnixSeconds).Ticks()),
      dataFolder_(std::move(dataFolder)),
      previousRunSpeed_(UserDataSystem::RunSpeed()) {
  engine::SeedRandom(seed);
  UserDataSystem::SetRunSpeed(kNominalSpeed);
  TimeSystem::SetClock(&clock_);
  TimeSystem::SetTimeServerUrl("");
  std::filesystem::create_directories(dataFolder_);
  services::ServicesOptions options;
  options.manualAds = true;
  options.recordUrlsOnly = true;
  // Services post their tasks to runtime_ and read clock_, both declared before services_, so
  // members are destroyed in an order that keeps them valid.
  services_ = services::Services::Create(
      services::Settings{}, engine::DataFolder(dataFolder_),
      [this](services::Task task) { runtime_.Post(std::move(task)); }, clock_, options);
  runtime_.GetAssets().SetAssetRoot(std::move(assetRoot));
  GameRoot::RegisterAssets(runtime_.GetAssets());
  GameRoot::SetEnvironment({services_.get(), dataFolder_, "1.0.0", 4096});
}

// The root goes first, while its services and clock still exist. The globals are then cleared
// before the members they point to are destroyed.
HeadlessFloor::~HeadlessFloor() {
  GameRoot::Destroy();
  runtime_.Tick(0.0f);
  GameRoot::SetEnvironment({});
  TimeSystem::SetClock(nullptr);
  UserDataSystem::SetRunSpeed(previousRunSpeed_);
}

// The clock moves before the tick, so code run by the tick already reads this frame's time.
void HeadlessFloor::Frame() {
  services_->Pump();
  clock_.AdvanceNanos(kNanosPerFrame);
  runtime_.Tick(kStep);
  ++frames_;
}

bool HeadlessFloor::Boot() {
  GameRoot::Load();
  // At most 600 frames, ten game seconds; a start error ends the wait early.
  for (int frame = 0; frame < 600 && !GameRoot::LoadComplete() && !GameRoot::StartError();
       ++frame) {
    Frame();
  }
  return GameRoot::LoadComplete() && WaitForFloor();
}

InGameRestaurant* HeadlessFloor::Restaurant() const {
  GameRoot* root = GameRoot::Instance();
  return root == nullptr ? nullptr : root->InGameSystem().GetInGame<InGameRestaurant>();
}

bool HeadlessFloor::WaitForFloor(int maxFrames) {
  for (int frame = 0; frame < maxFrames; ++frame) {
    InGameRestaurant* restaurant = Restaurant();
    const InGameRestaurantStage* stage = restaurant == nullptr ? nullptr : restaurant->GetStage();
    // Tested before stepping, so a floor that is already up costs no frame.
    if (stage != nullptr && stage->IsSetUp()) {
      return true;
    }
    if (restaurant != nullptr && restaurant->LoadError()) {
      return false;
    }
    Frame();
  }
  return false;
}

bool HeadlessFloor::StartStage(int stage) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return false;
  }
  static_cast<void>(root->StartRoutine(root->InGameSystem().CheatGoToGameStage(stage)));
  // The jump unloads the floor first; the new one comes a few frames later.
  for (int frame = 0; frame < 10; ++frame) {
    Frame();
  }
  return WaitForFloor();
}

// Ten seconds make ten decisions and 600 frames. While no restaurant is running, the decision is
// skipped but time still passes.
void HeadlessFloor::PlaySeconds(int seconds, ScriptedPlayer& player) {
  for (int s = 0; s < seconds; ++s) {
    if (InGameRestaurant* restaurant = Restaurant()) {
      player.Step(*restaurant);
    }
    for (int f = 0; f < kFramesPerSecond; ++f) {
      Frame();
    }
  }
}
