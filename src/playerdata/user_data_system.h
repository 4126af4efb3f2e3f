#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/config.h"
#include "engine/math/big_integer.h"
#include "engine/reactive/reactive_list.h"
#include "engine/reactive/reactive_property.h"
#include "engine/reactive/subscription.h"
#include "engine/time/date_time.h"
#include "playerdata/game_type.h"
#include "playerdata/records/ability_data.h"
#include "playerdata/records/boost_token_data.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/records/event_data.h"
#include "playerdata/records/helper_data.h"
#include "playerdata/records/item_data.h"
#include "playerdata/records/keyed_list.h"
#include "playerdata/records/owned_id_pool.h"
#include "playerdata/records/shop_data.h"
#include "playerdata/save/save_state.h"
#include "playerdata/user_data_mode.h"

namespace flatbuffers {
class FlatBufferBuilder;
}
namespace save_codec {
struct EncodeScratch;
}

namespace Varnholt {
class Tables;
namespace Data {
struct UserData;
}
}  // namespace Varnholt

// Which mode data CurMode points at.
enum class DataState : int { None = 0, Main = 1, Event = 2 };

// The one store of the player's persistent state: both play modes, the shared currencies,
// collections, options and records, and the save file. Views subscribe to the records' mirrors;
// every change asks for a save, which is written at most once per half second of real time.
class UserDataSystem {
 public:
  UserDataSystem();
  ~UserDataSystem();
  UserDataSystem(const UserDataSystem&) = delete;
  UserDataSystem& operator=(const UserDataSystem&) = delete;

  // The store the game runs on (the latest one made that still exists); records reach it to ask
  // for saves. Null when there is none.
  static UserDataSystem* Active();
  // Save(false) on the active store, when there is one.
  static void RequestSave();

  // ---- wiring, done once by the game root ----
  // The master data: slots are repaired against it, costume parts and piggy-bank steps read.
  // Varnholt::Tables::Instance() unless replaced (tests pass their own).
  void SetTables(const Varnholt::Tables* tables) { tables_ = tables; }
  // The folder of the save file and its backup.
  void SetDataFolder(std::filesystem::path folder) { dataFolder_ = std::move(folder); }
  // The game clock: TimeSystem::GetCurTime unless replaced (tests pass a fixed time).
  void SetClock(std::function<engine::DateTime()> now) { now_ = std::move(now); }
  // What a No-Ads reward does (ProjectUtility::SetNoAds).
  void SetNoAdsHandler(std::function<void()> handler) { onNoAds_ = std::move(handler); }
  // Told when a costume grade changed, so the merge badge can be recomputed.
  void SetCostumeMergeHandler(std::function<void()> handler) {
    onCostumeMerge_ = std::move(handler);
  }

  // ---- saving ----
  // true: writes the file now; false: asks for the debounced write.
  void Save(bool Immediately);
  // Per frame, after the data load. Counts the frame's unscaled time: a time scale of 0 (pause
  // screens, slow motion) must not hold a save back. The first form reads the running frame.
  void Update();
  void Update(float unscaledDeltaTime);
  std::filesystem::path GetSaveFilePath() const;
  std::filesystem::path GetBackUpSaveFilePath() const;
  // The save as it was before the last successful write: what a damaged save falls back to.
  std::filesystem::path GetLastGoodSaveFilePath() const;
  // Writes flush file and folder to the disk (the default). Off only for benchmarks.
  void SetSyncWrites(bool sync) { syncWrites_ = sync; }
  // Game seconds per real second of this process (a headless run with --speed; 1 otherwise).
  // The debounced save then waits its half second in real time, which is speed times as much
  // frame time: a fast run writes (and flushes to disk) a few times per real second instead of
  // twice per game second, and a crash still loses no more than half a real second of the run.
  // Immediate saves (leaving, pausing, stage changes) are written at once as always.
  static void SetRunSpeed(double gameSecondsPerRealSecond);
  static double RunSpeed() { return runSpeed_; }
  // Builds the buffer from the whole state and replaces the save file with it atomically.
  // False when nothing was written (logged); the state then counts as unsaved and the next
  // request writes it.
  bool SaveFile();
  // The buffer SaveFile writes, built from the store as it is now, in one walk over it; valid
  // until the next build.
  std::span<const std::uint8_t> BuildSaveBuffer();
  // A write failed and no later one has succeeded.
  bool HasUnsavedChanges() const { return unsaved_; }
  // Saving is refused for this run: a save that could not be read could not be moved out of the
  // way either, and must not be overwritten.
  bool IsSavingBlocked() const { return savingBlocked_; }

