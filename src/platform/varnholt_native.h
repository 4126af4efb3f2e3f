#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "services/settings.h"

namespace services {
class Settings;
}

// What the device itself offers the game: its language and country, a vibration and leaving
// the app. On the desktop the language and country come from the locale (a setting may
// override either), a vibration is a log line, and leaving is a request the app's loop polls.
class VarnholtNative {
 public:
  // Settings keys of the overrides; an empty value keeps the locale's.
  static constexpr std::string_view kLanguageSetting = services::setting::kDeviceLanguage;
  static constexpr std::string_view kCountrySetting = services::setting::kDeviceCountry;

  // The device language as the game's language choice reads it: the locale's language code,
  // except Brazilian Portuguese, which is "pt-BR" because the game has a language of its own
  // for it.
  static std::string getLocaleCode();
  // The two-letter country code of the locale, empty when the locale names none.
  static std::string getLocaleCountry();
  static void Vibrate();
  // Asks the app to stop; the caller has saved already.
  static void Exit();

  static bool IsExitRequested();
  static void ClearExitRequest();

  // Empty optionals keep the locale's value.
  static void SetLocaleOverride(std::optional<std::string> language,
                                std::optional<std::string> country);
  // Reads both overrides from the settings when the settings know the keys.
  static void ApplySettings(const services::Settings& settings);

  // The code getLocaleCode gives for a locale's language and country.
  static std::string LocaleCodeFor(std::string_view language, std::string_view country);

 private:
  static inline std::mutex overrideMutex_;
  static inline std::optional<std::string> languageOverride_;
  static inline std::optional<std::string> countryOverride_;
  static inline std::atomic<bool> exitRequested_{false};
};
