#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/anim/animator_controller.h"
#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Button;
class Canvas;
}  // namespace engine

namespace Varnholt {

// Where a node sits in its parent's rectangle.
struct RectSpec {
  engine::Vec2 anchorMin{0.0f, 0.0f};
  engine::Vec2 anchorMax{1.0f, 1.0f};
  engine::Vec2 pivot{0.5f, 0.5f};
  engine::Vec2 anchoredPosition{};
  engine::Vec2 sizeDelta{};

  // Fills the parent.
  static RectSpec Stretch() { return {}; }
  // A fixed size around the parent's centre, moved by position.
  static RectSpec Centered(engine::Vec2 size, engine::Vec2 position = {});
  // A fixed size at an anchor point of the parent ((0, 1) is the top-left corner).
  static RectSpec At(engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 position = {},
                     engine::Vec2 pivot = {0.5f, 0.5f});
};

// Looks of the stock screen animators. Every one has the states the screen base expects:
// "Init" (left at once: the visible show starts), "Show", "Idle" (at rest), "Hide" (its end
// ends the hide) and "Closed".
enum class ScreenAnimation {
  Pop,   // scales up a little while it fades in; popups
  Fade,  // fades only; pages and top layers
};

// The state a stock animator's show starts from.
inline constexpr std::string_view kStockShowState = "Init";

std::shared_ptr<const engine::AnimatorController> StockScreenAnimator(ScreenAnimation look);
// A toast: pops in, stays holdSeconds at rest, then runs into "Hide" on its own.
std::shared_ptr<const engine::AnimatorController> StockToastAnimator(float holdSeconds);

// Builds a screen's (or widget's) template in code: the node tree, the rect values, the
// components with their fields. References between them are assigned here, so nothing is
// looked up by name at run time.
class ScreenBuilder {
 public:
  explicit ScreenBuilder(engine::SceneObject& root) : root_(root) {}

  engine::SceneObject& Root() const { return root_; }

  // The screen root: stretched rect, canvas, canvas group and the screen component.
  template <class T, class... Args>
  T& Screen(UIBaseType type, Args&&... args);

  // A child node with a rect.
  engine::SceneObject& Node(engine::SceneObject& parent, std::string name,
                            const RectSpec& rect = RectSpec::Stretch()) const;
  template <class C, class... Args>
  C& Add(engine::SceneObject& node, Args&&... args) const {
    return node.AddComponent<C>(std::forward<Args>(args)...);
  }
  // Places a node's rect.
  static void Place(engine::SceneObject& node, const RectSpec& rect);

  // A button with an image under parent, made the screen's close button.
  engine::Button& CloseButton(UIBase& screen, engine::SceneObject& parent, const RectSpec& rect,
                              std::string sprite = "Common_Btn_Close") const;
  // Gives the screen an animator with the screen state observer on it.
  void Animator(UIBase& screen, std::shared_ptr<const engine::AnimatorController> controller,
                std::string_view showState = kStockShowState) const;
  // An inner canvas on node that draws on its own, kept order above the screen's canvas.
  engine::Canvas& InnerCanvas(UIBase& screen, engine::SceneObject& node, int order) const;

 private:
  void PrepareScreenRoot() const;

  engine::SceneObject& root_;
};

template <class T, class... Args>
T& ScreenBuilder::Screen(UIBaseType type, Args&&... args) {
  static_assert(std::is_base_of_v<UIBase, T>, "screens derive from Varnholt::UIBase");
  PrepareScreenRoot();
  T& screen = root_.AddComponent<T>(std::forward<Args>(args)...);
  screen.uiType = type;
  return screen;
}

// Registers T's template at its UIPath address. The root is built inactive: a screen first
// comes alive in the service's show step, not while it is being loaded.
template <class T>
void RegisterScreen(engine::Assets& assets, UIBaseType type,
                    std::function<void(ScreenBuilder&, T&)> build) {
  static_assert(HasUIPathAttribute<T>, "a screen class names its address in UIPath");
  assets.RegisterTemplate(std::string(T::UIPath.Path()),
                          [type, build = std::move(build)](engine::SceneObject& root) {
                            root.SetActive(false);
                            ScreenBuilder builder(root);
                            T& screen = builder.Screen<T>(type);
                            if (build) {
                              build(builder, screen);
                            }
                          });
}

// Registers an in-world widget's template at its UIPath address; the widget is built active
// unless build switches it off.
template <class T>
void RegisterFloatingWidget(engine::Assets& assets, std::function<void(ScreenBuilder&, T&)> build) {
  static_assert(HasUIPathAttribute<T>, "a widget class names its address in UIPath");
  assets.RegisterTemplate(std::string(T::UIPath.Path()),
                          [build = std::move(build)](engine::SceneObject& root) {
                            ScreenBuilder builder(root);
                            T& widget = root.AddComponent<T>();
                            if (build) {
                              build(builder, widget);
                            }
                          });
}

}  // namespace Varnholt
