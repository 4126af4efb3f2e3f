/*
 * Keeps the shop's notices, package offers and store purchases in step with the player data. Init
 * rebuilds the lists and subscriptions and connects the store; Update then counts the ad suitcase
 * cooldown and rotates the notice. EnableOpenBox holds the suitcases that can be opened, and
 * EnableOpenBoxProperty is a position in that list, or -1 when it is empty. A purchase goes from
 * InappPurchase through the caller's grant to SaveAndConfirm, which confirms it with the store
 * only after the save. A purchase the store hands over again goes through OnRedelivered, which
 * grants it only if no earlier grant was saved.
 */
#include "systems/shop_system.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/config.h"
#include "core/project_utility_progress.h"
#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/assets/assets.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "masterdata/define.h"
#include "masterdata/general_tables.h"
#include "masterdata/shop_tables.h"
#include "masterdata/tables.h"
#include "platform/in_app_purchase_manager.h"
#include "platform/plugin_system.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/records/item_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "systems/boost_system.h"
#include "systems/event_system.h"
#include "systems/shop_system_products.h"
#include "systems/timer_math.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_message.h"
#include "ui/framework/ui_system.h"

namespace {

constexpr int kDailyPackageType = 2;
constexpr int kEventPackageType = 3;
// Suitcase types and package types are separate numberings, so this 2 has nothing to do with the
// daily package's 2.
constexpr int kEventSuitcaseType = 2;
constexpr int kPackageElements = 3;
// The ad suitcase offer cycles through three steps; the last one needs an ad.
constexpr int kAdSuitcaseSteps = 3;

UserDataSystem* User() {
  GameRoot* root = GameRoot::Instance();
  return root == nullptr ? nullptr : &root->UserData();
}

bool Contains(const engine::ReactiveList<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Compares calendar days, not elapsed time: 23:59 and 00:01 two minutes later are different dates.
bool SameDate(engine::DateTime a, engine::DateTime b) {
  return a.StartOfDay() == b.StartOfDay();
}

// The same product or transaction can come round more than once, so the saved lists take each
// entry a single time.
void AddOnce(std::vector<std::string>& list, const std::string& value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) {
    list.push_back(value);
  }
}

}  // namespace

// Tables set on this object take precedence over the shared instance, as a set manager does in
// Manager. Either lookup can still end in null.
const Varnholt::Tables* ShopSystem::MasterData() const {
  return tables_ != nullptr ? tables_ : Varnholt::Tables::Instance();
}

Varnholt::InAppPurchaseManager* ShopSystem::Manager() const {
  if (manager_ != nullptr) {
    return manager_;
  }
  GameRoot* root = GameRoot::Instance();
  return root == nullptr ? nullptr : root->InAppPurchaseManager.Get();
}

int ShopSystem::AdSuitcaseRemainSeconds(engine::DateTime created, engine::DateTime now) const {
  // A creation stamp ahead of the clock (set back before it was made) waits the cooldown, never
  // longer.
  return timer_math::Saturate32(
      timer_math::RemainOfPeriod(created, shop_ad_suitcase_cooltime, now));
}

