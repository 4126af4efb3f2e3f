#include "ui/framework/components/ui_color.h"

#include <cstddef>

#include "core/config.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/scene/world_drawable.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"

void TextColorSetting::SetTextColor(const Color& color) {
  if (auto* text = GetComponent<engine::Text>()) {
    text->SetColor(color);
  }
}

void TextColorSetting::OnStart() {
  // Before the configuration is loaded the label keeps the colour its asset gave it.
  if (keyColor.empty() || !Config::IsCreate()) {
    return;
  }
  SetTextColor(Config::Instance()->GetTextColor(keyColor));
}

void ImageColorSetting::UpdateColor() {
  if (keyColor.empty()) {
    return;
  }
  const int gameType = UiColors::CurGameType();
  std::string key = keyColor;
  if (gameType != UiColors::kGameTypeMain && SetEventMode && !eventKeyColor.empty()) {
    if (gameType != UiColors::kGameTypeEvent) {
      return;  // no play mode yet: keep the colour shown
    }
    const int theme = UiColors::CurOpenedEventTheme();
    if (theme >= 1 && static_cast<std::size_t>(theme) <= eventKeyColor.size() &&
        !eventKeyColor[static_cast<std::size_t>(theme - 1)].empty()) {
      key = eventKeyColor[static_cast<std::size_t>(theme - 1)];
    }
  }
  const Color color = Config::IsCreate() ? Config::Instance()->GetImageColor(key) : Color{};
  SetImageColor(color);
}

void ImageColorSetting::SetImageColor(const Color& color) {
  switch (currentImageType) {
    case ImageType::Unknown:
      return;
    case ImageType::Image:
      TrySetColorTo<engine::Image>(color);
      return;
    case ImageType::SpriteRenderer:
      TrySetColorTo<engine::SpriteRenderer>(color);
      return;
    case ImageType::Renderer:
      // Any world renderer: a sprite directly, the others (skeletons, particles, tile maps)
      // through the tint that stands in for their material's colour.
      TrySetColorTo<engine::WorldDrawable>(color);
      return;
  }
}
