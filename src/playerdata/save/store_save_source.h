/*
 * Lets the save encoder read a UserDataSystem directly: single values are returned and lists are
 * passed entry by entry to a callback. BuildSaveBuffer makes one for the length of an encode; it
 * holds a reference, so the store must outlive it and should not change meanwhile.
 * UserDataSystem::CaptureState walks the same fields into a SaveState, so a field added on one
 * side has to be added on the other.
 */
#pragma once

#include <string>
#include <string_view>

#include "core/config.h"
#include "engine/log/log.h"
#include "playerdata/save/save_codec.h"
#include "playerdata/save/save_encoder.h"
#include "playerdata/user_data_system.h"

// The player store as the save writer's source: the writer reads the records themselves, so a
// save walks the store once instead of copying it first.
class StoreSaveSource {
 public:
  // The language name is settled once here, and Options hands out this member. A name that
  // IsLanguageName refuses is replaced in the save alone; the store's own Language is not changed.
  explicit StoreSaveSource(const UserDataSystem& store) : u_(store) {
    language_ = Config::EnumName(store.Language);
    if (!save_codec::IsLanguageName(language_)) {
      // A file with it could not be loaded again: the player would lose the whole save.
      engine::Log().error("language {} has no name; saved as ko", language_);
      language_ = Config::EnumName(Config::Language::ko);
    }
  }