void ShopSystem::Init() {
  UserDataSystem* userData = User();
  if (userData == nullptr) {
    return;
  }
  UserDataSystem& user = *userData;
  // Without this, a second Init would leave the earlier subscriptions running beside the new ones,
  // and each change would be handled twice.
  watches_.Clear();
  // Rebuilt from the player data alone: after a reload nothing of the data before may stay.
  EnableOpenBox.Clear();
  EnableOpenBoxProperty.Set(-1);
  const Varnholt::Tables* tables = MasterData();
  const auto* define = tables == nullptr ? nullptr : tables->GetTable<Varnholt::Define>();
  const auto* cooltime =
      define == nullptr ? nullptr : define->GetData(std::string("shop_ad_suitcase_cooltime"));
  // The cooldown keeps its current value when the row is missing, so the offer goes on working.
  if (cooltime == nullptr) {
    engine::Log().error("the Define table has no \"shop_ad_suitcase_cooltime\"");
  } else {
    shop_ad_suitcase_cooltime = cooltime->value();
  }

  const engine::DateTime now = TimeSystem::GetCurTime();
  // A zero stamp means that the ad suitcase has not been opened yet. It is then ready at once, and
  // -1 stands for no countdown.
  if (user.ShopData.AdCreateTime.Ticks() == 0) {
    user.ShopData.ADRemainTimeProperty.Set(-1);
    if (!Contains(EnableOpenBox, AD_SUITCASE)) {
      EnableOpenBox.Add(AD_SUITCASE);
    }
    EnableOpenBoxProperty.Set(0);
  } else {
    // Storing the remaining seconds here also prepares Update, which must see a value above 0
    // before it can notice the cooldown running out.
    const int remaining = AdSuitcaseRemainSeconds(user.ShopData.AdCreateTime, now);
    user.ShopData.ADRemainTimeProperty.Set(remaining);
    // A cooldown that ran out exactly at the restart is over too: the frame step only re-adds
    // the box on the frame the count crosses from above 0.
    if (remaining <= 0 && !Contains(EnableOpenBox, AD_SUITCASE)) {
      EnableOpenBox.Add(AD_SUITCASE);
    }
  }

  // Covers the items already owned, while the subscription below covers those gained later. Both
  // are needed, because a first key arrives as a new item and not as a change of count.
  for (const auto& item : user.ItemData) {
    if (item) {
      WatchItem(item->ItemIdx, item->CountProperty);
    }
  }
  user.ItemData
      .ObserveAdd([this](const engine::ListAddEvent<std::shared_ptr<ItemData>>& added) {
        if (added.value) {
          WatchItem(added.value->ItemIdx, added.value->CountProperty);
        }
      })
      .AddTo(watches_);

  // The flag is derived from the saved purchases and not stored by itself, so a reload cannot
  // leave it out of step with them.
  NoAds = std::find(user.BuyInappIds.begin(), user.BuyInappIds.end(),
                    Varnholt::InAppPurchaseManager::NoAds_productID) != user.BuyInappIds.end();

  AssignPackage();
  // Only additions are observed, so code that renews an entry removes it and then adds it, which
  // refreshes the offers even for a package already bought.
  user.ShopData.PurchasePackages.ObserveAdd([this](const auto&) { AssignPackage(); })
      .AddTo(watches_);
  if (GameRoot* root = GameRoot::Instance()) {
    // Event packages depend on the event being open, so the offers are rebuilt when the opened
    // event changes.
    root->EventSystem()
        .CurOpenedEventIdx.Subscribe([this](const int&) { AssignPackage(); })
        .AddTo(watches_);
  }
  state = ShopState::None;
  deltaTime = 0.0f;

  if (Varnholt::InAppPurchaseManager* manager = Manager()) {
    // The store is given the app's own catalogue, as a platform store is; what it leaves out
    // is unknown to the store, shows no price and cannot be bought.
    engine::Runtime* runtime = engine::Runtime::Current();
    services::ProductCatalogue catalogue = LoadStoreCatalogue(
        runtime != nullptr ? runtime->GetAssets().AssetRoot() : std::filesystem::path());
    // An empty catalogue is passed on without the check, which would have nothing to compare.
    if (tables != nullptr && !catalogue.products.empty()) {
      for (const std::string& problem : CheckStoreCatalogue(catalogue, *tables)) {
        engine::Log().error("store catalogue: {}", problem);
      }
    }
    manager->InitializePurchasing(std::move(catalogue.products));
    manager->SetOwnershipHandler(
        [this](const std::string& productId) { ApplyOwnership(productId); });
    // Marks left by a run that ended between the store's confirmation and the save after it.
    std::erase_if(user.GrantedPurchases, [manager](const std::string& transactionId) {
      // Only confirmed transactions lose their mark. One that is saved but unconfirmed must keep
      // it, since OnRedelivered relies on it to avoid granting twice.
      return manager->LedgerStateOf(transactionId) == services::LedgerState::Confirmed;
    });
    manager->SetRedeliveryHandler(
        [this](const Varnholt::InAppPurchaseManager::Purchase& p, services::LedgerState step) {
          return OnRedelivered(p.transactionId, p.productId, step);
        });
  }
}

