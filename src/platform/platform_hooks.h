#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "engine/time/date_time.h"

namespace Varnholt {
class Tables;
}

// What the service wrappers need of the rest of the game, wired by the game root. Each hook
// left empty does the least: a query answers "no" (or 0, or none) and an action does nothing.
struct PlatformHooks {
  enum class PlayerDataState { NoRoot, NoUserData, NoCurMode, Ready };

  // The root's general loading cover (spinner form when worldTranslate is false) and toast.
  std::function<void(bool worldTranslate)> showLoading;
  std::function<void(bool immediately)> hideLoading;
  // Opens the toast with an empty title and the localised text of the key.
  std::function<void(const std::string& localizeKey)> showToast;

  // Player data: whether the root, its player data and the current play mode exist.
  std::function<PlayerDataState()> playerDataState;
  std::function<void(engine::DateTime)> setLastLoginTime;
  std::function<void(bool immediately)> save;
  // Writes the save at once (Save(true)); false when it could not be written.
  std::function<bool()> saveNow;
  // "Master.dat" and its backup, which the next load promotes over it.
  std::function<std::filesystem::path()> saveFilePath;
  std::function<std::filesystem::path()> backUpSaveFilePath;
  // What the save loader would find wrong with these bytes as a save; empty when nothing.
  std::function<std::string(std::span<const std::uint8_t> bytes)> checkSaveBytes;
  // The current play mode's stage index.
  std::function<int()> currentStageIndex;
  // Whether the player has ever bought anything in the store.
  std::function<bool()> hasBoughtAnything;

  // Game state.
  std::function<bool()> isMainGameType;
  // The event's mission order; read only while event play runs.
  std::function<int()> eventMissionOrder;
  std::function<bool()> hasNoAds;
  std::function<bool()> isPurchaseInProgress;
  std::function<bool()> isSignInInProgress;
  // The offline-time ability's percentage, 0 when not owned.
  std::function<float()> offlineTimeAbilityValue;
  // The sign-in wrapper's per-frame work.
  std::function<void()> updateSignIn;
  // The loaded master data; empty uses the loaded data asset.
  std::function<const Varnholt::Tables*()> tables;
  // Hands a step to the main thread from any thread: the root's main-thread queue, through
  // which the ad service's results arrive. Empty uses the runtime's queue.
  std::function<void(std::function<void()> step)> postToMain;
  // The root's WaitTimeAndCallback (scaled game time); empty uses the runtime's timers.
  std::function<void(float seconds, std::function<void()> callback)> waitTimeAndCallback;
};
