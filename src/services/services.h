#pragma once

#include <memory>

#include "services/account/cloud_store.h"
#include "services/account/sign_in_service.h"
#include "services/ads/ad_service.h"
#include "services/analytics_sink.h"
#include "services/notification_service.h"
#include "services/quiet_services.h"
#include "services/remote_config.h"
#include "services/settings.h"
#include "services/store/purchase_ledger.h"
#include "services/store/store_service.h"
#include "services/support/task_queue.h"
#include "services/url_opener.h"

namespace engine {
class Clock;
class DataFolder;
}  // namespace engine

namespace services {

class LocalAdService;

struct ServicesOptions {
  // Ads delivered only by Pump (headless runs with a fixed step, tests) instead of on a thread.
  bool manualAds = false;
  // Links recorded, never opened, whatever the settings say.
  bool recordUrlsOnly = false;
};

// Every outside service, built from the settings and the data folder, for the game's hub.
// The post function, the clock and the folder must outlive it.
class Services {
 public:
  static std::unique_ptr<Services> Create(Settings settings, const engine::DataFolder& folder,
                                          PostTask post, const engine::Clock& clock,
                                          ServicesOptions options = {});

  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  const Settings& GetSettings() const { return settings_; }
  AnalyticsSink& Analytics() { return *analytics_; }
  AdService& Ads() { return *ads_; }
  StoreService& Store() { return *store_; }
  // Where every store transaction and its state is kept; the game records its steps there.
  PurchaseLedger& Purchases() { return *purchases_; }
  SignInService& SignIn() { return *signIn_; }
  CloudStore& Cloud() { return *cloud_; }
  RemoteConfig& Remote() { return *remote_; }
  NotificationService& Notifications() { return *notifications_; }
  UrlOpener& Urls() { return *urls_; }
  ReviewService& Review() { return *review_; }
  FrameRateTuner& FrameRate() { return *frameRate_; }
  PushMessaging& Push() { return *push_; }

  // Delivers due ad events when ads are manual; once a frame from the game's loop.
  void Pump();

 private:
  Services() = default;

  Settings settings_;
  std::unique_ptr<AnalyticsSink> analytics_;
  std::unique_ptr<PurchaseLedger> purchases_;
  std::unique_ptr<StoreService> store_;
  std::unique_ptr<SignInService> signIn_;
  std::unique_ptr<CloudStore> cloud_;
  std::unique_ptr<RemoteConfig> remote_;
  std::unique_ptr<NotificationService> notifications_;
  std::unique_ptr<UrlOpener> urls_;
  std::unique_ptr<ReviewService> review_;
  std::unique_ptr<FrameRateTuner> frameRate_;
  std::unique_ptr<PushMessaging> push_;
  // Last, so its thread stops first: its handlers may reach everything above.
  std::unique_ptr<AdService> ads_;
  LocalAdService* manualAds_ = nullptr;
};

}  // namespace services