void ShopSystem::WatchItem(int itemIdx, engine::ReactiveProperty<int>& count) {
  // The current count arrives at once, which is the start's own check of this key.
  count.Subscribe([this, itemIdx](const int& value) { UpdateBoxNoti(itemIdx, value); })
      .AddTo(watches_);
}

// Restores the rule that the position is -1 for an empty list and otherwise inside it; call it
// after adding or removing a box. With the notice at position 2, a list cut to two entries sends
// it back to 0.
void ShopSystem::CorrectNoticePosition() {
  if (EnableOpenBox.Empty()) {
    EnableOpenBoxProperty.Set(-1);
  } else if (EnableOpenBoxProperty.Value() < 0) {
    EnableOpenBoxProperty.Set(0);
  } else if (EnableOpenBoxProperty.Value() >= static_cast<int>(EnableOpenBox.Count())) {
    // A removal from the end would leave the notice pointing past the list.
    EnableOpenBoxProperty.Set(0);
  }
  // The notice now shown gets its full display time, even if the last one was nearly over.
  deltaTime = 0.0f;
}

// Brings one suitcase's place in the notice list in line with its key count. The item is matched
// to the first suitcase row that uses it as a key; an item that is no key changes nothing in the
// list, but the notice timer still restarts.
void ShopSystem::UpdateBoxNoti(int keyIdx, int count) {
  const Varnholt::Tables* tables = MasterData();
  const auto* suitcases = tables == nullptr ? nullptr : tables->GetTable<Varnholt::ShopSuitCase>();
  const Varnholt::ShopSuitCaseData* row = nullptr;
  if (suitcases != nullptr) {
    for (const auto& candidate : suitcases->DataList()) {
      if (candidate.key_idx() == keyIdx) {
        row = &candidate;
        break;
      }
    }
  }
  if (row != nullptr) {
    const bool eventSuitcase = row->type() == kEventSuitcaseType;
    GameRoot* root = GameRoot::Instance();
    const bool enterable = root != nullptr && root->EventSystem().isEnableEnter();
    // Every suitcase needs a key, the event's one also the event.
    const bool openable = count > 0 && (!eventSuitcase || enterable);
    // Comparing with the current listing keeps the list free of duplicates when the count goes
    // from, say, 1 to 2.
    const bool listed = Contains(EnableOpenBox, row->idx());
    if (openable && !listed) {
      EnableOpenBox.Add(row->idx());
    } else if (!openable && listed) {
      EnableOpenBox.Remove(row->idx());
    }
  }
  CorrectNoticePosition();
}

// Starts the cooldown at the given time and takes the box off the list. The countdown is set to
// its full length at once, so it is above 0 when Update next looks for the moment it runs out.
void ShopSystem::SetAdsViewTime(engine::DateTime time) {
  UserDataSystem* user = User();
  if (user == nullptr) {
    return;
  }
  user->ShopData.AdCreateTime = time;
  user->ShopData.ADRemainTimeProperty.Set(shop_ad_suitcase_cooltime);
  EnableOpenBox.Remove(AD_SUITCASE);
  CorrectNoticePosition();
  user->Save(false);
}

// Each offer has its own opening count, and the step is that count modulo three: after four
// openings the step is 1. Without player data it is 0.
int ShopSystem::AdSuitcaseStep(int offerIdx) const {
  UserDataSystem* user = User();
  return user == nullptr ? 0
                         : user->GetRecordCount(Config::RecordCountKeys::OpenSuitCase, offerIdx) %
                               kAdSuitcaseSteps;
}

