/*
 * Resolves named settings from a fixed table of defaults, a JSON file, environment variables and
 * overrides made at run time. Load applies the file first and the environment second, and Set
 * replaces whatever is there, so the latest writer wins. Values are kept as text together with
 * their source; the typed getters parse them on each call and fall back to the table's default
 * when the text does not fit. Keys missing from the table are refused or ignored everywhere.
 */
#include "services/settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/device/json_file.h"
#include "engine/device/unusable_file.h"
#include "engine/log/log.h"

namespace services {
namespace {

// Every setting, its default and what it means. A default is given only where it is harmless;
// an empty value means "not configured" and the caller falls back as noted.
constexpr SettingInfo kSettings[] = {
    {setting::kAdSdkKey, "", true,
     "ad service SDK key; the local ad service needs none and only notes whether it is set"},
    {setting::kAdRewardedUnitId, "local-rewarded", false, "rewarded ad unit id"},
    {setting::kAdAppOpenUnitId, "local-app-open", false, "app-open ad unit id"},
    {setting::kAdInterstitialUnitId, "local-interstitial", false, "interstitial ad unit id"},
    {setting::kAdOutcome, "reward", false,
     "what a local ad does: reward, close_early, load_fail, display_fail, no_answer"},
    {setting::kAdLoadMs, "500", false, "milliseconds a local ad takes to load"},
    {setting::kAdPlaySeconds, "5", false, "seconds a local ad plays before it grants"},
    {setting::kAdRevenueUsd, "0", false, "revenue in USD reported for each local impression"},
    {setting::kTimeServerUrl, "", false,
     "http(s) server whose \"date\" header gives network time; empty: use the device clock"},
    {setting::kStorePageUrl, "", false, "the game's store page; empty: nothing to open"},
    {setting::kSupportMail, "", false, "support mail address; empty: no mail link"},
    {setting::kDeviceLanguage, "", false,
     "language code the device reports (\"ko\", \"pt-BR\"); empty: from the locale"},
    {setting::kDeviceCountry, "", false, "country code the device reports; empty: from the locale"},
    {setting::kAnalyticsKey, "", true, "usage analytics project key"},
    {setting::kAttributionKey, "", true, "attribution service key"},
    {setting::kGoogleWebClientId, "", false, "web client id given to the Google sign-in"},
    {setting::kStoreOutcome, "success", false,
     "what a local store purchase does: success, fail, cancel"},
    {setting::kStoreCurrency, "USD", false, "currency of prices the price list leaves out"},
    {setting::kStoreDefaultPriceCents, "99", false,
     "price in cents of products the price list leaves out"},
    {setting::kSignInOutcome, "success", false,
     "what an interactive local sign-in does: success, cancel, fail"},
    {setting::kSignInAccount, "player", false, "local account name every provider signs in as"},
    {setting::kOpenUrls, "true", false,
     "false: links are only recorded, not opened (headless runs, tests)"},
};

// A settings file is a few lines; anything far larger is not one.
constexpr std::size_t kMaxSettingsBytes = 256 * 1024;
// Put before the upper-cased key, so a key "abc" would be read from WHISKER_ABC.
constexpr std::string_view kEnvPrefix = "WHISKER_";

std::string_view SourceName(Settings::Source source) {
  switch (source) {
    case Settings::Source::Default:
      return "default";
    case Settings::Source::File:
      return "file";
    case Settings::Source::Environment:
      return "environment";
    case Settings::Source::Override:
      return "override";
  }
  // Reached only by a value outside the enum; it gives the function a result on every path.
  return "default";
}

// Brings file values to the same text form the environment uses, so one set of parsers serves
// both. The number 500 becomes "500" and true becomes "true"; null, arrays and objects give
// nothing. A number written as 500.0 keeps its fraction, and GetInt will later refuse it.
std::optional<std::string> JsonToText(const nlohmann::json& value) {
  if (value.is_string())
    return value.get<std::string>();
  if (value.is_boolean())
    return value.get<bool>() ? "true" : "false";
  if (value.is_number())
    return value.dump();
  return std::nullopt;
}

std::optional<std::int64_t> ParseInt(std::string_view text) {
  std::int64_t result = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
  // The whole text must be used up: "12ms" stops at the m and is refused. A number too large for
  // 64 bits sets the error, and a leading space or plus sign is refused too.
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    return std::nullopt;
  return result;
}

std::optional<double> ParseDouble(std::string_view text) {
  if (text.empty())
    return std::nullopt;
  // strtod needs a terminating zero, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  const double result = std::strtod(copy.c_str(), &end);
  // Trailing characters are refused, as in "0.5x". So are "inf", "nan" and "1e999", which
  // overflows to infinity, so callers only get finite numbers.
  if (end != copy.c_str() + copy.size() || !std::isfinite(result))
    return std::nullopt;
  return result;
}

std::optional<bool> ParseBool(std::string_view text) {
  std::string lower(text);
  // The character goes through unsigned char because tolower is undefined for negative values,
  // which bytes above 127 can be where char is signed.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "true" || lower == "1" || lower == "yes" || lower == "on")
    return true;
  if (lower == "false" || lower == "0" || lower == "no" || lower == "off")
    return false;
  return std::nullopt;
}

// Passes each usable entry of the settings file to put, as text. A missing file is normal and
// passes without a message; a damaged one is set aside and contributes nothing. Inside a good file
// each entry stands alone: an unknown key or a value of the wrong kind is logged and skipped, and
// the rest still count.
void ReadFileValues(const std::filesystem::path& file,
                    const std::function<void(const std::string&, std::string)>& put) {
  auto read = engine::ReadJsonObjectFile(file, kMaxSettingsBytes);
  if (read.status == engine::JsonFileStatus::Missing)
    return;
  if (read.Damaged()) {
    engine::SetAsideUnusableFile("settings", file, read.problem,
                                 "using the defaults and the environment");
    return;
  }
  const nlohmann::json& parsed = read.value;
  for (const auto& [key, value] : parsed.items()) {
    const SettingInfo* info = Settings::Find(key);
    if (info == nullptr) {
      engine::Log().warn("settings: \"{}\" has an unknown key \"{}\"; ignored", file.string(), key);
      continue;
    }
    auto text = JsonToText(value);
    if (!text) {
      engine::Log().warn("settings: key \"{}\" in \"{}\" is not a text, number or switch; ignored",
                         key, file.string());
      continue;
    }
    put(key, std::move(*text));
  }
}

}  // namespace

Settings Settings::Load(const std::filesystem::path& dataFolder) {
  return Load(dataFolder, [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    // An unset variable gives nothing, but one set to an empty text gives that empty text, which
    // then replaces the file's value.
    if (value == nullptr)
      return std::nullopt;
    return std::string(value);
  });
}

Settings Settings::Load(const std::filesystem::path& dataFolder, const EnvLookup& env) {
  Settings settings;
  // The file must be read before the environment, because both write to the same map. If the file
  // says 500 and the variable says 200, the entry ends up as 200 with Environment as its source.
  ReadFileValues(dataFolder / kFileName, [&settings](const std::string& key, std::string text) {
    settings.values_[key] = Value{std::move(text), Source::File};
  });
  // Only names derived from known keys are looked up, so a misspelled variable goes unnoticed,
  // without a warning.
  for (const SettingInfo& info : kSettings) {
    if (auto value = env(EnvironmentName(info.key)))
      settings.values_[std::string(info.key)] = Value{std::move(*value), Source::Environment};
  }
  return settings;
}

std::span<const SettingInfo> Settings::Known() {
  return kSettings;
}

// Returns a pointer into the constant table, valid for the whole run, or null for an unknown key.
const SettingInfo* Settings::Find(std::string_view key) {
  const auto it = std::find_if(std::begin(kSettings), std::end(kSettings),
                               [key](const SettingInfo& info) { return info.key == key; });
  return it == std::end(kSettings) ? nullptr : it;
}

std::string Settings::EnvironmentName(std::string_view key) {
  std::string name(kEnvPrefix);
  for (const char c : key)
    name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return name;
}

// Null means that no source set the key, which is different from a value set to empty text.
const Settings::Value* Settings::FindValue(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

std::string Settings::Get(std::string_view key) const {
  // A stored empty text is returned as it is; the default applies only when nothing was stored. An
  // unknown key gives an empty text.
  if (const Value* value = FindValue(key))
    return value->text;
  const SettingInfo* info = Find(key);
  return info == nullptr ? std::string() : std::string(info->defaultValue);
}

// Parses on each call, so an unusable text warns each time it is read. With the text "abc" and the
// default "99" it logs the text and returns 99; a default that is itself no number, such as an
// empty one, gives 0. An unknown key gives 0 without a message.
std::int64_t Settings::GetInt(std::string_view key) const {
  const SettingInfo* info = Find(key);
  if (info == nullptr)
    return 0;
  const std::string text = Get(key);
  if (auto parsed = ParseInt(text))
    return *parsed;
  // The warning quotes the text, so for a secret setting it is left out altogether.
  if (!info->secret)
    engine::Log().warn("settings: \"{}\" is not a whole number: \"{}\"; using the default", key,
                       text);
  return ParseInt(info->defaultValue).value_or(0);
}

double Settings::GetDouble(std::string_view key) const {
  const SettingInfo* info = Find(key);
  if (info == nullptr)
    return 0.0;
  const std::string text = Get(key);
  if (auto parsed = ParseDouble(text))
    return *parsed;
  if (!info->secret)
    engine::Log().warn("settings: \"{}\" is not a number: \"{}\"; using the default", key, text);
  // Falls back in the same way as GetInt, ending at 0.0 when the default does not parse either.
  return ParseDouble(info->defaultValue).value_or(0.0);
}

bool Settings::GetBool(std::string_view key) const {
  const SettingInfo* info = Find(key);
  if (info == nullptr)
    return false;
  const std::string text = Get(key);
  if (auto parsed = ParseBool(text))
    return *parsed;
  if (!info->secret)
    engine::Log().warn("settings: \"{}\" is not a switch: \"{}\"; using the default", key, text);
  // Text such as "maybe" lands here: for a setting whose default is "true" the result is true, and
  // for an empty default it is false.
  return ParseBool(info->defaultValue).value_or(false);
}

// An unknown key also reports Default, so this cannot tell whether a key exists.
Settings::Source Settings::SourceOf(std::string_view key) const {
  const Value* value = FindValue(key);
  return value == nullptr ? Source::Default : value->source;
}

// Replaces any file or environment value for a known key. The text is not checked against the
// setting's type, so true means only that the key exists; an unfitting value shows up later, when
// a typed getter falls back to the default.
bool Settings::Set(std::string_view key, std::string value) {
  if (Find(key) == nullptr) {
    engine::Log().warn("settings: cannot set unknown key \"{}\"", key);
    return false;
  }
  values_[std::string(key)] = Value{std::move(value), Source::Override};
  return true;
}

void Settings::LogSummary() const {
  for (const SettingInfo& info : kSettings) {
    const Value* value = FindValue(info.key);
    // Settings still at their defaults are skipped, so the log shows just what was changed from
    // outside.
    if (value == nullptr)
      continue;
    // A secret's text stays out of the log; only whether it is empty, and where it came from, is
    // written.
    if (info.secret) {
      engine::Log().info("settings: {} is {} (from {})", info.key,
                         value->text.empty() ? "empty" : "set", SourceName(value->source));
    } else {
      engine::Log().info("settings: {} = \"{}\" (from {})", info.key, value->text,
                         SourceName(value->source));
    }
  }
}

}  // namespace services
