#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/sprite_atlas.h"
#include "engine/core/scene_object.h"
#include "engine/render/color.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"

namespace Varnholt {
class ScreenBuilder;
struct RectSpec;
}  // namespace Varnholt

// The shop screens' palette and the building blocks their templates share.
namespace shop_look {

inline constexpr engine::Color kPage{0.98f, 0.93f, 0.84f, 1.0f};
inline constexpr engine::Color kHeader{0.55f, 0.33f, 0.22f, 1.0f};
inline constexpr engine::Color kCard{1.0f, 0.98f, 0.94f, 1.0f};
inline constexpr engine::Color kCardEdge{0.86f, 0.74f, 0.58f, 1.0f};
inline constexpr engine::Color kInk{0.33f, 0.22f, 0.16f, 1.0f};
inline constexpr engine::Color kLight{1.0f, 0.98f, 0.92f, 1.0f};
inline constexpr engine::Color kBuy{0.45f, 0.74f, 0.36f, 1.0f};
inline constexpr engine::Color kPrice{0.36f, 0.56f, 0.80f, 1.0f};
inline constexpr engine::Color kSale{0.88f, 0.30f, 0.27f, 1.0f};
inline constexpr engine::Color kGold{1.0f, 0.80f, 0.28f, 1.0f};
inline constexpr engine::Color kTitleBand{0.93f, 0.62f, 0.35f, 1.0f};
inline constexpr engine::Color kDimmer{0.0f, 0.0f, 0.0f, 0.55f};

// The colour registered under key in the image colour table; where the table has no entry, the
// shop's own colour for that key (opaque white for a key it does not know either).
engine::Color KeyColour(std::string_view key);

// The sorting order of the shop's full-screen pages: above the HUD on the page layer.
inline constexpr int kFullPageOrder = 110;
// The package page opens over the shop page (from its carousel) and over the HUD; equal orders
// would leave it under whichever page was made later.
inline constexpr int kPackagePageOrder = kFullPageOrder + 1;

// A sprite by name from the shop atlas, else from any atlas that holds it.
std::optional<SpriteRef> ShopSprite(std::string_view name);
std::optional<SpriteRef> AnySprite(std::string_view name);

// A plain coloured panel (no sprite), taking taps when asked.
engine::Image& Panel(engine::SceneObject& node, engine::Color colour, bool takesTaps = false);
// An image showing a sprite (nothing when missing), letting taps through.
engine::Image& Sprite(engine::SceneObject& node, const std::optional<SpriteRef>& sprite);
// A text that lets taps through.
engine::Text& Label(engine::SceneObject& node, float size, engine::Color colour,
                    engine::UiAlignment alignment = engine::UiAlignment::MiddleCenter);
// A text that follows a localisation key.
engine::Text& KeyLabel(engine::SceneObject& node, const std::string& key, float size,
                       engine::Color colour);

void SetText(engine::Text* text, const std::string& value);

// The localised text of key with "{0}", "{1}", ... replaced by args.
std::string Format(std::string_view key, std::initializer_list<std::string> args);

}  // namespace shop_look