void ShopSystem::OpenAdSuitcase(int offerIdx, std::function<void(int suitcaseIdx)> open) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  const int step = AdSuitcaseStep(offerIdx);
  const Varnholt::Tables* tables = MasterData();
  const auto* define = tables == nullptr ? nullptr : tables->GetTable<Varnholt::Define>();
  // Steps count from 0 but the Define keys from 1, so step 2 reads the key ending in 3.
  const std::string key = "shop_ad_suitcase_idx" + std::to_string(step + 1);
  const auto* row = define == nullptr ? nullptr : define->GetData(key);
  if (row == nullptr) {
    engine::Log().error("the Define table has no \"{}\"", key);
    return;
  }
  // The ad may answer long after this call. The handle gives null if the root is gone by then, and
  // the opening is dropped.
  const engine::Handle<GameRoot> handle(root);
  auto opening = [this, handle, offerIdx, suitcase = row->value(), open = std::move(open)] {
    GameRoot* live = handle.Get();
    if (live == nullptr) {
      return;
    }
    // The cooldown and the count are recorded before the callback runs, so whatever it opens or
    // reads already sees the offer as used.
    SetAdsViewTime(TimeSystem::GetCurTime());
    live->UserData().AddRecordCount(Config::RecordCountKeys::OpenSuitCase, 1, offerIdx);
    live->UserData().Save(false);
    if (open) {
      open(suitcase);
    }
  };
  // Steps 0 and 1 open straight away; step 2 goes on to the ad.
  if (step < kAdSuitcaseSteps - 1) {
    opening();
    return;
  }
  if (!root->PluginSystem().ADProp) {
    return;
  }
  root->PluginSystem().ADProp->ShowRewardAD(VhMaxProp::AdRewardType::FreeBox,
                                            [opening = std::move(opening)](bool watched) {
                                              // An ad that was not watched to its reward changes
                                              // neither count nor cooldown, so the same step is
                                              // offered again.
                                              if (watched) {
                                                opening();
                                              }
                                            });
}

void ShopSystem::Update(float frameDeltaTime) {
  UserDataSystem* user = User();
  if (user == nullptr) {
    return;
  }
  if (user->ShopData.AdCreateTime.Ticks() != 0) {
    const engine::DateTime now = TimeSystem::GetCurTime();
    const int remaining = AdSuitcaseRemainSeconds(user->ShopData.AdCreateTime, now);
    // The old countdown is compared before it is overwritten below. Needing it above 0 makes this
    // fire once, on the frame the cooldown ends, and not on every later frame.
    if (!Contains(EnableOpenBox, AD_SUITCASE) && remaining <= 0 &&
        user->ShopData.ADRemainTimeProperty.Value() > 0) {
      EnableOpenBox.Add(AD_SUITCASE);
    }
    user->ShopData.ADRemainTimeProperty.Set(remaining);
  }
  if (EnableOpenBox.Empty()) {
    EnableOpenBoxProperty.Set(-1);
    return;
  }
  if (EnableOpenBoxProperty.Value() < 0) {
    EnableOpenBoxProperty.Set(0);
  }
  deltaTime += frameDeltaTime;
  if (deltaTime > SUITCASE_NOTI_TIME) {
    deltaTime = 0.0f;
    // Moves on one box and wraps at the end: with three boxes the positions run 0, 1, 2, 0. A
    // single box stays at 0.
    const int next = EnableOpenBoxProperty.Value() + 1;
    EnableOpenBoxProperty.Set(next >= static_cast<int>(EnableOpenBox.Count()) ? 0 : next);
  }
}

