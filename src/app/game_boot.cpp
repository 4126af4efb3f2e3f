/*
 * Finds the content folder, then carries the game root through a run: the constructor builds the
 * services and registers assets, Start loads the root, and the frame, event and quit calls follow
 * from the run loop. The root is reached through statics and may not exist yet, so the calls that
 * need its instance check IsInit first. The paused and save-failed flags link window events,
 * quitting and the exit code.
 */
#include "app/game_boot.h"

#include <fmt/core.h>

#include <system_error>
#include <utility>
#include <variant>

#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/core/runtime.h"
#include "engine/device/data_folder.h"
#include "engine/device/device.h"
#include "engine/device/file_io.h"
#include "engine/log/log.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/flow/in_game_system.h"
#include "services/services.h"
#include "services/settings.h"

namespace app {

namespace {

bool HoldsContent(const std::filesystem::path& folder) {
  // The error_code overload keeps an unreadable folder from throwing; it counts as holding no
  // content and the search goes on.
  std::error_code ignored;
  return std::filesystem::is_directory(folder / "tables", ignored);
}

const char* GameTypeName(GameType type) {
  switch (type) {
    case GameType::Main:
      return "Main";
    case GameType::Event:
      return "Event";
    case GameType::None:
      break;
  }
  return "None";
}

}  // namespace

std::filesystem::path ResolveAssetRoot(const std::string& flag, const char* environment,
                                       const std::filesystem::path& executable) {
  if (!flag.empty()) {
    return flag;
  }
  if (environment != nullptr && *environment != '\0') {
    return environment;
  }
  std::error_code ignored;
  // Resolves links and relative parts so that the parents can be walked. An error gives an empty
  // path, which skips the loop and ends in an empty result.
  std::filesystem::path folder = std::filesystem::weakly_canonical(executable, ignored);
  folder = folder.parent_path();
  while (!folder.empty()) {
    if (HoldsContent(folder / "assets")) {
      return folder / "assets";
    }
    // The root folder is its own parent, so without this stop the walk would never end. From
    // /opt/game/bin/whisker it tries /opt/game/bin/assets, /opt/game/assets, /opt/assets and
    // /assets.
    if (folder == folder.parent_path()) {
      break;
    }
    folder = folder.parent_path();
  }
  return {};
}

GameBoot::GameBoot(engine::Runtime& runtime, const engine::DataFolder& folder,
                   std::filesystem::path assetRoot, bool manualAds)
    : runtime_(runtime) {
  // Before anything reads or writes there: a kill in the middle of a write leaves its
  // temporary file behind, and nothing else would ever remove it.
  std::string cleanError;
  if (const int removed = engine::RemoveStaleTempFiles(folder.Path(), &cleanError); removed > 0) {
    engine::Log().info("Removed {} temporary file(s) left by an interrupted write", removed);
  }
  if (!cleanError.empty()) {
    engine::Log().warn("{}", cleanError);
  }
  services::ServicesOptions options;
  options.manualAds = manualAds;
  services_ = services::Services::Create(
      services::Settings::Load(folder.Path()), folder,
      [&runtime](services::Task task) { runtime.Post(std::move(task)); },
      TimeSystem::CurrentClock(), options);
  runtime_.GetAssets().SetAssetRoot(std::move(assetRoot));
  GameRoot::RegisterAssets(runtime_.GetAssets());
  const int memory = engine::Device::MemoryMb();
  // A machine that cannot tell its memory is treated as a roomy one.
  GameRoot::SetEnvironment(
      {services_.get(), folder.Path(), WHISKER_VERSION, memory > 0 ? memory : 4096});
}

GameBoot::~GameBoot() {
  // Destroys happen at the end of a frame: run one so the root's systems go before the
  // services they hold on to.
  GameRoot::Destroy();
  runtime_.Tick(0.0f);
  // The environment holds a raw pointer to the services, which are destroyed as a member right
  // after this body, so it is cleared here.
  GameRoot::SetEnvironment({});
}

void GameBoot::Start() {
  engine::Log().info("Content from {}", runtime_.GetAssets().AssetRoot().string());
  GameRoot::Load();
}

void GameBoot::FrameStart() {
  services_->Pump();
}

void GameBoot::OnPlatformEvent(const engine::PlatformEvent& event) {
  const bool minimized = std::holds_alternative<engine::WindowMinimizedEvent>(event);
  const bool restored = std::holds_alternative<engine::WindowRestoredEvent>(event);
  // Passes on only real changes of state: a second minimise while paused, or a restore while not
  // paused, is dropped. Events before the root exists are dropped too and leave paused_ as it was.
  if ((!minimized && !restored) || minimized == paused_ || !GameRoot::IsInit()) {
    return;
  }
  paused_ = minimized;
  GameRoot::Instance()->OnApplicationPause(minimized);
}

// With no root there is no session to save, so quitting then counts as a success. A game already
// minimised is not paused a second time; the check for unsaved changes then tells how its earlier
// save went. The result is kept for ExitCode, which main asks for after this call.
bool GameBoot::OnQuit() {
  if (!GameRoot::IsInit()) {
    return true;
  }
  if (!paused_) {
    paused_ = true;
    GameRoot::Instance()->OnApplicationPause(true);
  }
  lastSaveFailed_ = GameRoot::Instance()->UserData().HasUnsavedChanges();
  if (lastSaveFailed_) {
    engine::Log().error("The last save failed: this session's progress was not saved");
  }
  return !lastSaveFailed_;
}

// Errors are tested before the loading state, so a start that stopped reports its reason instead
// of "starting". A floor error shows here only once StopWhenTheFloorFails was called, the same
// condition Failed uses.
std::string GameBoot::Progress() const {
  if (const auto& error = GameRoot::StartError()) {
    return fmt::format("stopped: {}", *error);
  }
  if (stopOnFloorError_) {
    if (const auto error = FloorError()) {
      return fmt::format("stopped: {}", *error);
    }
  }
  if (!GameRoot::LoadComplete() || !GameRoot::IsInit()) {
    return "starting";
  }
  GameRoot& root = *GameRoot::Instance();
  const UserDataSystem& user = root.UserData();
  if (user.CurMode == nullptr) {
    return fmt::format("mode {}", GameTypeName(root.CurGameType));
  }
  return fmt::format("mode {}, stage {}, money {}, gems {}", GameTypeName(root.CurGameType),
                     user.CurMode->GetStageData().StageIdx,
                     user.CurMode->Money().Value().ToString(), user.Cash.Value());
}

bool GameBoot::Failed() const {
  return GameRoot::StartError().has_value() || (stopOnFloorError_ && FloorError().has_value());
}

// An empty result means either that no error was recorded or that there is no root or no
// restaurant floor yet, so it does not prove that a floor is running.
std::optional<std::string> GameBoot::FloorError() const {
  GameRoot* root = GameRoot::IsInit() ? GameRoot::Instance() : nullptr;
  const InGameRestaurant* restaurant =
      root == nullptr ? nullptr : root->InGameSystem().GetInGame<InGameRestaurant>();
  return restaurant == nullptr ? std::nullopt : restaurant->LoadError();
}

}  // namespace app
