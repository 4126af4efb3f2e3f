#include "core/utility.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/random/random.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/selectable.h"

namespace Varnholt {
namespace {

// n is the length of the decimal text minus one (the minus sign counts as a character).
// Single letters run to n = 80 (z = 10^78, shown up to "100z"), lower-case pairs to 2108,
// upper-and-lower pairs to 4136, upper-case pairs to 6242: AA = 10^4137 ... ZZ = 10^6162, and
// the first letter 'z' of c = 26 continues with ZA = 10^6165 ... ZZ = 10^6240.
constexpr std::size_t kLastSingleLetter = 80;
constexpr std::size_t kLastLowerPair = 2108;
constexpr std::size_t kLastMixedPair = 4136;
constexpr std::size_t kLastUpperPair = 6242;
// Offsets that keep the letter pairs contiguous across the ranges: 26, 26 + 26², 26 + 2·26².
constexpr std::size_t kLowerPairShift = 26;
constexpr std::size_t kMixedPairShift = 702;
constexpr std::size_t kUpperPairShift = 1378;
// Digits below the last unit; values beyond it are shown as a multiple of that ZZ.
constexpr std::size_t kDigitsBelowLastUnit = 6240;
// Characters of the decimal text the text shows: a head of up to three and two decimals.
constexpr std::size_t kShownCharacters = 5;

struct MoneyParts {
  std::string head;
  char d1 = '0';
  char d2 = '0';
  std::string unit;
};

std::string UnitText(std::size_t n) {
  std::size_t b = n / 3;
  if (n > kLastMixedPair)
    b -= kUpperPairShift;
  else if (n > kLastLowerPair)
    b -= kMixedPairShift;
  else if (n > kLastSingleLetter)
    b -= kLowerPairShift;

  std::size_t c = b / 26;
  const std::size_t r = b % 26;
  char second = 'z';
  if (r == 0)
    --c;
  else
    second = Utility::NumberChar[r - 1];
  // c reaches 26 only in the last upper-case run, whose first letter stays 'z'.
  char first = Utility::NumberChar[std::min(c, Utility::NumberChar.size() - 1)];

  if (n <= kLastSingleLetter)
    return std::string(1, second);
  if (n > kLastLowerPair)
    first = static_cast<char>(std::toupper(static_cast<unsigned char>(first)));
  if (n > kLastMixedPair)
    second = static_cast<char>(std::toupper(static_cast<unsigned char>(second)));
  return {first, second};
}

// The first `count` characters of the value's decimal text (minus sign included) and the
// text's length, without writing out the digits that are never shown.
std::string DecimalHead(const engine::BigInteger& value, std::size_t count, std::size_t& length) {
  const bool negative = value.Sign() < 0;
  const std::size_t digits = negative ? (count > 0 ? count - 1 : 0) : count;
  engine::BigInteger::DecimalLead lead = value.LeadingDigits(digits);
  length = lead.digitCount + (negative ? 1 : 0);
  if (negative)
    lead.digits.insert(lead.digits.begin(), '-');
  return std::move(lead.digits);
}

// Splits the decimal text into the shown head digits, the two following digits and the
// unit. Returns false with `shown` holding the whole text when it is short enough to be shown
// as it is.
bool SplitMoney(const engine::BigInteger& value, MoneyParts& parts, std::string& shown) {
  std::size_t length = 0;
  std::string s = DecimalHead(value, kShownCharacters, length);
  const std::size_t n = length == 1 ? 1 : length - 1;
  if (n <= 2) {
    shown = std::move(s);
    return false;
  }
  std::size_t headLength = n % 3 + 1;
  std::size_t unitN = n;
  if (n > kLastUpperPair) {
    // Past the last unit: keep ZZ and let the head grow instead of running off the letters.
    headLength = length - kDigitsBelowLastUnit;
    unitN = kLastUpperPair;
    s = DecimalHead(value, headLength + 2, length);
  }
  parts.head = s.substr(0, headLength);
  parts.d1 = s[headLength];
  parts.d2 = s[headLength + 1];
  parts.unit = UnitText(unitN);
  return true;
}

struct Duration {
  int days;
  int hours;
  int minutes;
  int seconds;
};

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerDay = 86400;

Duration Split(int total) {
  total = std::max(total, 0);
  return {total / kSecondsPerDay, total % kSecondsPerDay / kSecondsPerHour,
          total % kSecondsPerHour / kSecondsPerMinute, total % kSecondsPerMinute};
}

std::vector<int> DrawDistinct(std::vector<int>& candidates, int count) {
  engine::Random& random = engine::GameRandom();
  std::vector<int> result;
  if (count > 0)
    result.reserve(std::min(static_cast<std::size_t>(count), candidates.size()));
  while (static_cast<int>(result.size()) < count && !candidates.empty()) {
    const std::size_t index = random.PickIndex(candidates.size());
    result.push_back(candidates[index]);
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
  }
  candidates.clear();
  return result;
}

// head, then "." and the decimals when there are any, then the unit. Built by hand: labels
// refresh this often and a format call would cost more than the digits themselves.
std::string JoinMoney(const MoneyParts& p, std::string_view decimals) {
  std::string text;
  text.reserve(p.head.size() + decimals.size() + 1 + p.unit.size());
  text += p.head;
  if (!decimals.empty()) {
    text += '.';
    text += decimals;
  }
  text += p.unit;
  return text;
}

}  // namespace

std::string Utility::CalculateMoneyToString(const engine::BigInteger& value) {
  MoneyParts p;
  std::string shown;
  if (!SplitMoney(value, p, shown))
    return shown;
  const char decimals[] = {p.d1, p.d2};
  if (p.d1 == '0' && p.d2 == '0')
    return JoinMoney(p, {});
  if (p.d2 == '0')
    return JoinMoney(p, std::string_view(decimals, 1));
  return JoinMoney(p, std::string_view(decimals, 2));
}

std::string Utility::CalculateMoneyToShortString(const engine::BigInteger& value) {
  MoneyParts p;
  std::string shown;
  if (!SplitMoney(value, p, shown))
    return shown;
  if (p.d1 == '0')
    return JoinMoney(p, {});
  return JoinMoney(p, std::string_view(&p.d1, 1));
}

std::string Utility::GetTimeStringFormattingShort(int seconds) {
  const Duration d = Split(seconds);
  if (d.days > 0)
    return d.hours == 0 && d.minutes == 0 && d.seconds == 0
               ? fmt::format("{}D", d.days)
               : fmt::format("{}D {}H", d.days, d.hours);
  if (d.hours > 0)
    return d.minutes == 0 && d.seconds == 0 ? fmt::format("{}H", d.hours)
                                            : fmt::format("{}H {}M", d.hours, d.minutes);
  return d.seconds == 0 ? fmt::format("{}M", d.minutes)
                        : fmt::format("{}M {}S", d.minutes, d.seconds);
}

std::string Utility::GetTimeStringFormattingTwoDigit(int seconds) {
  const Duration d = Split(seconds);
  if (d.days > 0)
    return fmt::format("{}D {}H", d.days, d.hours);
  if (d.hours > 0)
    return fmt::format("{}H {}M", d.hours, d.minutes);
  return fmt::format("{}M {}S", d.minutes, d.seconds);
}

std::string Utility::GetTimeStringFormattingLong(int seconds) {
  const Duration d = Split(seconds);
  if (d.days > 0)
    return fmt::format("{}D {}H {}M {}S", d.days, d.hours, d.minutes, d.seconds);
  if (d.hours > 0)
    return fmt::format("{}H {}M {}S", d.hours, d.minutes, d.seconds);
  if (d.minutes > 0)
    return fmt::format("{}M {}S", d.minutes, d.seconds);
  return fmt::format("{}S", d.seconds);
}

std::string Utility::GetTimeStringFormattingBoost(int seconds) {
  return fmt::format("{}S", Split(seconds).seconds);
}

engine::DateTime Utility::ConvertFromUnixTimestamp(double t, bool local) {
  const double ticks = t * static_cast<double>(engine::DateTime::kTicksPerSecond);
  const engine::DateTime epoch(engine::DateTime::kUnixEpochTicks);
  // Out-of-range or NaN input saturates at the calendar's ends instead of overflowing.
  engine::DateTime utc = epoch;
  if (ticks >= static_cast<double>(engine::DateTime::kMaxTicks))
    utc = engine::DateTime::Max();
  else if (ticks <= -static_cast<double>(engine::DateTime::kUnixEpochTicks))
    utc = engine::DateTime::Min();
  else if (!std::isnan(ticks))
    utc = epoch.AddTicks(static_cast<std::int64_t>(ticks));
  return local ? engine::ToLocalTime(utc) : utc;
}

double Utility::ConvertToUnixTimestamp(engine::DateTime date) {
  // The offset belongs to the UTC instant, which is not known yet: settle it in two steps.
  const std::int64_t guess = engine::LocalUtcOffsetSeconds(date);
  const std::int64_t offset = engine::LocalUtcOffsetSeconds(date.AddSeconds(-guess));
  return static_cast<double>(date.AddSeconds(-offset).ToUnixSeconds());
}

std::vector<int> Utility::GetRandListExceptDuplication(int min, int max, int count) {
  std::vector<int> candidates;
  if (max >= min) {
    candidates.reserve(static_cast<std::size_t>(static_cast<long long>(max) - min + 1));
    for (long long v = min; v <= max; ++v)
      candidates.push_back(static_cast<int>(v));
  }
  return DrawDistinct(candidates, count);
}

std::vector<int> Utility::GetRandListExceptDuplication(std::vector<int>& list, int count) {
  return DrawDistinct(list, count);
}

void Utility::SetActiveCheck(const engine::Handle<engine::SceneObject>& obj, bool on) {
  engine::SceneObject* object = obj.Get();
  if (object != nullptr && object->ActiveSelf() != on)
    object->SetActive(on);
}

void Utility::SetInterActiveCheck(const engine::Handle<engine::Selectable>& button, bool on) {
  engine::Selectable* selectable = button.Get();
  if (selectable != nullptr && selectable->Interactable() != on)
    selectable->SetInteractable(on);
}

bool Utility::IsPointerOverUIObject(engine::Vec2 pos) {
  const engine::Runtime* runtime = engine::Runtime::Current();
  const engine::UiSystem* ui = runtime != nullptr ? engine::UiSystem::For(*runtime) : nullptr;
  return ui != nullptr && ui->Raycast(pos).has_value();
}

namespace {

engine::Vec2 ScreenPointOf(engine::Vec3 world) {
  if (const engine::CameraComponent* camera = engine::World::MainCamera())
    return camera->WorldToScreen(world);
  return {world.x, world.y};
}

const engine::UiSystem* CurrentUi() {
  const engine::Runtime* runtime = engine::Runtime::Current();
  return runtime != nullptr ? engine::UiSystem::For(*runtime) : nullptr;
}

}  // namespace

engine::Vec2 Utility::worldToLocalUISpace(const engine::RectTransform& rect, engine::Vec3 p) {
  const engine::Vec2 screen = ScreenPointOf(p);
  const engine::UiSystem* ui = CurrentUi();
  return ui != nullptr ? ui->ScreenToLocal(rect, screen) : screen;
}

engine::Vec3 Utility::worldToUISpace(const engine::Canvas& canvas, engine::Vec3 p) {
  const engine::RectTransform* rect = canvas.Owner().GetComponent<engine::RectTransform>();
  if (rect == nullptr) {
    const engine::Vec2 screen = ScreenPointOf(p);
    return {screen.x, screen.y, 0.0f};
  }
  const engine::Vec2 world = rect->LocalToWorld(worldToLocalUISpace(*rect, p));
  return {world.x, world.y, 0.0f};
}

}  // namespace Varnholt