// Rebuilds the offers from nothing, with at most one package for each category. It picks the first
// row by order that is still to be bought and then checks whether that row may be shown now. A
// chosen row that fails the check leaves its category empty; the next row does not take its place.
void ShopSystem::AssignPackage() {
  ActivePackages.Clear();
  const Varnholt::Tables* tables = MasterData();
  const auto* packages = tables == nullptr ? nullptr : tables->GetTable<Varnholt::ShopPackage>();
  UserDataSystem* user = User();
  GameRoot* root = GameRoot::Instance();
  if (packages == nullptr || user == nullptr) {
    return;
  }
  const engine::DateTime today = TimeSystem::GetCurTime();
  // One stamp serves all daily packages, whichever of them was bought.
  const bool boughtDailyToday = SameDate(user->ShopData.DailyBuyTime.Value(), today);
  // The map is sorted by its key, so the offers come out in ascending category order.
  std::map<int, std::vector<const Varnholt::ShopPackageData*>> categories;
  for (const auto& row : packages->DataList()) {
    categories[row.package_category()].push_back(&row);
  }
  const auto* opens = tables->GetTable<Varnholt::ContentsOpen>();
  const auto* eventOpen =
      opens == nullptr ? nullptr
                       : opens->GetData(static_cast<int>(Config::ContentsOpenType::eventpackage));
  for (auto& [category, rows] : categories) {
    // Equal orders keep the table's order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto* a, const auto* b) { return a->order() < b->order(); });
    const Varnholt::ShopPackageData* candidate = nullptr;
    for (const auto* row : rows) {
      const bool bought = Contains(user->ShopData.PurchasePackages, row->idx());
      // A daily row comes back once the last daily purchase lies on another date, even though it
      // is still listed as bought. Rows of other types are passed over for as long as they are
      // listed.
      if (row->package_type() == kDailyPackageType ? (!boughtDailyToday || !bought) : !bought) {
        candidate = row;
        break;
      }
    }
    if (candidate == nullptr) {
      continue;
    }
    if (candidate->package_type() == kEventPackageType) {
      const bool enterable = root != nullptr && root->EventSystem().isEnableEnter();
      const auto& eventMode = user->eventData;
      // The event's own progress counts here, not that of the current mode: its stage must be at
      // least the opening one and its upgrades must include the opening upgrade.
      const bool unlocked = eventOpen != nullptr && eventMode &&
                            eventMode->GetStageData().StageIdx >= eventOpen->open_stage() &&
                            Contains(eventMode->UpdatedData(), eventOpen->open_upgrade_order());
      if (!enterable || !unlocked) {
        continue;
      }
    } else if (candidate->package_type() == kDailyPackageType && boughtDailyToday) {
      // A daily purchase today holds back the daily packages of all categories, including ones not
      // bought yet.
      continue;
    }
    ActivePackages.Add(candidate);
  }
}

// Starts a store purchase and reports its outcome through one of the two callbacks. OnSuccess is
// where the caller hands over the goods; saving and confirming follow it here. A refused call
// answers OnFailed at once and leaves the running purchase alone.
void ShopSystem::InappPurchase(const std::string& product_id, int itemIdx,
                               InAppPurchaseLocation location, std::function<void()> OnSuccess,
                               std::function<void()> OnFailed) {
  GameRoot* root = GameRoot::Instance();
  Varnholt::InAppPurchaseManager* manager = Manager();
  if (state == ShopState::Purchasing || manager == nullptr || root == nullptr) {
    // The running purchase keeps its cover, its state and its one answer.
    engine::Log().warn("purchase of \"{}\" refused: {}", product_id,
                       state == ShopState::Purchasing ? "another purchase is in progress"
                                                      : "the store is not available");
    if (OnFailed) {
      OnFailed();
    }
    return;
  }
  if (const PlatformHooks& platform = root->PluginSystem().Hooks(); platform.showLoading) {
    platform.showLoading(false);
  }
  curLocation = location;
  // Set before the store is called, so that a result arriving during that call can set it back to
  // None without being overwritten afterwards.
  state = ShopState::Purchasing;
  const engine::Handle<GameRoot> rootHandle(root);
  auto onResult = [this, rootHandle, product_id, OnSuccess = std::move(OnSuccess),
                   OnFailed = std::move(OnFailed)](
                      Varnholt::InAppPurchaseManager::Result result,
                      const Varnholt::InAppPurchaseManager::Purchase& purchase) {
    GameRoot* live = rootHandle.Get();
    if (live == nullptr) {
      return;
    }
    if (live->PluginSystem().Hooks().hideLoading) {
      live->PluginSystem().Hooks().hideLoading(true);
    }
    // Released before the callbacks run, so either of them may start another purchase without
    // being refused.
    state = ShopState::None;
    if (result != Varnholt::InAppPurchaseManager::Result::Success) {
      if (OnFailed) {
        OnFailed();
      }
      return;
    }
    UserDataSystem& user = live->UserData();
    AddOnce(user.BuyInappIds, product_id);
    // Runs before the save, so that what it grants reaches the disk in the same write as the
    // transaction's mark.
    if (OnSuccess) {
      OnSuccess();
    }
    SaveAndConfirm(purchase.transactionId);
    OfferSaveProtection();
  };
  manager->BuyProductID(product_id, itemIdx, std::move(onResult));
  // Records the attempt whatever its outcome; the stage is 0 when no mode is loaded.
  if (root->PluginSystem().AnalyticsProp) {
    const int stage =
        root->UserData().CurMode == nullptr ? 0 : root->UserData().CurMode->GetStageData().StageIdx;
    root->PluginSystem().AnalyticsProp->AllEvent(IngameEventType::None, "m_purchase_popup",
                                                 VhParameterList{{"idx", itemIdx}, {"lv", stage}});
  }
}

