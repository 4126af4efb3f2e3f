#include "engine/render/placeholder_style.h"

#include <cctype>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// The cast matters here and in the helpers below: a negative char passed to the cctype functions
// is undefined behaviour.
bool IsLetter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
bool IsUpper(char c) {
  return std::isupper(static_cast<unsigned char>(c)) != 0;
}
char Upper(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Each 60 degrees of hue has one channel at c, one at x and one at zero; m then lifts all three to
// the wanted value. Hue 90, saturation 0.5 and value 0.8 give c = 0.4, x = 0.2 and m = 0.4, so the
// bytes are 153, 204, 102.
Color FromHsv(float hueDegrees, float saturation, float value) {
  const float c = value * saturation;
  const float h = hueDegrees / 60.0f;
  const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
  float r = 0;
  float g = 0;
  float b = 0;
  switch (static_cast<int>(h) % 6) {
    case 0:
      r = c;
      g = x;
      break;
    case 1:
      r = x;
      g = c;
      break;
    case 2:
      g = c;
      b = x;
      break;
    case 3:
      g = x;
      b = c;
      break;
    case 4:
      r = x;
      b = c;
      break;
    default:
      r = c;
      b = x;
      break;
  }
  const float m = value - c;
  // Placeholders are byte colours, the same on every machine, however the floats round.
  const auto byte = [m](float v) {
    return static_cast<std::uint8_t>(std::lround((v + m) * 255.0f));
  };
  return Color::FromBytes(byte(r), byte(g), byte(b));
}

}  // namespace

std::uint32_t HashSpriteName(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

Color PlaceholderColor(std::string_view spriteName) {
  const std::uint32_t hash = HashSpriteName(spriteName);
  // Hue spreads names around the wheel; saturation and value stay in a band where labels read.
  const float hue = static_cast<float>(hash % 360u);
  // The shifts take other bits of the hash than its lowest, so names sharing a hue can still
  // differ. Saturation spans 0.45 to 0.84 and value 0.70 to 0.94.
  const float saturation = 0.45f + static_cast<float>((hash >> 9) % 40u) / 100.0f;
  const float value = 0.70f + static_cast<float>((hash >> 17) % 25u) / 100.0f;
  return FromHsv(hue, saturation, value);
}

std::string PlaceholderLabel(std::string_view spriteName) {
  std::vector<std::string_view> words;
  std::string_view lastNumber;
  std::size_t i = 0;
  while (i < spriteName.size()) {
    const char c = spriteName[i];
    std::size_t end = i + 1;
    if (IsDigit(c)) {
      while (end < spriteName.size() && IsDigit(spriteName[end])) {
        ++end;
      }
      lastNumber = spriteName.substr(i, end - i);
    } else if (IsLetter(c)) {
      // A capital after a lower-case letter starts a new word: "gemPack" is two words.
      while (end < spriteName.size() && IsLetter(spriteName[end]) &&
             !(IsUpper(spriteName[end]) && !IsUpper(spriteName[end - 1]))) {
        ++end;
      }
      words.push_back(spriteName.substr(i, end - i));
    }
    // Any other character is stepped over alone and so acts as a separator.
    i = end;
  }
  std::string label;
  if (words.size() == 1 && lastNumber.empty()) {
    label += Upper(words[0][0]);
    if (words[0].size() > 1) {
      label += Lower(words[0][1]);
    }
    return label;
  }
  // "deskChair_105" has two words and the number 105, cut to its last two digits, so it reads
  // "DC05". A name of digits only skips this loop and shows just the number.
  for (std::size_t w = 0; w < words.size() && w < 3; ++w) {
    label += Upper(words[w][0]);
  }
  if (lastNumber.size() > 2) {
    lastNumber = lastNumber.substr(lastNumber.size() - 2);
  }
  label += lastNumber;
  return label.empty() ? std::string("?") : label;
}

Color LabelColorOn(Color background) {
  // Rec. 601 luma: the usual quick brightness estimate.
  const Color::Bytes c = background.ToBytes();
  // The weights add up to 1000, so luma stays within 0..255.
  const int luma = (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
  return luma >= 140 ? Color::Black() : Color::White();
}

Color MarkerColorOf(Color body) {
  const Color::Bytes c = body.ToBytes();
  return Color::FromBytes(static_cast<std::uint8_t>(c.r * 3 / 5),
                          static_cast<std::uint8_t>(c.g * 3 / 5),
                          static_cast<std::uint8_t>(c.b * 3 / 5), c.a);
}

}  // namespace engine
