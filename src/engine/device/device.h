#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Facts about the machine the game runs on, read fresh on each call.
class Device {
 public:
  // Total memory in MB, 0 when it cannot be read.
  static int MemoryMb();
  // The build's version, "1.0.0" style.
  static std::string AppVersion();
  // From the locale (LC_ALL, else LANG): "pt_BR.UTF-8" gives "pt" and "BR". An unset or "C"
  // locale gives "en" and an empty country.
  static std::string Language();
  static std::string Country();
  // The machine's product name, else its host name, else "Desktop".
  static std::string Model();
  // "Linux " followed by the kernel release.
  static std::string OperatingSystem();
};

struct LocaleParts {
  std::string language;
  std::string country;

  friend bool operator==(const LocaleParts&, const LocaleParts&) = default;
};

// Splits a POSIX locale name "language[_COUNTRY][.codeset][@modifier]". Anything that is not a
// plain language code reads as English with no country.
LocaleParts ParseLocaleName(std::string_view name);

// The MemTotal line of /proc/meminfo in MB; empty when the line is missing or malformed.
std::optional<int> ParseMemTotalMb(std::string_view meminfo);

// The first usable name of the two, cleaned of control characters and outer spaces, else
// "Desktop".
std::string ChooseDeviceModel(std::string_view productName, std::string_view hostName);

}  // namespace engine