// Returns true only when the data has been written. False means that the grant exists in memory
// alone and the store has not been told to close the transaction.
bool ShopSystem::SaveAndConfirm(const std::string& transactionId) {
  UserDataSystem* user = User();
  if (user == nullptr) {
    return false;
  }
  Varnholt::InAppPurchaseManager* manager = Manager();
  // Without a transaction or a store there is nothing to mark or confirm, so only the save counts.
  if (transactionId.empty() || manager == nullptr) {
    user->Save(true);
    return !user->HasUnsavedChanges();
  }
  // The grant goes to disk with the transaction marked in the same save: a crash before this
  // write leaves the store offering it again, one after it is recognised by the mark.
  manager->MarkGranted(transactionId);
  AddOnce(user->GrantedPurchases, transactionId);
  user->Save(true);
  // Confirming now would end the store's offer while the grant could still be lost. The mark stays
  // in the data, so a later successful save carries it along with the grant.
  if (user->HasUnsavedChanges() || user->IsSavingBlocked()) {
    engine::Log().error("the grant of store transaction {} is not saved; it stays unconfirmed",
                        transactionId);
    return false;
  }
  ConfirmSaved(transactionId);
  return true;
}

// Closes a transaction whose grant is already on disk, and must not be called earlier. The store
// is told first and the mark removed second: if the run ends in between, the leftover mark is
// harmless and Init removes it.
void ShopSystem::ConfirmSaved(const std::string& transactionId) {
  UserDataSystem* user = User();
  if (Varnholt::InAppPurchaseManager* manager = Manager()) {
    manager->ConfirmPurchase(transactionId);
  }
  // The ledger holds it as saved from here on; the mark in the save is no longer needed.
  if (user != nullptr && std::erase(user->GrantedPurchases, transactionId) > 0) {
    user->Save(false);
  }
}

// Applies the lasting effect of an owned product and may be called again for the same one. Only
// the no-ads and the revenue products have such an effect; other ids pass through unchanged.
void ShopSystem::ApplyOwnership(const std::string& productId) {
  UserDataSystem* user = User();
  GameRoot* root = GameRoot::Instance();
  if (user == nullptr || root == nullptr) {
    return;
  }
  if (productId == Varnholt::InAppPurchaseManager::NoAds_productID) {
    if (!NoAds) {
      ProjectUtility::SetNoAds();
    }
    AddOnce(user->BuyInappIds, productId);
    const int package = NoAdsPackageIdx();
    // Removing first keeps the package listed once, and adding it again makes the offers refresh.
    user->ShopData.PurchasePackages.Remove(package);
    user->ShopData.PurchasePackages.Add(package);
    user->Save(false);
  } else if (productId == Varnholt::InAppPurchaseManager::MultiRevenue_productID) {
    AddOnce(user->BuyInappIds, productId);
    // The revenue state is updated first, so the boost value is worked out with the new ownership.
    root->BoostSystem().UpdateMultiRevenue();
    root->BoostSystem().UpdateBoostValue();
    user->Save(false);
  }
}

