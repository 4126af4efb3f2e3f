#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/color.h"
#include "engine/core/component.h"
#include "engine/ui/ui_types.h"

// What the colour components need of the game state, wired by the game root: the running play
// mode (the root's game type: Main 0, Event 1, None 99) and the opened event theme. Left
// empty, no play mode runs.
struct UiColorHooks {
  std::function<int()> curGameType;
  std::function<int()> curOpenedEventTheme;
};

class UiColors {
 public:
  static constexpr int kGameTypeMain = 0;
  static constexpr int kGameTypeEvent = 1;
  static constexpr int kGameTypeNone = 99;

  static void SetHooks(UiColorHooks hooks) { hooks_ = std::move(hooks); }
  static int CurGameType() { return hooks_.curGameType ? hooks_.curGameType() : kGameTypeNone; }
  static int CurOpenedEventTheme() {
    return hooks_.curOpenedEventTheme ? hooks_.curOpenedEventTheme() : 0;
  }

 private:
  static inline UiColorHooks hooks_;
};

// Colours the text label on its object from the shared text-colour table at its first frame.
class TextColorSetting : public engine::Component {
 public:
  std::string keyColor;

  void SetTextColor(const Color& color);

 protected:
  void OnStart() override;
};

// Colours its object's image from the shared image-colour table, following the event theme
// where the asset asks for it.
class ImageColorSetting : public engine::Component {
 public:
  enum class ImageType : std::int32_t { Unknown = 0, SpriteRenderer = 1, Image = 2, Renderer = 3 };

  ImageType currentImageType = ImageType::Unknown;
  std::string keyColor;
  bool SetEventMode = false;
  std::vector<std::string> eventKeyColor;  // one per event theme, theme 1 first

  void UpdateColor();
  void SetImageColor(const Color& color);
  // Colours the first component of kind T on the object; false when it has none.
  template <class T>
  bool TrySetColorTo(const Color& color) {
    auto* target = GetComponent<T>();
    if (target == nullptr) {
      return false;
    }
    target->SetColor(color);
    return true;
  }

 protected:
  void OnStart() override { UpdateColor(); }
};
