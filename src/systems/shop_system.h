#pragma once

#include <functional>
#include <string>

#include "engine/reactive/reactive_list.h"
#include "engine/reactive/reactive_property.h"
#include "engine/reactive/subscription.h"
#include "engine/time/date_time.h"
#include "services/store/purchase_ledger.h"

namespace Varnholt {
class Tables;
class InAppPurchaseManager;
struct ShopPackageData;
}  // namespace Varnholt

// The shop state that outlives its screens: no-ads, the ad suitcase's cooldown, the suitcases
// openable now (rotated for the box-open notice), the package offers on sale, and the one
// entry point of store purchases.
class ShopSystem {
 public:
  static constexpr int PiggyBank = 10001;
  static constexpr int SeasonalPass = 100000;
  static constexpr int RapidCat = 100001;
  static constexpr int MultiRevenue = 99999;
  static constexpr int AD_SUITCASE = 101;
  static constexpr float SUITCASE_NOTI_TIME = 3.0f;
  // The first purchase of a gem pack brings this many times its gems.
  static constexpr int GemPackFirstPurchaseFactor = 2;

  enum class InAppPurchaseLocation { none = -1, shop = 0, popup = 1 };
  enum class ShopState { None = 0, Purchasing = 1 };

  // What a purchase needs of sign-in and the save screens. Left empty, sign-in is the login
  // wrapper's signed-in user, and nothing is uploaded or opened.
  struct Hooks {
    std::function<bool()> isSignedIn;
    std::function<void()> uploadSave;
    std::function<void()> openDataSave;
  };
  Hooks hooks;

  void Init();
  // Once a frame after the data load, with the frame's time.
  void Update(float frameDeltaTime);

  void SetAdsViewTime(engine::DateTime time);
  // Seconds left of the ad suitcase's cooldown that started at `created`.
  int AdSuitcaseRemainSeconds(engine::DateTime created, engine::DateTime now) const;
  // The ad suitcase offer's three-step cycle: the offer's opening count modulo 3.
  int AdSuitcaseStep(int offerIdx) const;
  // Pays for the ad suitcase offer: steps 0 and 1 open at once, step 2 after a watched rewarded
  // ad (with no-ads owned the ad counts as watched). An opening starts the cooldown, counts the
  // opening and hands `open` the Suitcase row of the step's "shop_ad_suitcase_idx" key.
  void OpenAdSuitcase(int offerIdx, std::function<void(int suitcaseIdx)> open);
  void UpdateBoxNoti(int keyIdx, int count);
  void AssignPackage();
  // One store purchase at a time: a request while one runs fails at once and leaves the
  // running one alone. On success the grant is saved before the store is told it is done.
  void InappPurchase(const std::string& product_id, int itemIdx, InAppPurchaseLocation location,
                     std::function<void()> OnSuccess, std::function<void()> OnFailed = {});

  // The master data and the purchase manager used here: the loaded data asset and the root's
  // manager unless replaced (tests pass their own).
  void SetTables(const Varnholt::Tables* tables) { tables_ = tables; }
  // The gems one purchase of a pack brings, by whether the pack was never bought before.
  static int GemPackGems(int gemCount, bool firstPurchase) {
    return gemCount * (firstPurchase ? GemPackFirstPurchaseFactor : 1);
  }
  void SetPurchaseManager(Varnholt::InAppPurchaseManager* manager) { manager_ = manager; }

  float deltaTime = 0.0f;
  bool NoAds = false;
  int shop_ad_suitcase_cooltime = 0;
  InAppPurchaseLocation curLocation = InAppPurchaseLocation::none;
  engine::ReactiveList<int> EnableOpenBox;
  engine::ReactiveProperty<int> EnableOpenBoxProperty{-1};
  engine::ReactiveList<const Varnholt::ShopPackageData*> ActivePackages;
  ShopState state = ShopState::None;

 private:
  const Varnholt::Tables* MasterData() const;
  Varnholt::InAppPurchaseManager* Manager() const;
  void WatchItem(int itemIdx, engine::ReactiveProperty<int>& count);
  void CorrectNoticePosition();
  // The content of a store product offered again after a crash, from the master data; false
  // when this product's content is not known here (it stays with the store).
  bool GrantStoreProduct(const std::string& productId);
  bool OnRedelivered(const std::string& transactionId, const std::string& productId,
                     services::LedgerState step);
  // The grant is in memory: saves it with the transaction marked, then confirms it. False when
  // the save failed; the purchase then stays unconfirmed.
  bool SaveAndConfirm(const std::string& transactionId);
  void ConfirmSaved(const std::string& transactionId);
  // Owning a permanent product: no-ads on, or the double revenue counted.
  void ApplyOwnership(const std::string& productId);
  int NoAdsPackageIdx() const;
  void OfferSaveProtection();

  engine::SubscriptionGroup watches_;
  const Varnholt::Tables* tables_ = nullptr;
  Varnholt::InAppPurchaseManager* manager_ = nullptr;
};