int ShopSystem::NoAdsPackageIdx() const {
  // The package that the no-ads product is; the fixed number when the table does not say.
  const Varnholt::Tables* tables = MasterData();
  if (const auto* packages =
          tables == nullptr ? nullptr : tables->GetTable<Varnholt::ShopPackage>()) {
    for (const auto& row : packages->DataList()) {
      if (row.product_id() == Varnholt::InAppPurchaseManager::NoAds_productID) {
        return row.idx();
      }
    }
  }
  return Varnholt::InAppPurchaseManager::NoAds_PackageIdx;
}

// Follows a successful purchase: a signed-in player's save is uploaded if a hook for that is set,
// and anyone else is shown a popup that leads to the data-save screen.
void ShopSystem::OfferSaveProtection() {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  const VhPlatformLoginProp* login = root->PluginSystem().LoginProp.get();
  // A set hook alone decides; the login plugin is asked only when there is none, and a missing
  // plugin counts as signed out.
  const bool signedIn =
      hooks.isSignedIn ? hooks.isSignedIn() : login != nullptr && login->fUser.has_value();
  if (signedIn) {
    if (hooks.uploadSave) {
      hooks.uploadSave();
    } else {
      engine::Log().info("the purchase is saved; no cloud upload is built yet");
    }
    return;
  }
  // Copied so that the popup, which may be answered much later, holds its own callback and does
  // not reach back into this object.
  std::function<void()> openDataSave = hooks.openDataSave;
  root->UISystem().OpenUI<PopupMessage>(
      [openDataSave](PopupMessage* popup) {
        popup->Show(
            UiTables::Text("str_popup_data_title"), UiTables::Text("str_purchase_save"),
            [openDataSave] {
              if (openDataSave) {
                openDataSave();
              } else {
                engine::Log().info("no data-save popup is built yet");
              }
            },
            "", true);
      },
      {}, true, ProjectUtility::GetRunStage());
}

// Decides whether a purchase that the store hands over again still needs its goods. The return
// value is true when it is settled, and false when it could not be granted or the grant could not
// be saved.
bool ShopSystem::OnRedelivered(const std::string& transactionId, const std::string& productId,
                               services::LedgerState step) {
  UserDataSystem* user = User();
  if (user == nullptr) {
    return false;
  }
  const bool markedInSave = std::find(user->GrantedPurchases.begin(), user->GrantedPurchases.end(),
                                      transactionId) != user->GrantedPurchases.end();
  // Either sign is enough. The mark covers a run that ended after the save but before the ledger
  // recorded it, when the step still reads as earlier than Saved.
  if (step >= services::LedgerState::Saved || markedInSave) {
    // Granted and saved before: only the confirmation was missing, or an owned product handed
    // over at start, which only needs owning (its package content came with the purchase).
    engine::Log().info("store purchase of \"{}\" was granted before; not granted again", productId);
    ApplyOwnership(productId);
    ConfirmSaved(transactionId);
    return true;
  }
  // Paid and never saved as granted (a grant made before a crash went with it): granted now.
  if (!GrantStoreProduct(productId)) {
    // Nothing is recorded or confirmed for a product that could not be granted, so the transaction
    // stays open.
    return false;
  }
  // The id is added only after the grant, because the grant looks for it to tell a first purchase
  // from a repeated one.
  AddOnce(user->BuyInappIds, productId);
  ApplyOwnership(productId);
  return SaveAndConfirm(transactionId);
}