  // ---- loading ----
  // Promotes a backup, else reads the save, else keeps the fresh state; CurMode and DataState
  // are set on return in every case. A save that fails its checks is moved aside and the last
  // good copy is loaded in its place; only when that fails too does the game start fresh.
  // A file that cannot be read at all (no permission, an I/O error, not a regular file) is no
  // damaged save: nothing is moved or written and LoadError tells why.
  void Load();
  // Set by Load when a save could not be read: the game must stop, for going on would put a
  // fresh player over a save that may be fine.
  const std::optional<std::string>& LoadError() const { return loadError_; }
  // Applies the buffer last read (flatBufferUserData); false, and nothing changed, when it is
  // not a usable save.
  bool ConnectReadOnlyDatas();
  // The root of the buffer last built or read, or null.
  const Varnholt::Data::UserData* flatBufferUserData() const;
  const std::vector<std::uint8_t>& flatBufferBytes() const { return flatBufferBytes_; }

  // ---- modes ----
  void InitDataState() { dataState_ = ::DataState::None; }
  void ChangeDataMode(::DataState state);
  ::DataState GetDataState() const { return dataState_; }
  bool IsMainState() const { return dataState_ == ::DataState::Main; }
  UserDataEvent& CurEventData() { return *eventData; }

  // ---- rewards and collections ----
  // Grants (or, negative, takes) a currency or key item; see Config::RewardType. False, and
  // nothing changed, when a gem or item amount does not fit in 32 bits or no mode is loaded.
  bool SetReward(int rewardType, int rewardIdx, const engine::BigInteger& rewardCnt,
                 bool hudRefresh);
  // -1 (any negative) copies both currencies to the HUD, 1 the money, 2 the gems.
  void SyncHUDCurrency(int currencyID);
  // Gives the costume the smallest free owned id from 1 upward and appends it.
  void AddCostume(std::shared_ptr<::CostumeData> costume);
  // The owned costume of that id (CostumeData::Idx), or null.
  std::shared_ptr<::CostumeData> FindOwnedCostume(int idx) const;
  void EquipCostume(int idx);
  void UnEquipCostume(int idx);
  void AddPiggyCash();

  // ---- records ----
  // The extra argument (shop box, event theme) is used only by OpenSuitCase and
  // SeasonalMissionClear.
  void SetRecordValue(Config::RecordKeys key, int value, std::optional<int> arg = std::nullopt);
  int GetRecordValue(Config::RecordKeys key, std::optional<int> arg = std::nullopt) const;
  void AddRecordCount(Config::RecordCountKeys key, int count,
                      std::optional<int> arg = std::nullopt);
  int GetRecordCount(Config::RecordCountKeys key, std::optional<int> arg = std::nullopt) const;
  static std::string RecordCountKeyText(Config::RecordCountKeys key, std::optional<int> arg);
  static std::string RecordValueKeyText(Config::RecordKeys key, std::optional<int> arg);

  // The whole state as the file would hold it, and back.
  SaveState CaptureState() const;

  // ---- the state (names as the rest of the game uses them) ----
  const std::string dataFileName = "Master.dat";
  const float saveWaitStandardTime = 0.5f;
  // In double: a fast run's wait is far beyond what a float still counts in frame steps.
  double deltaTime = 0.0;
  bool saving = false;

