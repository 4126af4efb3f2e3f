/*
 * Keeps the player's state in memory, reads it from the save file and writes it back after
 * changes. Load decodes and checks a file completely before ApplyState touches the store, and
 * turns to the last good copy or a fresh state when the save is damaged. Game actions change the
 * store and call Save(false), which just starts a wait, so Update must keep running for the file
 * to be written. mainData and eventData own the two play modes and CurMode points at one of them,
 * so code that replaces these objects must also set CurMode again.
 */
#include "playerdata/user_data_system.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <set>
#include <utility>

#include "core/time/time_system.h"
#include "engine/core/runtime.h"
#include "engine/device/data_folder.h"
#include "engine/log/log.h"
#include "masterdata/costume_tables.h"
#include "masterdata/define.h"
#include "masterdata/event_tables.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/save/save_codec.h"
#include "playerdata/save/save_encoder.h"
#include "playerdata/save/save_file.h"
#include "playerdata/save/save_fit.h"
#include "playerdata/save/store_save_source.h"
#include "user_data_generated.h"

namespace {

// The store that RequestSave works on. A newly made store takes the place and remembers the one
// before, and its destructor puts that one back, so nested stores must be destroyed in the reverse
// order of their making.
UserDataSystem* g_active = nullptr;

// The tutorial whose end means the stage-clear keys of earlier stages were granted in play.
constexpr std::string_view kKeysGrantedTutorial = "3";
// From this main stage on, a save without that tutorial gets the keys of every earlier stage.
constexpr int kBackFillFromStage = 4;

// Empty when the number does not fit in 32 bits: 2147483647 passes, 2147483648 gives nullopt.
std::optional<int> ToInt32(const engine::BigInteger& value) {
  const auto wide = value.ToInt64();
  if (!wide || *wide < std::numeric_limits<std::int32_t>::min() ||
      *wide > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(*wide);
}

// Gems are a 32-bit count; a sum past either end stops there instead of wrapping.
int SaturatedSum(int a, int b) {
  // Widened before the addition, since an int sum past the end would be undefined: 2147483647 + 1
  // becomes 2147483648 in 64 bits and is clamped back to 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

// Copied, not moved: both the store's keys and the decoded ones keep their room for the next
// load.
void RefillRecords(KeyedList<std::string, int>& list, const std::vector<SaveState::Record>& saved) {
  list.RefillUnique(saved.size(), [&saved](std::size_t i, std::string& key, int& value) {
    key.assign(saved[i].idx);
    value = saved[i].value;
  });
}

template <typename T>
void ReplaceList(engine::ReactiveList<T>& list, std::vector<T> items) {
  list.Clear();
  for (auto& item : items) {
    list.Add(std::move(item));
  }
}

}  // namespace

// Sets up a store without reading the save file. The clock is a replaceable function, so Now and
// what depends on it can run on another time. The store is active at once, but SaveFile refuses to
// write until loaded_ is set.
UserDataSystem::UserDataSystem()
    : mainData(std::make_unique<UserDataMain>()),
      eventData(std::make_unique<UserDataEvent>()),
      previousActive_(g_active) {
  dataFolder_ = engine::DataFolder::Resolve().Path();
  now_ = [] { return TimeSystem::GetCurTime(); };
  g_active = this;
  WatchCostumeIds();
}

// Keeps costumeIds_ in line with CostumeData, which AddCostume relies on to pick a free id. The
// handlers read Idx at the moment of the event, so an id has to be set before a costume joins the
// list and left alone while it is there.
void UserDataSystem::WatchCostumeIds() {
  // Every way a costume joins or leaves the wardrobe keeps the id pool in step.
  costumeIdWatch_.Add(CostumeData.ObserveAdd([this](const auto& added) {
    if (added.value) {
      costumeIds_.Add(added.value->Idx);
    }
  }));
  costumeIdWatch_.Add(CostumeData.ObserveRemove([this](const auto& removed) {
    if (removed.value) {
      costumeIds_.Remove(removed.value->Idx);
    }
  }));
  costumeIdWatch_.Add(CostumeData.ObserveReplace([this](const auto& replaced) {
    // The old id goes out before the new one comes in. When both costumes have the same id, the
    // other order would end with the id marked free although it is in use.
    if (replaced.old_value) {
      costumeIds_.Remove(replaced.old_value->Idx);
    }
    if (replaced.new_value) {
      costumeIds_.Add(replaced.new_value->Idx);
    }
  }));
  costumeIdWatch_.Add(CostumeData.ObserveReset([this] { costumeIds_.Clear(); }));
}

UserDataSystem::~UserDataSystem() {
  if (g_active == this) {
    g_active = previousActive_;
  }
}

UserDataSystem* UserDataSystem::Active() {
  return g_active;
}

void UserDataSystem::RequestSave() {
  if (g_active != nullptr) {
    g_active->Save(false);
  }
}

const Varnholt::Tables* UserDataSystem::MasterData() const {
  // Tables set on this store win over the shared instance. The result can be null, so a caller has
  // to test it before use.
  return tables_ != nullptr ? tables_ : Varnholt::Tables::Instance();
}

engine::DateTime UserDataSystem::Now() const {
  return now_ ? now_() : engine::DateTime();
}

void UserDataSystem::NotifyCostumeMergeChanged() {
  if (onCostumeMerge_) {
    onCostumeMerge_();
  }
}

// ---------------------------------------------------------------- saving

void UserDataSystem::Save(bool Immediately) {
  // An immediate save does not end a pending one: saving stays set, and the file is written again
  // when the wait runs out.
  if (Immediately) {
    SaveFile();
    return;
  }
  // The wait counts from the first request of a pending save, not the last: a floor that pays
  // more often than the wait would otherwise hold the save back for as long as it kept paying.
  if (!saving) {
    deltaTime = 0.0;
    saving = true;
  }
}

void UserDataSystem::Update() {
  const engine::Runtime* runtime = engine::Runtime::Current();
  Update(runtime != nullptr ? runtime->GetTime().unscaledDeltaTime : 0.0f);
}

void UserDataSystem::SetRunSpeed(double gameSecondsPerRealSecond) {
  // Slower than real time (or nonsense) waits the plain half second of frame time.
  runSpeed_ = std::isfinite(gameSecondsPerRealSecond) && gameSecondsPerRealSecond > 1.0
                  ? gameSecondsPerRealSecond
                  : 1.0;
}

void UserDataSystem::Update(float unscaledDeltaTime) {
  if (!saving) {
    return;
  }
  // The sum is tested before this frame's time is added, and it must be above the wait, not equal.
  // With a wait of 0.5, a speed of 1 and frames of 0.25 the sums are 0.25, 0.5 and 0.75, and the
  // fourth Update writes. A speed of 4 asks for more than 2.0.
  if (deltaTime > static_cast<double>(saveWaitStandardTime) * runSpeed_) {
    // Cleared before the write: a failing SaveFile is then not repeated every frame, and a later
    // change can start a new wait.
    saving = false;
    SaveFile();
    return;
  }
  deltaTime += unscaledDeltaTime;
}

std::filesystem::path UserDataSystem::GetSaveFilePath() const {
  return dataFolder_ / dataFileName;
}

std::filesystem::path UserDataSystem::GetBackUpSaveFilePath() const {
  std::filesystem::path backup = GetSaveFilePath();
  backup += ".backup";
  return backup;
}

std::filesystem::path UserDataSystem::GetLastGoodSaveFilePath() const {
  std::filesystem::path lastGood = GetSaveFilePath();
  lastGood += ".lastgood";
  return lastGood;
}

bool UserDataSystem::ReadyToSave() {
  // loadError_ is cleared at the start of every Load, so a later load that can read the files
  // lifts this refusal. Each refusal sets unsaved_, which a successful write clears.
  if (loadError_) {
    engine::Log().error("save refused: the save file could not be read and is left as it is");
    unsaved_ = true;
    return false;
  }
  if (!loaded_) {
    // A save file that has not been read yet must not be replaced by the fresh state.
    engine::Log().error("save refused: the save file has not been loaded yet");
    unsaved_ = true;
    return false;
  }
  if (savingBlocked_) {
    engine::Log().error("save refused: an unreadable save could not be moved aside and is kept");
    unsaved_ = true;
    return false;
  }
  return true;
}

bool UserDataSystem::SaveFile() {
  if (!ReadyToSave()) {
    return false;
  }
  try {
    // The span points into the builder, which the next build writes over, so the bytes are copied.
    // From here on flatBufferUserData shows this buffer, even if the write below fails.
    const std::span<const std::uint8_t> built = BuildSaveBuffer();
    flatBufferBytes_.assign(built.begin(), built.end());
    if (flatBufferBytes_.empty()) {
      unsaved_ = true;
      return false;
    }
    // The file being replaced becomes the last good copy only when it is known to be whole.
    const engine::IoResult written = save_file::WriteAtomic(
        GetSaveFilePath(), flatBufferBytes_,
        mainKnownGood_ ? GetLastGoodSaveFilePath() : std::filesystem::path(), syncWrites_);
    if (!written) {
      engine::Log().error("save failed, kept for the next try: {}", written.error);
      unsaved_ = true;
      return false;
    }
    // The save path now holds this buffer, so the next save may keep it as the last good copy.
    // After a load from the backup or the last good copy the flag is false for the first save, so
    // a file that was not found usable does not replace that copy.
    mainKnownGood_ = true;
    unsaved_ = false;
    return true;
  } catch (const std::exception& error) {
    engine::Log().error("save failed, kept for the next try: {}", error.what());
  } catch (...) {
    engine::Log().error("save failed, kept for the next try: unknown error");
  }
  unsaved_ = true;
  return false;
}

std::span<const std::uint8_t> UserDataSystem::BuildSaveBuffer() {
  if (saveBuilder_ == nullptr) {
    saveBuilder_ = std::make_unique<flatbuffers::FlatBufferBuilder>();
    saveScratch_ = std::make_unique<save_codec::EncodeScratch>();
  }
  save_codec::EncodeFrom(StoreSaveSource(*this), *saveBuilder_, *saveScratch_);
  // The span stays valid until the next build, as the builder is kept and used again.
  return {saveBuilder_->GetBufferPointer(), saveBuilder_->GetSize()};
}

// The pointer refers into flatBufferBytes_, so it must not be kept across a save or a load, which
// replace those bytes. After a load with clamped values it still shows what the file held, until
// the next save.
const Varnholt::Data::UserData* UserDataSystem::flatBufferUserData() const {
  if (flatBufferBytes_.empty()) {
    return nullptr;
  }
  return Varnholt::Data::GetUserData(flatBufferBytes_.data());
}

// Copies the store into plain values, field by field like StoreSaveSource, and has to be kept in
// step with it. The shop, event and invite parts are set even when they hold just start values.
// gamenotifications stays empty, so a decoded state that had some does not equal one captured
// after applying it.
SaveState UserDataSystem::CaptureState() const {
  SaveState s;
  const auto captureMode = [](UserDataMain& mode, SaveState::Mode& out) {
    out.money = mode.Money().Value();
    StageData& stage = mode.GetStageData();
    out.stageidx = stage.StageIdx;
    for (const auto& [key, slot] : stage.SlotState) {
      out.slotdatas.push_back(
          {slot->SlotGroup, slot->SlotCount, slot->Level, slot->ProductionTime, slot->ValueBuff});
    }
    for (const auto& [key, staff] : stage.StaffDatas) {
      out.staffdatas.push_back({staff->StaffType, staff->StaffCount, staff->StaffSpeed});
    }
    out.guestcount = stage.GuestCount;
    out.carcount = stage.CarCount;
    out.groupcount = stage.GroupCount;
    out.opendeskcount = stage.OpenSubDesk;
    out.lastlogintime = mode.LastLoginTime().Ticks();
    out.updatedata.assign(mode.UpdatedData().begin(), mode.UpdatedData().end());
    const MainFoodData& food = mode.GetMainFoodData();
    out.mainfooddata = SaveState::MainFood{food.SelectFood, food.ResetTime.Ticks()};
  };
  const auto captureCostume = [](const ::CostumeData& c) {
    return SaveState::Costume{c.CostumeIdx, c.CostumeGrade, c.CostumeLevel, c.Idx};
  };

  captureMode(*mainData, s.main);
  s.cash = Cash.Value();
  s.buyinappids = BuyInappIds;
  s.grantedpurchases = GrantedPurchases;
  s.tutorial = Tutorial;
  s.boostendtime = BoostEndTime.Ticks();
  for (const auto& ability : AbilityData) {
    s.abilitydatas.push_back({ability->Idx, ability->Level});
  }
  for (const auto& package : ShopData.packageDatas) {
    s.packagedatas.push_back({package->PackageIdx, package->PackagedRewardGroup,
                              package->StartTime.Ticks(), package->BuyCount});
  }
  std::string language = Config::EnumName(Language);
  if (!save_codec::IsLanguageName(language)) {
    // A file with it could not be loaded again: the player would lose the whole save.
    engine::Log().error("language {} has no name; saved as ko", language);
    language = Config::EnumName(Config::Language::ko);
  }
  s.optiondata = {std::move(language), Bgm, Effect, SlowGraphic, Vib};
  for (const auto& [key, count] : RecordCount) {
    s.recordcount.push_back({key, count});
  }
  for (const auto& costume : CostumeData) {
    s.costumedatas.push_back(captureCostume(*costume));
  }
  s.equipcostumes.assign(EquipCostumes.begin(), EquipCostumes.end());
  for (const auto& item : ItemData) {
    s.itemdatas.push_back({item->ItemIdx, item->ItemCount});
  }
  SaveState::Shop shop;
  shop.freeopentime = ShopData.AdCreateTime.Ticks();
  shop.lastpurchasepackage = ShopData.LastPurchasePackage.Value();
  shop.purchasedpackages.assign(ShopData.PurchasePackages.begin(), ShopData.PurchasePackages.end());
  shop.dailybuytime = ShopData.DailyBuyTime.Value().Ticks();
  shop.loginshowpopuptime = ShopData.LoginShowPopupTime.Ticks();
  shop.loginshowpopuplastidx = ShopData.LoginShowPopupLastIdx;
  s.shopdatas = std::move(shop);
  for (const auto& token : BoostTokenData) {
    s.tokendata.push_back({token->TokenIdx, token->TokenEndtime.Ticks()});
  }
  for (const auto& [key, value] : RecordValue) {
    s.recordvalue.push_back({key, value});
  }
  s.piggycash = PiggyCash;

  SaveState::Invite invite;
  // The mirror, not the plain field: before a save was loaded the two are not bound.
  invite.idx = HelperData.InviteHelperProperty.Value();
  invite.resettime = HelperData.ResetTime.Ticks();
  for (const auto& helper : HelperData.InviteList) {
    SaveState::Helper entry;
    entry.idx = helper.Index;
    for (const auto& costume : helper.EquipCostumes) {
      entry.costumedatas.push_back(captureCostume(*costume));
    }
    invite.helperlist.push_back(std::move(entry));
  }

  SaveState::Event event;
  event.idx = userEventData.EventIdx;
  event.premiumpass = userEventData.PremiumPassProperty.Value();
  event.missionorder = userEventData.MissionOrderProperty.Value();
  captureMode(*eventData, event.mode);
  event.theme = userEventData.EventTheme;
  for (const auto& cat : userEventData.EventStaffs) {
    event.rapidstaffs.push_back({cat.Idx, cat.EndTime.Ticks()});
  }
  event.rapidstaffshowtime = userEventData.EventStaffShowTime.Ticks();
  s.eventdata = std::move(event);
  s.lastmode = static_cast<int>(LastMode);
  s.invitedata = std::move(invite);
  s.lasthelpedtime = LastHelpedTime.Ticks();
  s.stageclearkeysfilled = StageClearKeysFilled;
  return s;
}

// ---------------------------------------------------------------- loading

void UserDataSystem::Load() {
  // The backup is tried first, then the save, then the last good copy. Failed means a file could
  // not be read, and it ends the load with nothing applied. Damaged means it was read but its
  // content cannot be used, and the next candidate is tried. Missing leads on from the backup to
  // the save, and at the save it means a new player.
  loadError_.reset();
  try {
    CheckedFile backup = ReadChecked(GetBackUpSaveFilePath());
    if (backup.status == CheckedFile::Status::Failed) {
      StopLoad(backup.why);
      return;
    }
    if (backup.status == CheckedFile::Status::Usable) {
      // New mode objects: nothing may keep pointing at the old ones.
      mainData = std::make_unique<UserDataMain>();
      eventData = std::make_unique<UserDataEvent>();
      // Without these two lines PointCurModeAtLastMode, called at the end of ApplyState, could
      // find the state unchanged and leave CurMode on the object just destroyed.
      CurMode = nullptr;
      dataState_ = ::DataState::None;
      // The save file under it was not read, so it is not taken as the last good copy.
      mainKnownGood_ = false;
      UseFile(backup);
      // The restored state goes to the save file first; only once it is there is the backup
      // dropped, so a failed write promotes the same backup again at the next load.
      if (SaveFile()) {
        std::string error;
        if (!save_file::Remove(GetBackUpSaveFilePath(), &error)) {
          engine::Log().error("{}", error);
          if (!save_file::MoveAside(GetBackUpSaveFilePath(), Now(), &error)) {
            engine::Log().error("{}; it will be promoted again at the next load", error);
          }
        }
        engine::Log().info("restored the save from its backup");
      } else {
        engine::Log().error("the restored save could not be written; the backup is kept");
      }
      return;
    }
    if (backup.status == CheckedFile::Status::Damaged) {
      // Not promoted; the save file is read as if there had been no backup.
      MoveDamagedAside(GetBackUpSaveFilePath(), "backup", backup.why);
    }

    CheckedFile main = ReadChecked(GetSaveFilePath());
    switch (main.status) {
      case CheckedFile::Status::Missing:
        // There is no file that a save could destroy, so writing is allowed at once. The last good
        // copy is not looked at here: it is read only when the save is damaged.
        loaded_ = true;
        mainKnownGood_ = false;
        if (dataState_ != ::DataState::Main) {
          CurMode = mainData.get();
          dataState_ = ::DataState::Main;
        }
        CompleteNewPlayerStages();
        return;
      case CheckedFile::Status::Failed:
        StopLoad(main.why);
        return;
      case CheckedFile::Status::Usable:
        UseFile(main);
        mainKnownGood_ = true;
        return;
      case CheckedFile::Status::Damaged:
        break;
    }

    // Looked at before anything is moved: when it cannot be read, everything stays as it is.
    CheckedFile lastGood = ReadChecked(GetLastGoodSaveFilePath());
    if (lastGood.status == CheckedFile::Status::Failed) {
      StopLoad(
          fmt::format("the save \"{}\" is damaged ({}) and its last good copy cannot be "
                      "read: {}",
                      GetSaveFilePath().string(), main.why, lastGood.why));
      return;
    }
    if (!MoveDamagedAside(GetSaveFilePath(), "save", main.why)) {
      // The damaged file still lies at the save path, and the next write would replace it.
      // Blocking keeps it, at the price that play from here on is not written.
      savingBlocked_ = true;
    }
    mainKnownGood_ = false;
    if (lastGood.status == CheckedFile::Status::Usable) {
      engine::Log().warn("continuing from the last good save \"{}\"",
                         GetLastGoodSaveFilePath().string());
      UseFile(lastGood);
      // Master.dat is written again soon; the copy stays as it is until then.
      Save(false);
      return;
    }
    if (lastGood.status == CheckedFile::Status::Damaged) {
      MoveDamagedAside(GetLastGoodSaveFilePath(), "last good save", lastGood.why);
    }
    engine::Log().warn("starting with a fresh player state");
    loaded_ = true;
    ResetToFreshState();
  } catch (const std::exception& error) {
    engine::Log().error("loading the save failed: {}; starting fresh", error.what());
    // The exception may have come from the middle of ApplyState or from a file step, so it is not
    // known what lies on disk; writing the fresh state could destroy a usable save.
    savingBlocked_ = true;
    ResetToFreshState();
  }
}

UserDataSystem::CheckedFile UserDataSystem::ReadChecked(const std::filesystem::path& path) {
  CheckedFile file;
  save_file::ReadResult read = save_file::Read(path);
  switch (read.status) {
    case save_file::ReadResult::Status::Missing:
      return file;
    case save_file::ReadResult::Status::Failed:
      file.status = CheckedFile::Status::Failed;
      file.why = std::move(read.error);
      return file;
    case save_file::ReadResult::Status::Damaged:
      file.status = CheckedFile::Status::Damaged;
      file.why = std::move(read.error);
      return file;
    case save_file::ReadResult::Status::Read:
      break;
  }
  // Taken as damaged until both the decoding and the check against the tables leave why empty.
  file.status = CheckedFile::Status::Damaged;
  // Decoded into the state of the load before, whose lists and keys are reused; a file that
  // is not used gives it back.
  SaveState state = std::move(reloadState_);
  file.why = save_codec::DecodeInto(read.bytes, state);
  if (file.why.empty()) {
    // Without master data the numbers go unchecked, and a file that decodes is taken as it is.
    // FitToTables may change state and names what it changed in clamped.
    if (const Varnholt::Tables* tables = MasterData()) {
      save_codec::FitResult fit = save_codec::FitToTables(state, *tables);
      file.why = std::move(fit.damage);
      file.clamped = std::move(fit.clamped);
    }
  }
  if (!file.why.empty()) {
    reloadState_ = std::move(state);
    return file;
  }
  file.status = CheckedFile::Status::Usable;
  file.bytes = std::move(read.bytes);
  file.state = std::move(state);
  return file;
}

// Makes a Usable file the store's content. file.state is read without a test, so a file of another
// status must not come here. The bytes are moved out, so the CheckedFile is used up afterwards.
void UserDataSystem::UseFile(CheckedFile& file) {
  flatBufferBytes_ = std::move(file.bytes);
  loaded_ = true;
  for (const std::string& note : file.clamped) {
    engine::Log().warn("save value out of range: {}", note);
  }
  ApplyState(*file.state);
  // ApplyState has moved some of the lists out, so this is no copy of the store, just memory for
  // the next decoding.
  reloadState_ = std::move(*file.state);
  file.state.reset();
  // The file still holds the values that were out of range; the requested save replaces them, or
  // the next load would have to clamp them again.
  if (!file.clamped.empty()) {
    Save(false);
  }
}

// Returns whether the path is free again; Load blocks saving when the save itself could not be
// moved.
bool UserDataSystem::MoveDamagedAside(const std::filesystem::path& path, std::string_view what,
                                      const std::string& why) {
  std::string moveError;
  const auto aside = save_file::MoveAside(path, Now(), &moveError);
  if (aside) {
    engine::Log().error("{} \"{}\" cannot be used ({}); moved to \"{}\"", what, path.string(), why,
                        aside->string());
    return true;
  }
  engine::Log().error("{} \"{}\" cannot be used ({}), and {}", what, path.string(), why, moveError);
  return false;
}

// Ends a load without applying anything. Setting loadError_ makes ReadyToSave refuse every write
// until another Load clears it, so a file that could not be read is not replaced by the state in
// memory.
void UserDataSystem::StopLoad(std::string why) {
  loadError_ = fmt::format(
      "{}. Nothing was changed; make the file a readable save (or move it away) and start again.",
      why);
  engine::Log().error("the save cannot be read: {}", *loadError_);
  // The store stays as it was; CurMode must still point somewhere for the callers.
  if (CurMode == nullptr) {
    CurMode = mainData.get();
    dataState_ = ::DataState::Main;
  }
}

// Applies the bytes in flatBufferBytes_ again without reading the disk. Decoding and the check run
// before ApplyState, so false means the store's content is unchanged.
bool UserDataSystem::ConnectReadOnlyDatas() {
  // Decoded into the state kept from the last reload, whose lists and keys are reused.
  SaveState& state = reloadState_;
  if (std::string error = save_codec::DecodeInto(flatBufferBytes_, state); !error.empty()) {
    engine::Log().error("save buffer not applied: {}", error);
    return false;
  }
  bool clamped = false;
  if (const Varnholt::Tables* tables = MasterData()) {
    const save_codec::FitResult fit = save_codec::FitToTables(state, *tables);
    if (!fit.Fits()) {
      engine::Log().error("save buffer not applied: {}", fit.damage);
      return false;
    }
    for (const std::string& note : fit.clamped) {
      engine::Log().warn("save value out of range: {}", note);
    }
    clamped = !fit.clamped.empty();
  }
  ApplyState(state);
  if (clamped) {
    Save(false);
  }
  return true;
}

// Puts the store back to a new player's values in place, apart from the two mode objects, which
// are replaced: pointers to the old ones are dead from here on, so CurMode is set again below. A
// field added to the store needs its start value here too, or it survives from the state before.
void UserDataSystem::ResetToFreshState() {
  mainData = std::make_unique<UserDataMain>();
  eventData = std::make_unique<UserDataEvent>();
  Bgm = true;
  Effect = true;
  Vib = true;
  SlowGraphic = false;
  Language = Config::Language::ko;
  Cash.Set(0);
  BuyInappIds.clear();
  GrantedPurchases.clear();
  Tutorial.clear();
  RecordCount.Clear();
  RecordValue.Clear();
  GameNotifications.Clear();
  AbilityData.Clear();
  CostumeData.Clear();
  EquipCostumes.Clear();
  BoostTokenData.Clear();
  PiggyCash = 0;
  BoostEndTime = engine::DateTime();
  ItemData.Clear();
  ShopData.packageDatas.clear();
  ShopData.AdCreateTime = engine::DateTime();
  ShopData.LastPurchasePackage.Set(-1);
  ShopData.PurchasePackages.Clear();
  ShopData.DailyBuyTime.Set(engine::DateTime());
  ShopData.LoginShowPopupTime = engine::DateTime();
  ShopData.LoginShowPopupLastIdx = 0;
  HelperData.InviteHelper = -1;
  HelperData.InviteHelperProperty.Set(-1);
  HelperData.ResetTime = engine::DateTime();
  HelperData.InviteList.clear();
  LastHelpedTime = engine::DateTime();
  userEventData.EventIdx = 0;
  userEventData.EventTheme = 0;
  userEventData.EventStaffs.clear();
  userEventData.EventStaffShowTime = engine::DateTime();
  userEventData.PremiumPassProperty.Set(false);
  userEventData.MissionOrderProperty.Set(0);
  LastMode = GameType::Main;
  StageClearKeysFilled = false;
  HUDMoney.Set(engine::BigInteger(0));
  HUDCash.Set(0);
  CurMode = mainData.get();
  dataState_ = ::DataState::Main;
  CompleteNewPlayerStages();
}

void UserDataSystem::CompleteNewPlayerStages() {
  // A new player's first save holds what a loaded one would: the event stage the player has
  // not entered yet keeps the staff a stage starts with, so no load has to add them. (The main
  // stage is built by the first stage's set-up.)
  RepairStaff(eventData->GetStageData(), "event", RepairOf::FreshState);
}

// Matches the saved slots with the machine table. A saved slot is kept when the stage has its
// machine, and a machine without a saved slot starts with count 0 and level 1. With machines 1, 2,
// 3 and saved slots 2, 2, 9, the first 2 is placed, the second 2 and the 9 are dropped, and 1 and
// 3 are added, giving the order 2, 1, 3.
void UserDataSystem::RebuildSlots(StageData& stage, int stageIdx,
                                  const std::vector<SaveState::Slot>& saved) {
  // A reload updates the slot records already there in place, through their mirrors, as it
  // does every other record it keeps; only machines new to the stage get new records.
  KeyedList<int, std::shared_ptr<SlotData>> previous = std::move(stage.SlotState);
  stage.SlotState.Clear();
  stage.SlotState.Reserve(saved.size());
  const auto place = [&stage, &previous](int group, int count, int level, float time, int buff) {
    std::shared_ptr<SlotData>* kept = previous.Find(group);
    if (kept == nullptr || !*kept) {
      stage.SlotState.AddUnique(group, std::make_shared<SlotData>(group, count, level, time, buff));
      return;
    }
    SlotData& slot = **kept;
    slot.ProductionTime = time;
    // Set through the properties, the count, level and buff reach whoever subscribed to the kept
    // record; a new record in its place would leave those subscribers on the old one.
    slot.SlotCountProperty.Set(count);
    slot.LevelProperty.Set(level);
    slot.BuffProperty.Set(buff);
    stage.SlotState.AddUnique(group, std::move(*kept));
    *kept = nullptr;
  };
  const auto* machines =
      MasterData() != nullptr ? MasterData()->GetTable<Varnholt::StageMachine>() : nullptr;
  if (machines == nullptr) {
    // Without the master data the saved slots are all there is; keep them, first of each number.
    engine::Log().warn("no machine table: slots of stage {} are not checked", stageIdx);
    for (const auto& slot : saved) {
      if (!stage.SlotState.ContainsKey(slot.index)) {
        place(slot.index, slot.openslot, slot.level, slot.cooltime, slot.buffvalue);
      }
    }
    return;
  }
  std::vector<const Varnholt::StageMachineData*> open;
  for (const auto& row : machines->DataList()) {
    if (row.stage() == stageIdx) {
      open.push_back(&row);
    }
  }
  for (const auto& slot : saved) {
    const auto it = std::find_if(open.begin(), open.end(), [&slot](const auto* row) {
      return row->machine_num() == slot.index;
    });
    if (it == open.end()) {
      continue;  // no such machine on the stage (or a repeated number): dropped
    }
    place(slot.index, slot.openslot, slot.level, slot.cooltime, slot.buffvalue);
    // Taking the row out does two things: a second saved slot of this number finds no match, and
    // the rows left in open at the end are the machines the save had no slot for.
    open.erase(it);
  }
  for (const auto* row : open) {
    place(row->machine_num(), 0, 1, static_cast<float>(row->manufacture_time()), 1);
  }
}

// Fills a mode from its saved part, for the main game and the event alike. The stage number is
// passed to RebuildSlots because stage.StageIdx still holds the old one at that point; it is set
// further down, before RepairStaff, which looks the stage up by it.
void UserDataSystem::ApplyMode(UserDataMain& mode, const SaveState::Mode& saved) {
  mode.Money().Set(saved.money);
  mode.SetLastLoginTime(engine::DateTime(saved.lastlogintime));
  StageData& stage = mode.GetStageData();
  RebuildSlots(stage, saved.stageidx, saved.slotdatas);
  // As the slots: the staff records of a type already there are refilled in place.
  KeyedList<int, std::shared_ptr<StaffData>> previousStaff = std::move(stage.StaffDatas);
  stage.StaffDatas.Clear();
  for (const auto& staff : saved.staffdatas) {
    std::shared_ptr<StaffData>* kept = previousStaff.Find(staff.type);
    if (kept != nullptr && *kept) {
      (*kept)->StaffCount = staff.count;
      (*kept)->SpeedProperty.Set(staff.speed);
      stage.StaffDatas.AddUnique(staff.type, std::move(*kept));
      *kept = nullptr;
    } else {
      stage.StaffDatas.AddUnique(staff.type,
                                 std::make_shared<StaffData>(staff.type, staff.count, staff.speed));
    }
  }
  stage.StageIdx = saved.stageidx;
  stage.GuestCount = saved.guestcount;
  stage.CarCount = saved.carcount;
  stage.GroupCount = saved.groupcount;
  stage.OpenSubDesk = saved.opendeskcount;
  ReplaceList(mode.UpdatedData(), saved.updatedata);
  if (saved.mainfooddata) {
    MainFoodData& food = mode.GetMainFoodData();
    food.SelectFood = saved.mainfooddata->foodslotidx;
    food.ResetTime = engine::DateTime(saved.mainfooddata->resettime);
    food.Create();
  }
  RepairStaff(stage, &mode == mainData.get() ? "main" : "event");
}

// Gives a stage the cashier, and on stages other than a Diner the chef, when its staff list lacks
// them. Without a table row for the stage nothing is changed, since the row's type decides whether
// a chef is needed.
void UserDataSystem::RepairStaff(StageData& stage, std::string_view modeName, RepairOf of) {
  const Varnholt::Tables* tables = MasterData();
  const auto* stages = tables != nullptr ? tables->GetTable<Varnholt::StageSet>() : nullptr;
  const Varnholt::StageSetData* row = stages != nullptr ? stages->GetData(stage.StageIdx) : nullptr;
  if (row == nullptr) {
    return;
  }
  const int cashier = static_cast<int>(Config::StaffType::Cashier);
  const int chef = static_cast<int>(Config::StaffType::Chef);
  const bool needsChef = row->type() != static_cast<int>(Config::StageType::Diner);
  const bool missingCashier = stage.StaffDatas.Find(cashier) == nullptr;
  const bool missingChef = needsChef && stage.StaffDatas.Find(chef) == nullptr;
  if (!missingCashier && !missingChef) {
    return;
  }
  const auto* define = tables->GetTable<Varnholt::Define>();
  const auto* speedRow = define != nullptr ? define->GetData("crew_move_speed") : nullptr;
  if (speedRow == nullptr) {
    engine::Log().error("the Define table has no \"crew_move_speed\"");
  }
  // Hundredths, as the stage set-up reads it: 150 walks at 1.5.
  const float speed = speedRow != nullptr ? static_cast<float>(speedRow->value()) / 100.0f : 1.0f;
  // Rebuilt in the set-up's order, cashier first, the staff already there kept as saved.
  std::vector<std::pair<int, std::shared_ptr<StaffData>>> staff;
  // Copies the pointer of a record already there, because the list is still walked below;
  // otherwise makes a record with count 1. On a stage that needs a chef and has one but no
  // cashier, this yields a new cashier first and then the saved chef.
  const auto take = [&stage, &staff, speed](int type) {
    if (std::shared_ptr<StaffData>* kept = stage.StaffDatas.Find(type)) {
      staff.emplace_back(type, *kept);
    } else {
      staff.emplace_back(type, std::make_shared<StaffData>(type, 1, speed));
    }
  };
  take(cashier);
  if (needsChef) {
    take(chef);
  }
  for (const auto& [type, record] : stage.StaffDatas) {
    if (type != cashier && type != chef) {
      staff.emplace_back(type, record);
    }
  }
  stage.StaffDatas.Clear();
  for (auto& [type, record] : staff) {
    stage.StaffDatas.Add(type, std::move(record));
  }
  // The staff a new player starts with is no repair of a save, so neither the warning nor the save
  // request applies.
  if (of == RepairOf::FreshState) {
    return;
  }
  engine::Log().warn("the {} stage {} had no {}: added as a new stage starts with", modeName,
                     stage.StageIdx,
                     missingCashier && missingChef ? "cashier and no chef"
                     : missingCashier              ? "cashier"
                                                   : "chef");
  Save(false);
}

// Puts a decoded state into the store, replacing lists and setting properties as it goes. Nothing
// is rolled back if it stops halfway, so callers check the state first. s is not const because
// lists are moved out of it; afterwards it serves just as memory for the next decoding.
void UserDataSystem::ApplyState(SaveState& s) {
  // Steps in the order the rest of the game has always seen them, so subscribers observe the
  // same sequence of changes.
  GameNotifications.Clear();
  Tutorial.clear();
  BuyInappIds.clear();
  GrantedPurchases.clear();
  // The reader checked the keys to be unique.
  RefillRecords(RecordCount, s.recordcount);

  mainData->Money().Set(s.main.money);
  mainData->SetLastLoginTime(engine::DateTime(s.main.lastlogintime));
  BoostEndTime = engine::DateTime(s.boostendtime);
  Cash.Set(s.cash);

  Language = Config::ParseEnum<Config::Language>(s.optiondata.language).value_or(Language);
  Bgm = s.optiondata.bgm;
  Effect = s.optiondata.effect;
  SlowGraphic = s.optiondata.slowgraphic;
  Vib = s.optiondata.vibration;

  PiggyCash = s.piggycash;
  // May hold a number that is no play mode until RepairLastMode runs near the end, so nothing in
  // between should act on it.
  LastMode = static_cast<GameType>(s.lastmode);
  LastHelpedTime = engine::DateTime(s.lasthelpedtime);
  HUDCash.Set(Cash.Value());
  StageClearKeysFilled = s.stageclearkeysfilled;

  ApplyMode(*mainData, s.main);

  // As the wardrobe below: records only this list holds are refilled, not made anew.
  std::vector<std::shared_ptr<::AbilityData>> spareAbilities;
  spareAbilities.reserve(AbilityData.Count());
  for (const auto& owned : AbilityData) {
    // A count of 1 means the list is the sole owner. A record held elsewhere too is left out, or
    // its holder would see it turn into another ability. With five records, one of them shared,
    // and six saved, four are refilled and two made new.
    if (owned && owned.use_count() == 1) {
      spareAbilities.push_back(owned);
    }
  }
  AbilityData.Clear();
  std::size_t nextSpareAbility = 0;
  for (const auto& saved : s.abilitydatas) {
    std::shared_ptr<::AbilityData> ability = nextSpareAbility < spareAbilities.size()
                                                 ? std::move(spareAbilities[nextSpareAbility++])
                                                 : std::make_shared<::AbilityData>();
    ability->Idx = saved.index;
    ability->Level = saved.level;
    ability->Create();
    AbilityData.Add(std::move(ability));
  }

  BuyInappIds = std::move(s.buyinappids);
  GrantedPurchases = std::move(s.grantedpurchases);
  Tutorial = std::move(s.tutorial);
  ReplaceList(GameNotifications, std::move(s.gamenotifications));

  // The pool is filled in the same pass, not by one notification per costume. Records that only
  // the wardrobe holds are refilled rather than made anew: a reload of a large wardrobe then
  // allocates nothing.
  costumeIdWatch_.Clear();
  std::vector<std::shared_ptr<::CostumeData>>& spare = spareCostumes_;
  spare.clear();
  spare.reserve(CostumeData.Count());
  for (const auto& owned : CostumeData) {
    if (owned && owned.use_count() == 1) {
      spare.push_back(owned);
    }
  }
  CostumeData.Clear();
  // Emptied by hand, as the handlers that would do it are off until WatchCostumeIds is called
  // below.
  costumeIds_.Clear();
  std::size_t nextSpare = 0;
  for (const auto& saved : s.costumedatas) {
    // Saved ids 1, 2, 2, 3 give three costumes: the second 2 is already in the pool and is
    // skipped.
    if (!costumeIds_.AddIfAbsent(saved.idx)) {
      continue;  // only the first costume of an id is kept
    }
    if (nextSpare < spare.size()) {
      std::shared_ptr<::CostumeData> costume = std::move(spare[nextSpare++]);
      costume->Idx = saved.idx;
      costume->CostumeIdx = saved.costumeidx;
      costume->CostumeGrade = saved.costumegrade;
      costume->CostumeLevel = saved.costumelevel;
      CostumeData.Add(std::move(costume));
    } else {
      CostumeData.Add(std::make_shared<::CostumeData>(saved.idx, saved.costumeidx,
                                                      saved.costumegrade, saved.costumelevel));
    }
  }
  spare.clear();  // the records not refilled go now
  // Watching starts again once the pool matches the list; started earlier, the handlers would
  // register the same ids a second time.
  WatchCostumeIds();
  ReplaceList(EquipCostumes, s.equipcostumes);

  ItemData.Clear();
  for (const auto& saved : s.itemdatas) {
    ItemData.Add(std::make_shared<::ItemData>(saved.itemidx, saved.itemcount));
  }

  // A save without this part leaves the store's values as they are; the invite and event parts
  // below work the same way.
  if (s.shopdatas) {
    ShopData.AdCreateTime = engine::DateTime(s.shopdatas->freeopentime);
    ShopData.LastPurchasePackage.Set(s.shopdatas->lastpurchasepackage);
    ReplaceList(ShopData.PurchasePackages, s.shopdatas->purchasedpackages);
    ShopData.DailyBuyTime.Set(engine::DateTime(s.shopdatas->dailybuytime));
    ShopData.LoginShowPopupTime = engine::DateTime(s.shopdatas->loginshowpopuptime);
    ShopData.LoginShowPopupLastIdx = s.shopdatas->loginshowpopuplastidx;
  }

  // Must follow the main mode's stage, the Tutorial list and ItemData, all set above: the first
  // two decide whether keys are due, and keys granted before ItemData is refilled would be cleared
  // with it.
  BackFillStageClearKeys();

  BoostTokenData.Clear();
  for (const auto& saved : s.tokendata) {
    BoostTokenData.Add(std::make_shared<::BoostTokenData>(saved.tokeidx, saved.endtime));
  }
  RefillRecords(RecordValue, s.recordvalue);

  if (s.invitedata) {
    HelperData.InviteHelper = s.invitedata->idx;
    HelperData.ResetTime = engine::DateTime(s.invitedata->resettime);
    HelperData.InviteList.clear();
    for (const auto& saved : s.invitedata->helperlist) {
      HelperInfoData helper;
      helper.Index = saved.idx;
      for (const auto& costume : saved.costumedatas) {
        helper.EquipCostumes.push_back(std::make_shared<::CostumeData>(
            costume.idx, costume.costumeidx, costume.costumegrade, costume.costumelevel));
      }
      HelperData.InviteList.push_back(std::move(helper));
    }
    HelperData.Create();
  }

  if (s.eventdata) {
    const SaveState::Event& e = *s.eventdata;
    userEventData.EventIdx = e.idx;
    userEventData.EventTheme = e.theme;
    userEventData.PremiumPassProperty.Set(e.premiumpass);
    userEventData.MissionOrderProperty.Set(e.missionorder);
    ApplyMode(*eventData, e.mode);
    const engine::DateTime now = Now();
    userEventData.EventStaffs.clear();
    for (const auto& cat : e.rapidstaffs) {
      const engine::DateTime end(cat.endtime);
      // An entry with the default end time has no end and stays; others stay while their end lies
      // ahead. An end equal to now counts as over, so with now at 100 ticks 101 is kept and 100 is
      // dropped.
      if (end == engine::DateTime() || end > now) {
        userEventData.EventStaffs.emplace_back(cat.idx, end);
      }
    }
    userEventData.EventStaffShowTime = engine::DateTime(e.rapidstaffshowtime);
  }

  // The order matters: the event's number is in place, LastMode is put right, then the HUD money
  // is taken from the mode it names, and CurMode follows last. Picked before the repair, the HUD
  // could show the money of an event that is over.
  RepairLastMode();
  HUDMoney.Set(LastMode == GameType::Event ? eventData->Money().Value()
                                           : mainData->Money().Value());
  PointCurModeAtLastMode();
}

// Grants the suitcase keys for main stages below the current one, once per save. On stage 5 with
// stages 1 to 5 in the table and no tutorial "3", the rewards of 1, 2, 3 and 4 are given; on stage
// 3 nothing happens, as the back-fill starts at 4.
void UserDataSystem::BackFillStageClearKeys() {
  const int stageIdx = mainData->GetStageData().StageIdx;
  if (StageClearKeysFilled || stageIdx < kBackFillFromStage ||
      std::find(Tutorial.begin(), Tutorial.end(), kKeysGrantedTutorial) != Tutorial.end()) {
    return;
  }
  const auto* stages =
      MasterData() != nullptr ? MasterData()->GetTable<Varnholt::StageSet>() : nullptr;
  if (stages == nullptr) {
    // Returning without setting StageClearKeysFilled leaves the keys due, so a later load that has
    // the table can still grant them.
    engine::Log().warn("no stage table: the stage-clear keys of earlier stages are not granted");
    return;
  }
  // The stages below the saved one that the table has, in stage order: bounded by the table,
  // whatever stage number the file holds.
  std::set<int> earlier;
  for (const auto& row : stages->DataList()) {
    if (row.stage() >= 1 && row.stage() < stageIdx) {
      earlier.insert(row.stage());
    }
  }
  for (const int k : earlier) {
    const Varnholt::StageSetData* row = stages->GetData(k);
    if (row == nullptr) {
      continue;
    }
    SetReward(static_cast<int>(Config::RewardType::Item), row->clear_reward_suitcasekey_idx(),
              engine::BigInteger(row->clear_reward_suitcasekey_count()), false);
  }
  // Saved with the keys (SetReward asked for the save), so the next start grants nothing.
  StageClearKeysFilled = true;
}

// Decides which mode the game resumes in and changes LastMode alone; the event's saved progress
// stays. The event is resumed if its number has a row in EventInfo and now lies between its dates,
// with the start included and the end not.
void UserDataSystem::RepairLastMode() {
  if (LastMode != GameType::Event) {
    // None, and any number that is no play mode, resumes the main game.
    LastMode = GameType::Main;
    return;
  }
  const int idx = userEventData.EventIdx;
  const auto* events =
      MasterData() != nullptr ? MasterData()->GetTable<Varnholt::EventInfo>() : nullptr;
  const Varnholt::EventInfoData* row =
      (idx >= 0 && events != nullptr) ? events->GetData(idx) : nullptr;
  if (row == nullptr) {
    LastMode = GameType::Main;
    return;
  }
  const engine::DateTime start = TimeSystem::GetConvertUSTimeFromString(row->start_date());
  const engine::DateTime end = TimeSystem::GetConvertUSTimeFromString(row->end_date());
  const engine::DateTime now = Now();
  if (!(start <= now && now < end)) {
    LastMode = GameType::Main;
  }
}

// Leaves CurMode alone when the state already matches, so code that replaces the mode objects must
// clear or set CurMode itself, as Load and ResetToFreshState do.
void UserDataSystem::PointCurModeAtLastMode() {
  const ::DataState target = LastMode == GameType::Event ? ::DataState::Event : ::DataState::Main;
  if (dataState_ != target || CurMode == nullptr) {
    CurMode = target == ::DataState::Event ? static_cast<IUserDataMode*>(eventData.get())
                                           : static_cast<IUserDataMode*>(mainData.get());
    dataState_ = target;
  }
}

// ---------------------------------------------------------------- modes

void UserDataSystem::ChangeDataMode(::DataState state) {
  // Switches the mode in play. None changes the state alone, and CurMode stays on the mode before.
  // LastMode and the HUD values are not updated here.
  if (state == dataState_) {
    return;
  }
  if (state == ::DataState::Event) {
    CurMode = eventData.get();
  } else if (state == ::DataState::Main) {
    CurMode = mainData.get();
  }
  dataState_ = state;
}

// ---------------------------------------------------------------- rewards

bool UserDataSystem::SetReward(int rewardType, int rewardIdx, const engine::BigInteger& rewardCnt,
                               bool hudRefresh) {
  using RewardType = Config::RewardType;
  // False means the reward was refused and nothing changed: money without a play mode, or a gem or
  // item amount past 32 bits. A type with no case here returns true without giving anything.
  switch (static_cast<RewardType>(rewardType)) {
    case RewardType::Currency:
      if (rewardIdx == static_cast<int>(Config::CurrencyID::Money)) {
        if (CurMode == nullptr) {
          engine::Log().error("money reward before a play mode was loaded: ignored");
          return false;
        }
        // Money goes to the mode in play, so the main game and the event earn apart, while the
        // gems below belong to the player.
        CurMode->Money().Set(CurMode->Money().Value() + rewardCnt);
      } else if (rewardIdx == static_cast<int>(Config::CurrencyID::Cash)) {
        const auto amount = ToInt32(rewardCnt);
        if (!amount) {
          engine::Log().error("gem reward {} does not fit in 32 bits: ignored",
                              rewardCnt.ToString());
          return false;
        }
        Cash.Set(SaturatedSum(Cash.Value(), *amount));
      }
      Save(false);
      break;
    case RewardType::Item: {
      const auto amount = ToInt32(rewardCnt);
      if (!amount) {
        engine::Log().error("item {} reward {} does not fit in 32 bits: ignored", rewardIdx,
                            rewardCnt.ToString());
        return false;
      }
      const auto stack =
          std::find_if(ItemData.begin(), ItemData.end(),
                       [rewardIdx](const auto& item) { return item->ItemIdx == rewardIdx; });
      // A negative amount is passed to a stack that exists but does not start one: without a
      // stack, -2 and 0 add nothing, while 3 makes a stack of 3.
      if (stack != ItemData.end()) {
        (*stack)->AddCount(*amount);
      } else if (rewardCnt.Sign() > 0) {
        ItemData.Add(std::make_shared<::ItemData>(rewardIdx, *amount));
      }
      Save(false);
      break;
    }
    case RewardType::NoAds:
      if (onNoAds_) {
        onNoAds_();
      } else {
        engine::Log().warn("no-ads reward with nothing to apply it");
      }
      break;
    default:
      break;  // costumes come through AddCostume
  }
  if (hudRefresh) {
    SyncHUDCurrency(rewardIdx);
  }
  return true;
}

void UserDataSystem::SyncHUDCurrency(int currencyID) {
  // A negative number refreshes both; a number that is neither money nor gems refreshes nothing.
  const bool money = currencyID < 0 || currencyID == static_cast<int>(Config::CurrencyID::Money);
  const bool cash = currencyID < 0 || currencyID == static_cast<int>(Config::CurrencyID::Cash);
  if (money && CurMode != nullptr) {
    HUDMoney.Set(CurMode->Money().Value());
  }
  if (cash) {
    HUDCash.Set(Cash.Value());
  }
}

void UserDataSystem::AddCostume(std::shared_ptr<::CostumeData> costume) {
  if (!costume) {
    return;
  }
  // The id is set before the costume joins the list, because the add handler registers the Idx it
  // finds then. A value the caller put there is overwritten.
  costume->Idx = costumeIds_.SmallestFree();
  CostumeData.Add(std::move(costume));
  Save(false);
}

std::shared_ptr<::CostumeData> UserDataSystem::FindOwnedCostume(int idx) const {
  for (const auto& owned : CostumeData) {
    if (owned && owned->Idx == idx) {
      return owned;
    }
  }
  return nullptr;
}

void UserDataSystem::EquipCostume(int idx) {
  const auto* infos =
      MasterData() != nullptr ? MasterData()->GetTable<Varnholt::CostumeInfo>() : nullptr;
  const auto partsOf = [infos](const ::CostumeData& c) -> std::optional<int> {
    const Varnholt::CostumeInfoData* row =
        infos != nullptr ? infos->GetData(c.CostumeIdx) : nullptr;
    return row != nullptr ? std::optional<int>(row->parts()) : std::nullopt;
  };

  // The raw pointer outlives the returned shared_ptr, since the wardrobe still owns the record
  // while it is used here.
  const ::CostumeData* costume = FindOwnedCostume(idx).get();
  if (costume == nullptr) {
    return;
  }
  const std::optional<int> parts = partsOf(*costume);
  if (!parts) {
    engine::Log().error("costume {} has no CostumeInfo row: not equipped", costume->CostumeIdx);
    return;
  }
  std::optional<int> replaced;
  // Looks for a worn costume on the same parts. parts holds a value here, so a worn one without a
  // CostumeInfo row compares unequal and stays on. A costume that is already worn can match
  // itself; it is then taken off and added again, not listed twice.
  for (const int worn : EquipCostumes) {
    const ::CostumeData* other = FindOwnedCostume(worn).get();
    if (other != nullptr && partsOf(*other) == parts) {
      replaced = worn;  // the last match wins
    }
  }
  if (replaced) {
    EquipCostumes.Remove(*replaced);
  }
  EquipCostumes.Add(idx);
  Save(false);
}

void UserDataSystem::UnEquipCostume(int idx) {
  EquipCostumes.Remove(idx);
  Save(false);
}

void UserDataSystem::AddPiggyCash() {
  const auto* define =
      MasterData() != nullptr ? MasterData()->GetTable<Varnholt::Define>() : nullptr;
  const auto* stepRow = define != nullptr ? define->GetData("piggybank_get_count") : nullptr;
  const auto* fullRow = define != nullptr ? define->GetData("piggybank_full_count") : nullptr;
  if (stepRow == nullptr || fullRow == nullptr) {
    engine::Log().error("piggybank_get_count or piggybank_full_count missing from Define");
    return;
  }
  const int full = fullRow->value();
  if (PiggyCash >= full) {
    return;
  }
  // With 8 in the bank, a step of 3 and a limit of 10, the sum 11 is cut to 10. No save is asked
  // for here, so the new amount reaches the file with a save requested elsewhere.
  PiggyCash = std::min(SaturatedSum(PiggyCash, stepRow->value()), full);
}

// ---------------------------------------------------------------- records

std::string UserDataSystem::RecordCountKeyText(Config::RecordCountKeys key,
                                               std::optional<int> arg) {
  // The text is the key under which the count is kept in the save, so changing the enumerator's
  // name or the suffix would cut the game off from counts already saved. Argument 2 makes the
  // OpenSuitCase text end in _2; for other keys the argument is ignored.
  std::string text = Config::EnumName(key);
  if (key == Config::RecordCountKeys::OpenSuitCase && arg) {
    text += "_" + std::to_string(*arg);
  }
  return text;
}

std::string UserDataSystem::RecordValueKeyText(Config::RecordKeys key, std::optional<int> arg) {
  std::string text = Config::EnumName(key);
  if (key == Config::RecordKeys::SeasonalMissionClear && arg) {
    text += "_" + std::to_string(*arg);
  }
  return text;
}

void UserDataSystem::SetRecordValue(Config::RecordKeys key, int value, std::optional<int> arg) {
  RecordValue.Set(RecordValueKeyText(key, arg), value);
  Save(false);
}

int UserDataSystem::GetRecordValue(Config::RecordKeys key, std::optional<int> arg) const {
  const int* value = RecordValue.Find(RecordValueKeyText(key, arg));
  // -1 stands for a value not recorded, so a stored -1 looks the same to the caller.
  return value != nullptr ? *value : -1;
}

void UserDataSystem::AddRecordCount(Config::RecordCountKeys key, int count,
                                    std::optional<int> arg) {
  const std::string text = RecordCountKeyText(key, arg);
  // The sum stops at the 32-bit ends instead of wrapping. Unlike SetRecordValue this asks for no
  // save, so the count reaches the file with a save requested elsewhere.
  if (int* existing = RecordCount.Find(text)) {
    *existing = SaturatedSum(*existing, count);
  } else {
    RecordCount.Add(text, count);
  }
}

int UserDataSystem::GetRecordCount(Config::RecordCountKeys key, std::optional<int> arg) const {
  const int* count = RecordCount.Find(RecordCountKeyText(key, arg));
  // A key not counted yet reads as 0, unlike the -1 of GetRecordValue.
  return count != nullptr ? *count : 0;
}