// Hands over a product's content from the tables, for a purchase whose grant was lost. It looks
// through currency packs, packages, the revenue product, the piggy bank and the seasonal pass, and
// stops at the first match. It neither saves nor confirms; OnRedelivered does that afterwards.
bool ShopSystem::GrantStoreProduct(const std::string& productId) {
  UserDataSystem* user = User();
  GameRoot* root = GameRoot::Instance();
  const Varnholt::Tables* tables = MasterData();
  if (user == nullptr || root == nullptr || tables == nullptr || productId.empty()) {
    return false;
  }
  if (const auto* packs = tables->GetTable<Varnholt::ShopCurrency>()) {
    for (const auto& row : packs->DataList()) {
      if (row.product_id() == productId) {
        // The purchase's id was not saved either, so a pack bought for the first time gets its
        // first-purchase gems, as the purchase would have; the id recorded after this grant
        // keeps them to this once.
        const bool first = std::find(user->BuyInappIds.begin(), user->BuyInappIds.end(),
                                     productId) == user->BuyInappIds.end();
        return user->SetReward(static_cast<int>(Config::RewardType::Currency),
                               static_cast<int>(Config::CurrencyID::Cash),
                               engine::BigInteger(GemPackGems(row.gem_count(), first)), true);
      }
    }
  }
  if (const auto* packages = tables->GetTable<Varnholt::ShopPackage>()) {
    for (const auto& row : packages->DataList()) {
      if (row.product_id() != productId) {
        continue;
      }
      if (row.package_type() == kDailyPackageType) {
        // Stamped before the package is added below, because that addition rebuilds the offers at
        // once and they read this time.
        user->ShopData.DailyBuyTime.Set(TimeSystem::GetCurTime());
      }
      // Taken out first so that a repeated purchase leaves one entry, while the addition still
      // notifies its watchers.
      user->ShopData.PurchasePackages.Remove(row.idx());
      user->ShopData.PurchasePackages.Add(row.idx());
      user->ShopData.LastPurchasePackage.Set(row.idx());
      const int types[kPackageElements] = {row.element_type1(), row.element_type2(),
                                           row.element_type3()};
      const int idxs[kPackageElements] = {row.element_idx1(), row.element_idx2(),
                                          row.element_idx3()};
      const int grades[kPackageElements] = {row.element_grade1(), row.element_grade2(),
                                            row.element_grade3()};
      const int counts[kPackageElements] = {row.element_count1(), row.element_count2(),
                                            row.element_count3()};
      // The four arrays run in parallel: position i holds the type, index, grade and count of one
      // element.
      for (int i = 0; i < kPackageElements; ++i) {
        root->EventSystem().SetReward(types[i], idxs[i], grades[i], engine::BigInteger(counts[i]));
      }
      return true;
    }
  }
  if (productId == Varnholt::InAppPurchaseManager::MultiRevenue_productID) {
    return true;  // owning it is the grant
  }
  if (const auto* etc = tables->GetTable<Varnholt::ShopEtc>()) {
    // The piggy bank's content was not saved as paid out, so it still holds what was bought.
    const auto* piggy = etc->GetData(PiggyBank);
    if (piggy != nullptr && piggy->product_id() == productId) {
      // The amount is read before the bank is emptied, so a bank holding 120 pays 120 and starts
      // again from 0.
      const int gems = user->PiggyCash;
      user->PiggyCash = 0;
      return user->SetReward(static_cast<int>(Config::RewardType::Currency),
                             static_cast<int>(Config::CurrencyID::Cash), engine::BigInteger(gems),
                             true);
    }
  }
  if (const auto* etc = tables->GetTable<Varnholt::ShopEtc>()) {
    const auto* pass = etc->GetData(SeasonalPass);
    // The premium pass belongs to a running event. With no event index it cannot be applied, so
    // the purchase falls through to false and is not used up.
    if (pass != nullptr && pass->product_id() == productId && user->userEventData.EventIdx > 0) {
      user->userEventData.PremiumPassProperty.Set(true);
      return true;
    }
  }
  // An id that matches nothing is reported as not granted, which keeps OnRedelivered from
  // confirming it.
  return false;
}