  bool Bgm = true;
  bool Effect = true;
  bool Vib = true;
  bool SlowGraphic = false;
  Config::Language Language = Config::Language::ko;
  engine::ReactiveProperty<int> Cash{0};
  std::vector<std::string> BuyInappIds;
  // Store transactions whose grant is saved but not yet confirmed to the store.
  std::vector<std::string> GrantedPurchases;
  std::vector<std::string> Tutorial;
  KeyedList<std::string, int> RecordCount;
  KeyedList<std::string, int> RecordValue;
  engine::ReactiveList<std::string> GameNotifications;
  engine::ReactiveList<std::shared_ptr<::AbilityData>> AbilityData;
  engine::ReactiveList<std::shared_ptr<::CostumeData>> CostumeData;
  engine::ReactiveList<int> EquipCostumes;
  engine::ReactiveList<std::shared_ptr<::BoostTokenData>> BoostTokenData;
  int PiggyCash = 0;
  engine::DateTime BoostEndTime;
  engine::ReactiveList<std::shared_ptr<::ItemData>> ItemData;
  ::ShopData ShopData;
  ::HelperData HelperData;
  engine::DateTime LastHelpedTime;
  IUserDataMode* CurMode = nullptr;
  std::unique_ptr<UserDataMain> mainData;
  std::unique_ptr<UserDataEvent> eventData;
  ::EventData userEventData;
  GameType LastMode = GameType::Main;
  // The stage-clear keys of the stages before the key tutorial were granted once by a load.
  bool StageClearKeysFilled = false;
  engine::ReactiveProperty<engine::BigInteger> HUDMoney{engine::BigInteger(0)};
  engine::ReactiveProperty<int> HUDCash{0};

  // Called by CostumeData::GradeUp.
  void NotifyCostumeMergeChanged();

 private:
  engine::DateTime Now() const;
  const Varnholt::Tables* MasterData() const;
  bool ReadyToSave();
  // Fills the store from a checked state (the repairs against the master data and the clock
  // included); cannot fail. Texts are moved out of the state.
  void ApplyState(SaveState& state);
  void ApplyMode(UserDataMain& mode, const SaveState::Mode& saved);
  void RebuildSlots(StageData& stage, int stageIdx, const std::vector<SaveState::Slot>& saved);
  // A stage without its cashier (or its chef, where the stage has chefs) gets them as a new
  // stage does; saves from before the stage set-up existed hold no staff at all. A repair of a
  // loaded save is logged and saved; a fresh state is only completed.
  enum class RepairOf { LoadedSave, FreshState };
  void RepairStaff(StageData& stage, std::string_view modeName, RepairOf of = RepairOf::LoadedSave);
  void CompleteNewPlayerStages();
  void BackFillStageClearKeys();
  void RepairLastMode();
  // Back to the constructor's state, keeping the shared record objects (their subscribers stay).
  void ResetToFreshState();
  // One save file read and checked, not yet applied.
  struct CheckedFile {
    enum class Status { Missing, Usable, Damaged, Failed };
    Status status = Status::Missing;
    std::vector<std::uint8_t> bytes;
    std::optional<SaveState> state;
    std::string why;
    std::vector<std::string> clamped;  // values brought into range; saved again once used
  };
  CheckedFile ReadChecked(const std::filesystem::path& path);
  void UseFile(CheckedFile& file);
  // False when the file could not be moved; saving is then blocked for the run.
  bool MoveDamagedAside(const std::filesystem::path& path, std::string_view what,
                        const std::string& why);
  void StopLoad(std::string why);
  void PointCurModeAtLastMode();
  void WatchCostumeIds();

  static inline double runSpeed_ = 1.0;

  const Varnholt::Tables* tables_ = nullptr;
  std::filesystem::path dataFolder_;
  std::function<engine::DateTime()> now_;
  std::function<void()> onNoAds_;
  std::function<void()> onCostumeMerge_;
  ::DataState dataState_ = ::DataState::None;
  std::vector<std::uint8_t> flatBufferBytes_;
  // Kept from save to save: the next one builds in the room the last one grew.
  std::unique_ptr<flatbuffers::FlatBufferBuilder> saveBuilder_;
  std::unique_ptr<save_codec::EncodeScratch> saveScratch_;
  bool loaded_ = false;
  bool unsaved_ = false;
  bool savingBlocked_ = false;
  // The save file on disk is one this store read and checked, or wrote: only such a file may
  // become the last good copy.
  bool mainKnownGood_ = false;
  bool syncWrites_ = true;
  std::optional<std::string> loadError_;
  OwnedIdPool costumeIds_;
  // The wardrobe's records between the clear and the refill of a load; kept for its room.
  std::vector<std::shared_ptr<::CostumeData>> spareCostumes_;
  // The last load's decoded save, kept for the room of its lists.
  SaveState reloadState_;
  engine::SubscriptionGroup costumeIdWatch_;
  UserDataSystem* previousActive_ = nullptr;
};
