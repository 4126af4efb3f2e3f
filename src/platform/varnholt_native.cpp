/*
 * Answers locale queries from an override when there is one and from the device otherwise, and
 * keeps the exit request as a flag to be polled. All state is static: a mutex guards the two
 * overrides, and the exit flag is atomic, so it needs no lock. ApplySettings replaces both
 * overrides together.
 */
#include "platform/varnholt_native.h"

#include "engine/device/device.h"
#include "engine/log/log.h"
#include "services/settings.h"

namespace {

std::optional<std::string> NonEmpty(std::string text) {
  if (text.empty())
    return std::nullopt;
  return text;
}

std::optional<std::string> SettingValue(const services::Settings& settings, std::string_view key) {
  // A key the settings do not know counts as no override, the same as an empty value.
  if (services::Settings::Find(key) == nullptr)
    return std::nullopt;
  return NonEmpty(settings.Get(key));
}

}  // namespace

// "pt" with "BR" gives "pt-BR", while "pt" with "PT" gives just "pt".
std::string VarnholtNative::LocaleCodeFor(std::string_view language, std::string_view country) {
  if (language == "pt" && country == "BR")
    return "pt-BR";
  return std::string(language);
}

std::string VarnholtNative::getLocaleCode() {
  std::optional<std::string> language;
  {
    // The override is copied under the lock, so the device query and the logging run without
    // holding it.
    std::lock_guard lock(overrideMutex_);
    language = languageOverride_;
  }
  // An override is returned as written: "pt" stays "pt" even when the country is "BR".
  const std::string code =
      language ? *language : LocaleCodeFor(engine::Device::Language(), engine::Device::Country());
  engine::Log().info("cur Locale is {}", code);
  return code;
}

std::string VarnholtNative::getLocaleCountry() {
  std::optional<std::string> country;
  {
    std::lock_guard lock(overrideMutex_);
    country = countryOverride_;
  }
  const std::string code = country ? *country : engine::Device::Country();
  engine::Log().info("cur Country is {}", code);
  return code;
}

void VarnholtNative::Vibrate() {
  engine::Log().info("vib");
}

void VarnholtNative::Exit() {
  engine::Log().info("exit requested");
  exitRequested_.store(true);
}

bool VarnholtNative::IsExitRequested() {
  return exitRequested_.load();
}

void VarnholtNative::ClearExitRequest() {
  exitRequested_.store(false);
}

void VarnholtNative::SetLocaleOverride(std::optional<std::string> language,
                                       std::optional<std::string> country) {
  // One lock covers both writes. An empty optional also removes an override set earlier.
  std::lock_guard lock(overrideMutex_);
  languageOverride_ = std::move(language);
  countryOverride_ = std::move(country);
}

void VarnholtNative::ApplySettings(const services::Settings& settings) {
  SetLocaleOverride(SettingValue(settings, kLanguageSetting),
                    SettingValue(settings, kCountrySetting));
}
