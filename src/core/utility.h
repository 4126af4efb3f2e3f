#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/big_integer.h"
#include "engine/math/vector.h"
#include "engine/time/date_time.h"

namespace engine {
class SceneObject;
}

namespace engine {
class Canvas;
class RectTransform;
class Selectable;
}  // namespace engine

namespace Varnholt {

// Static helpers shared by every screen and scene component: money and duration texts,
// draws of distinct random integers and null-safe switches.
class Utility {
 public:
  // The unit letters of the money text: a = 10^3, b = 10^6, ... z = 10^78, then letter pairs.
  static constexpr std::array<char, 26> NumberChar = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i',
                                                      'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r',
                                                      's', 't', 'u', 'v', 'w', 'x', 'y', 'z'};

  // Up to two truncated decimals: 1050 -> "1.05a", 1500 -> "1.5a", 1000 -> "1a".
  static std::string CalculateMoneyToString(const engine::BigInteger& value);
  // At most one truncated decimal: 1234 -> "1.2a", 1050 -> "1a".
  static std::string CalculateMoneyToShortString(const engine::BigInteger& value);

  // Durations in whole seconds; a negative duration reads as zero.
  // The largest unit and the next one, dropping the second part when it is zero.
  static std::string GetTimeStringFormattingShort(int seconds);
  // The largest unit and the next one, always both.
  static std::string GetTimeStringFormattingTwoDigit(int seconds);
  // Every unit from the largest down to seconds.
  static std::string GetTimeStringFormattingLong(int seconds);
  // The seconds part (0-59) alone.
  static std::string GetTimeStringFormattingBoost(int seconds);

  // 1970-01-01 00:00:00 UTC plus t seconds, in local time when local is set.
  static engine::DateTime ConvertFromUnixTimestamp(double t, bool local);
  // Whole seconds (rounded down) from 1970-01-01 UTC to date, which is local time like every
  // date of the game clock.
  static double ConvertToUnixTimestamp(engine::DateTime date);

  // Both draws use the game's shared random source, so a seeded run repeats them and
  // successive calls give different orders.
  // min(count, candidates) distinct values of min..max in draw order (none when max < min).
  static std::vector<int> GetRandListExceptDuplication(int min, int max, int count);
  // Draws from the caller's list and consumes it: drawn items are removed, the rest cleared.
  static std::vector<int> GetRandListExceptDuplication(std::vector<int>& list, int count);

  // Sets the object's own active flag when it differs; nothing for a missing object.
  static void SetActiveCheck(const engine::Handle<engine::SceneObject>& obj, bool on);
  // Where a world point (seen by the main camera) lies on the canvas, as a world position of
  // the canvas; a missing camera reads the point as a screen point.
  static engine::Vec3 worldToUISpace(const engine::Canvas& canvas, engine::Vec3 p);
  // The same point local to the rectangle.
  static engine::Vec2 worldToLocalUISpace(const engine::RectTransform& rect, engine::Vec3 p);
  // Sets the button's interactable flag when it differs; nothing for a missing button.
  static void SetInterActiveCheck(const engine::Handle<engine::Selectable>& button, bool on);
  // Whether a UI element that takes pointer hits lies under the screen point (pixels, y up).
  static bool IsPointerOverUIObject(engine::Vec2 pos);
};

}  // namespace Varnholt