  void Money(bool event, std::string& out) const { out = Of(event).Money().Value().ToString(); }
  // The values are matched to the members of ModeFields by position, so their order here must
  // follow the order there.
  save_codec::ModeFields Mode(bool event) const {
    UserDataMain& mode = Of(event);
    const StageData& stage = mode.GetStageData();
    const MainFoodData& food = mode.GetMainFoodData();
    return {stage.StageIdx,
            stage.GuestCount,
            stage.CarCount,
            stage.GroupCount,
            stage.OpenSubDesk,
            mode.LastLoginTime().Ticks(),
            SaveState::MainFood{food.SelectFood, food.ResetTime.Ticks()}};
  }
  template <typename F>
  void ForEachSlot(bool event, F&& f) const {
    // The number written is the record's own SlotGroup, not the list key; RebuildSlots files a
    // slot under its group, so both agree. The pointers are not tested, so the list must hold no
    // null record.
    for (const auto& [key, slot] : Of(event).GetStageData().SlotState) {
      f(SaveState::Slot{slot->SlotGroup, slot->SlotCount, slot->Level, slot->ProductionTime,
                        slot->ValueBuff});
    }
  }
  template <typename F>
  void ForEachStaff(bool event, F&& f) const {
    for (const auto& [key, staff] : Of(event).GetStageData().StaffDatas) {
      f(SaveState::Staff{staff->StaffType, staff->StaffCount, staff->StaffSpeed});
    }
  }
  template <typename F>
  void ForEachUpdate(bool event, F&& f) const {
    for (const int order : Of(event).UpdatedData()) {
      f(order);
    }
  }
  int Cash() const { return u_.Cash.Value(); }
  std::int64_t BoostEndTime() const { return u_.BoostEndTime.Ticks(); }
  int PiggyCash() const { return u_.PiggyCash; }
  int LastMode() const { return static_cast<int>(u_.LastMode); }
  std::int64_t LastHelpedTime() const { return u_.LastHelpedTime.Ticks(); }
  bool StageClearKeysFilled() const { return u_.StageClearKeysFilled; }
  const std::vector<std::string>& BuyInappIds() const { return u_.BuyInappIds; }
  const std::vector<std::string>& GrantedPurchases() const { return u_.GrantedPurchases; }
  const std::vector<std::string>& Tutorial() const { return u_.Tutorial; }
  template <typename F>
  void ForEachAbility(F&& f) const {
    for (const auto& ability : u_.AbilityData) {
      f(SaveState::Ability{ability->Idx, ability->Level});
    }
  }
  template <typename F>
  void ForEachPackage(F&& f) const {
    for (const auto& package : u_.ShopData.packageDatas) {
      f(SaveState::Package{package->PackageIdx, package->PackagedRewardGroup,
                           package->StartTime.Ticks(), package->BuyCount});
    }
  }
  save_codec::OptionFields Options() const {
    return {language_, u_.Bgm, u_.Effect, u_.SlowGraphic, u_.Vib};
  }
  template <typename F>
  void ForEachRecordCount(F&& f) const {
    for (const auto& [key, count] : u_.RecordCount) {
      f(std::string_view(key), count);
    }
  }
  template <typename F>
  void ForEachRecordValue(F&& f) const {
    for (const auto& [key, value] : u_.RecordValue) {
      f(std::string_view(key), value);
    }
  }
  template <typename F>
  void ForEachCostume(F&& f) const {
    for (const auto& costume : u_.CostumeData) {
      f(Costume(*costume));
    }
  }
  template <typename F>
  void ForEachEquip(F&& f) const {
    for (const int idx : u_.EquipCostumes) {
      f(idx);
    }
  }
  template <typename F>
  void ForEachItem(F&& f) const {
    for (const auto& item : u_.ItemData) {
      f(SaveState::Item{item->ItemIdx, item->ItemCount});
    }
  }
  template <typename F>
  void ForEachToken(F&& f) const {
    for (const auto& token : u_.BoostTokenData) {
      f(SaveState::BoostToken{token->TokenIdx, token->TokenEndtime.Ticks()});
    }
  }
  // The store has its shop data from the start, so this part is written even for a player who
  // never used the shop; invite and event below do likewise.
  bool HasShop() const { return true; }
  save_codec::ShopFields Shop() const {
    const ::ShopData& shop = u_.ShopData;
    return {shop.AdCreateTime.Ticks(), shop.LastPurchasePackage.Value(),
            shop.DailyBuyTime.Value().Ticks(), shop.LoginShowPopupTime.Ticks(),
            shop.LoginShowPopupLastIdx};
  }
  template <typename F>
  void ForEachPurchasedPackage(F&& f) const {
    for (const int idx : u_.ShopData.PurchasePackages) {
      f(idx);
    }
  }
  bool HasInvite() const { return true; }
  // The mirror, not the plain field: before a save was loaded the two are not bound.
  save_codec::InviteFields Invite() const {
    return {u_.HelperData.InviteHelperProperty.Value(), u_.HelperData.ResetTime.Ticks()};
  }
  template <typename F>
  void ForEachHelper(F&& f) const {
    for (const auto& helper : u_.HelperData.InviteList) {
      // The costumes come through a second callback that refers to the loop's helper, so f must
      // run it before returning and must not keep it.
      f(helper.Index, [&helper](const auto& g) {
        for (const auto& costume : helper.EquipCostumes) {
          g(Costume(*costume));
        }
      });
    }
  }
  bool HasEvent() const { return true; }
  save_codec::EventFields Event() const {
    const ::EventData& e = u_.userEventData;
    return {e.EventIdx, e.PremiumPassProperty.Value(), e.MissionOrderProperty.Value(), e.EventTheme,
            e.EventStaffShowTime.Ticks()};
  }
  template <typename F>
  void ForEachRapidStaff(F&& f) const {
    for (const auto& cat : u_.userEventData.EventStaffs) {
      f(SaveState::EventStaff{cat.Idx, cat.EndTime.Ticks()});
    }
  }

 private:
  // The costume's own id goes last here, while the CostumeData constructor takes it first. All
  // four are ints in SaveState, so a swapped pair would still compile.
  static SaveState::Costume Costume(const ::CostumeData& c) {
    return {c.CostumeIdx, c.CostumeGrade, c.CostumeLevel, c.Idx};
  }
  // Gives a mutable mode from a const method because UserDataMain's getters for money, stage, food
  // and upgrades are not const; the callers here just read.
  UserDataMain& Of(bool event) const { return event ? *u_.eventData : *u_.mainData; }

  const UserDataSystem& u_;
  std::string language_;
};
