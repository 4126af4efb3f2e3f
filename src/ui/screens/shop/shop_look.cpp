/*
 * Supplies the shop templates with colours, sprites and ready-made image and text nodes. Colours
 * and sprites are resolved by name through Config first; KeyColour then falls back to the constant
 * tables below, choosing one by the key's prefix. The node helpers add one widget to a node the
 * caller has already made and return it for further setup. They switch taps off unless a panel
 * asks for them, so that a label or icon does not block the button under it.
 */
#include "ui/screens/shop/shop_look.h"

#include <array>
#include <span>
#include <utility>
#include <vector>

#include "core/config.h"
#include "masterdata/derived/localize_extention.h"
#include "masterdata/localize.h"
#include "ui/framework/components/localize_string.h"

namespace shop_look {

namespace {

// The keys are views, so they must point at text that outlives the table, as the literals here do.
struct KeyedColour {
  std::string_view key;
  engine::Color colour;
};

// The image colour table ships without entries; these are the shop's colours under its keys.
constexpr std::array kPlainColours{
    KeyedColour{"Default_Green", {0.45f, 0.74f, 0.36f, 1.0f}},
    KeyedColour{"Default_White", {1.0f, 1.0f, 1.0f, 1.0f}},
    KeyedColour{"ShopNavi_Now_Outer", {0.55f, 0.33f, 0.22f, 1.0f}},
    KeyedColour{"ShopNavi_Now_Inner", {1.0f, 0.80f, 0.28f, 1.0f}},
    KeyedColour{"ShopNavi_Default_Outer", {0.86f, 0.74f, 0.58f, 1.0f}},
    KeyedColour{"ShopNavi_Default_Inner", {0.98f, 0.93f, 0.84f, 1.0f}},
};

// "CostumeBg_" and a grade's name.
constexpr std::string_view kGradePrefix = "CostumeBg_";
// The names stand without their prefix, since KeyColour cuts it off before searching.
constexpr std::array kGradeColours{
    KeyedColour{"Common", {0.70f, 0.70f, 0.70f, 1.0f}},
    KeyedColour{"UnCommon", {0.45f, 0.74f, 0.36f, 1.0f}},
    KeyedColour{"Rare", {0.36f, 0.56f, 0.86f, 1.0f}},
    KeyedColour{"Epic", {0.64f, 0.42f, 0.84f, 1.0f}},
    KeyedColour{"Legendary", {0.95f, 0.66f, 0.22f, 1.0f}},
    KeyedColour{"Mystic", {0.90f, 0.32f, 0.45f, 1.0f}},
};

// "SuitCase_Ads_", a step's state, "_" and a part of its mark.
constexpr std::string_view kAdStepPrefix = "SuitCase_Ads_";
struct StepColours {
  std::string_view state;
  engine::Color mark;   // the suitcase drawn on the mark
  engine::Color frame;  // its edge
  engine::Color inner;  // its ground
};
constexpr std::array kAdStepColours{
    StepColours{
        "Now", {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.80f, 0.28f, 1.0f}, {1.0f, 0.93f, 0.70f, 1.0f}},
    StepColours{"Completed",
                {0.55f, 0.55f, 0.55f, 1.0f},
                {0.62f, 0.62f, 0.62f, 1.0f},
                {0.82f, 0.82f, 0.82f, 1.0f}},
    StepColours{"Next",
                {0.85f, 0.85f, 0.85f, 1.0f},
                {0.86f, 0.74f, 0.58f, 1.0f},
                {0.98f, 0.93f, 0.84f, 1.0f}},
};

// Takes the key with its prefix already removed. For "Now_Frame" the state "Now" matches, the
// character at index 3 is "_", and the part "Frame" picks the frame colour.
std::optional<engine::Color> AdStepColour(std::string_view key) {
  for (const StepColours& step : kAdStepColours) {
    // The length is tested before the character after the state is read, so a bare "Now" is
    // skipped and not read past its end.
    if (!key.starts_with(step.state) || key.size() <= step.state.size() ||
        key[step.state.size()] != '_') {
      continue;
    }
    const std::string_view part = key.substr(step.state.size() + 1);
    if (part == "Frame") {
      return step.frame;
    }
    if (part == "Inner") {
      return step.inner;
    }
    // A part other than "Frame" or "Inner" gets the colour of the mark itself.
    return step.mark;
  }
  return std::nullopt;
}

// Compares whole keys, case included, and returns the first match.
template <std::size_t N>
std::optional<engine::Color> Find(const std::array<KeyedColour, N>& colours, std::string_view key) {
  for (const KeyedColour& own : colours) {
    if (own.key == key) {
      return own.colour;
    }
  }
  return std::nullopt;
}

}  // namespace

// A Config entry wins over the tables here. After that the prefix decides alone: "CostumeBg_Rare"
// searches the grades for "Rare", and an unknown grade gets the default colour without a look at
// the plain table.
engine::Color KeyColour(std::string_view key) {
  if (const Config* config = Config::Instance()) {
    if (const std::optional<engine::Color> colour = config->FindImageColor(key)) {
      return *colour;
    }
  }
  if (key.starts_with(kGradePrefix)) {
    return Find(kGradeColours, key.substr(kGradePrefix.size())).value_or(engine::Color{});
  }
  if (key.starts_with(kAdStepPrefix)) {
    return AdStepColour(key.substr(kAdStepPrefix.size())).value_or(engine::Color{});
  }
  return Find(kPlainColours, key).value_or(engine::Color{});
}

std::optional<SpriteRef> ShopSprite(std::string_view name) {
  Config* config = Config::Instance();
  if (config == nullptr || name.empty()) {
    return std::nullopt;
  }
  // The shop atlas is asked first, so its drawing wins when another atlas has a sprite of the same
  // name.
  if (std::optional<SpriteRef> sprite = config->GetDynamicShop(name)) {
    return sprite;
  }
  return config->GetImgAll(name);
}

std::optional<SpriteRef> AnySprite(std::string_view name) {
  Config* config = Config::Instance();
  if (config == nullptr || name.empty()) {
    return std::nullopt;
  }
  // The first lookup that knows the name wins, so the order of this list settles which atlas
  // serves a shared name. The lookups must keep one common signature to fit in the list.
  for (auto lookup : {&Config::GetDynamicShop, &Config::GetImgAll, &Config::GetCostumeImg,
                      &Config::GetBoxImage}) {
    if (std::optional<SpriteRef> sprite = (config->*lookup)(name)) {
      return sprite;
    }
  }
  return std::nullopt;
}

engine::Image& Panel(engine::SceneObject& node, engine::Color colour, bool takesTaps) {
  auto& image = node.AddComponent<engine::Image>();
  image.SetColor(colour);
  image.SetRaycastTarget(takesTaps);
  return image;
}

// The image is added even when the sprite is missing, so the caller gets a valid reference either
// way.
engine::Image& Sprite(engine::SceneObject& node, const std::optional<SpriteRef>& sprite) {
  auto& image = node.AddComponent<engine::Image>();
  if (sprite) {
    image.SetSprite(sprite->atlas, sprite->name);
  }
  image.SetRaycastTarget(false);
  return image;
}

engine::Text& Label(engine::SceneObject& node, float size, engine::Color colour,
                    engine::UiAlignment alignment) {
  auto& text = node.AddComponent<engine::Text>();
  text.SetAlignment(alignment);
  text.SetFontSize(size);
  text.SetColor(colour);
  text.SetRaycastTarget(false);
  return text;
}

// The text is filled in at once, and the key is also left on the node in a LocalizeString.
engine::Text& KeyLabel(engine::SceneObject& node, const std::string& key, float size,
                       engine::Color colour) {
  engine::Text& text = Label(node, size, colour);
  text.SetText(UiTables::Text(key));
  node.AddComponent<LocalizeString>().keyLocalize = key;
  return text;
}

std::string Format(std::string_view key, std::initializer_list<std::string> args) {
  const auto* table = UiTables::Table<Varnholt::Localize>();
  if (table == nullptr) {
    // Without the table the key itself shows up behind a marker, and args are dropped.
    return "empty!!" + std::string(key);
  }
  // The span passed on points into this vector, which lives until the result has been built.
  const std::vector<std::string> texts(args);
  return Varnholt::LocalizeExtention::GetFormat(*table, key, std::span<const std::string>(texts));
}

// Accepts null, so callers can pass the result of a handle's Get() unchecked.
void SetText(engine::Text* text, const std::string& value) {
  if (text != nullptr) {
    text->SetText(value);
  }
}

}  // namespace shop_look
