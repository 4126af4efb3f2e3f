#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace services {

// Names of the settings the services read. Every key is documented, with its default, in the
// table in settings.cpp.
namespace setting {
inline constexpr std::string_view kAdSdkKey = "ad_sdk_key";
inline constexpr std::string_view kAdRewardedUnitId = "ad_rewarded_unit_id";
inline constexpr std::string_view kAdAppOpenUnitId = "ad_app_open_unit_id";
inline constexpr std::string_view kAdInterstitialUnitId = "ad_interstitial_unit_id";
inline constexpr std::string_view kAdOutcome = "ad_outcome";
inline constexpr std::string_view kAdLoadMs = "ad_load_ms";
inline constexpr std::string_view kAdPlaySeconds = "ad_play_seconds";
inline constexpr std::string_view kAdRevenueUsd = "ad_revenue_usd";
inline constexpr std::string_view kTimeServerUrl = "time_server_url";
inline constexpr std::string_view kStorePageUrl = "store_page_url";
inline constexpr std::string_view kSupportMail = "support_mail";
inline constexpr std::string_view kAnalyticsKey = "analytics_key";
inline constexpr std::string_view kAttributionKey = "attribution_key";
inline constexpr std::string_view kGoogleWebClientId = "google_web_client_id";
inline constexpr std::string_view kStoreOutcome = "store_outcome";
inline constexpr std::string_view kStoreCurrency = "store_currency";
inline constexpr std::string_view kStoreDefaultPriceCents = "store_default_price_cents";
inline constexpr std::string_view kSignInOutcome = "signin_outcome";
inline constexpr std::string_view kSignInAccount = "signin_account";
inline constexpr std::string_view kOpenUrls = "open_urls";
inline constexpr std::string_view kDeviceLanguage = "device_language";
inline constexpr std::string_view kDeviceCountry = "device_country";
}  // namespace setting

struct SettingInfo {
  std::string_view key;
  std::string_view defaultValue;
  // A secret's value is never written to the log, only whether it is set.
  bool secret;
  std::string_view meaning;
};

// Service keys, unit ids, addresses, links and the stand-ins' behaviour switches. Each value
// comes from the environment variable WHISKER_<KEY> (key in upper case) when it is set, else
// from "settings.json" in the data folder (a JSON object of texts, numbers or booleans), else
// from the default in the key table.
class Settings {
 public:
  static constexpr std::string_view kFileName = "settings.json";

  enum class Source { Default, File, Environment, Override };

  using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

  // Reads the process environment.
  static Settings Load(const std::filesystem::path& dataFolder);
  // A missing file is normal; one that cannot be used (unreadable, not a regular file, not a
  // JSON object) is logged with what is wrong, moved aside and ignored as a whole. Keys of the
  // wrong type are logged and ignored one by one.
  static Settings Load(const std::filesystem::path& dataFolder, const EnvLookup& env);

  // Every key at its default.
  Settings() = default;

  static std::span<const SettingInfo> Known();
  static const SettingInfo* Find(std::string_view key);
  static std::string EnvironmentName(std::string_view key);

  // The value as text; an unknown key is empty.
  std::string Get(std::string_view key) const;
  // The value read as a whole number, a number or a switch ("true"/"false", "1"/"0",
  // "yes"/"no", "on"/"off"). A value that does not read is logged and the default is used.
  std::int64_t GetInt(std::string_view key) const;
  double GetDouble(std::string_view key) const;
  bool GetBool(std::string_view key) const;

  Source SourceOf(std::string_view key) const;

  // Replaces one value, for a test or a command-line flag. Unknown keys are refused.
  bool Set(std::string_view key, std::string value);

  // One line per key that is not at its default; secrets only as "set".
  void LogSummary() const;

 private:
  struct Value {
    std::string text;
    Source source = Source::Default;
  };
  const Value* FindValue(std::string_view key) const;

  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace services
