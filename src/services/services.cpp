/*
 * Builds the whole set of services from one Settings object and the data folder, then hands them
 * out as one owner. Create takes the settings over first, since later steps read their choices and
 * numbers from them, and gives file-backed services their paths in the folder. The purchase ledger
 * comes before the store that points to it. Pump matters only when ads were created in manual
 * mode.
 */
#include "services/services.h"

#include "engine/device/data_folder.h"
#include "engine/log/log.h"
#include "services/account/local_sign_in_service.h"
#include "services/ads/local_ad_service.h"
#include "services/store/local_store.h"

namespace services {
namespace {

// Turns a setting's text into an enum through the given parser. Text the parser refuses is logged
// and the setting's built-in default is parsed instead; fallback is used only if that fails as
// well. The key must be a known one, because its table entry is read without a check.
template <typename T, typename Parse>
T ReadChoice(const Settings& settings, std::string_view key, Parse parse, T fallback) {
  const std::string text = settings.Get(key);
  if (const auto parsed = parse(text))
    return *parsed;
  engine::Log().warn("settings: \"{}\" has no meaning for {}; using the default", text, key);
  return parse(std::string(Settings::Find(key)->defaultValue)).value_or(fallback);
}

}  // namespace

// Members are destroyed in reverse order of declaration: ads_ goes first, and store_ goes before
// the ledger it points to.
Services::~Services() = default;

std::unique_ptr<Services> Services::Create(Settings settings, const engine::DataFolder& folder,
                                           PostTask post, const engine::Clock& clock,
                                           ServicesOptions options) {
  std::unique_ptr<Services> s(new Services());
  s->settings_ = std::move(settings);
  // Refers to the member, not the parameter, which has been moved from by now.
  const Settings& config = s->settings_;
  config.LogSummary();
  // A failure here is only logged; creation goes on and still returns a full set of services.
  if (const auto ensured = folder.Ensure(); !ensured)
    engine::Log().error("services: the data folder is not usable: {}", ensured.error);

  s->analytics_ = std::make_unique<JsonLinesAnalyticsSink>(
      folder.File(JsonLinesAnalyticsSink::kFileName), clock);

  s->purchases_ = std::make_unique<PurchaseLedger>(folder.File(PurchaseLedger::kFileName), &clock);
  LocalStoreConfig store;
  store.priceListFile = folder.File(LocalStore::kPriceListFileName);
  // A borrowed pointer: the ledger stays owned by the Services object.
  store.ledger = s->purchases_.get();
  store.legacyLedgerFile = folder.File(LocalStore::kLegacyLedgerFileName);
  store.defaultPriceMinorUnits = config.GetInt(setting::kStoreDefaultPriceCents);
  store.defaultCurrency = config.Get(setting::kStoreCurrency);
  store.outcome =
      ReadChoice(config, setting::kStoreOutcome, ParseStoreOutcome, StoreOutcome::Success);
  store.clock = &clock;
  s->store_ = std::make_unique<LocalStore>(std::move(store), post);

  LocalSignInConfig signIn;
  signIn.accountsFile = folder.File(LocalSignInService::kFileName);
  signIn.accountName = config.Get(setting::kSignInAccount);
  signIn.outcome =
      ReadChoice(config, setting::kSignInOutcome, ParseSignInOutcome, SignInOutcome::Success);
  signIn.clock = &clock;
  s->signIn_ = std::make_unique<LocalSignInService>(std::move(signIn), post);

  s->cloud_ = std::make_unique<SqliteCloudStore>(folder.File(SqliteCloudStore::kFileName), post);
  s->remote_ =
      std::make_unique<FileRemoteConfig>(folder.File(FileRemoteConfig::kFileName), post, &clock);
  s->notifications_ = std::make_unique<FileNotificationService>(
      folder.File(FileNotificationService::kFileName), clock);
  // Either side can forbid opening links. With the setting on and recordUrlsOnly true, launch is
  // false and links are only recorded.
  const bool launch = config.GetBool(setting::kOpenUrls) && !options.recordUrlsOnly;
  s->urls_ = std::make_unique<SystemUrlOpener>(launch ? SystemUrlOpener::Mode::Launch
                                                      : SystemUrlOpener::Mode::RecordOnly);
  s->review_ = std::make_unique<LocalReviewService>(post);
  s->frameRate_ = std::make_unique<LocalFrameRateTuner>();
  s->push_ = std::make_unique<LocalPushMessaging>();

  LocalAdConfig ads;
  ads.outcome = ReadChoice(config, setting::kAdOutcome, ParseAdOutcome, AdOutcome::Reward);
  ads.loadMillis = config.GetInt(setting::kAdLoadMs);
  ads.playSeconds = config.GetInt(setting::kAdPlaySeconds);
  ads.revenueUsd = config.GetDouble(setting::kAdRevenueUsd);
  auto localAds = std::make_unique<LocalAdService>(
      ads, clock,
      options.manualAds ? LocalAdService::Mode::Manual : LocalAdService::Mode::Threaded);
  // Taken before the move below gives up localAds. The pointer owns nothing and stays null in
  // threaded mode, which makes Pump do nothing.
  if (options.manualAds)
    s->manualAds_ = localAds.get();
  s->ads_ = std::move(localAds);
  return s;
}

void Services::Pump() {
  if (manualAds_ != nullptr)
    manualAds_->Pump();
}

}  // namespace services
