#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Varnholt {

// Where a screen or in-world widget class comes from. A class names it as a static member,
//   static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupMessage"};
// and a subclass that names none finds its base's through ordinary member lookup.
struct UIPathAttribute {
  std::string_view path;
  bool hud = false;    // opened under the HUD root
  bool world = false;  // opened under the world canvas (when not hud)

  constexpr UIPathAttribute(std::string_view name, bool _hud = false, bool _world = false)
      : path(name), hud(_hud), world(_world) {}

  constexpr std::string_view Path() const { return path; }
  constexpr bool Hud() const { return hud; }
  constexpr bool World() const { return world; }
};

// An address format whose "{0}" stands for an event stage number above 10000. Declared as
//   static constexpr Varnholt::UIEventPathAttribute UIEventPath{"UI/Event/Popup_{0}"};
struct UIEventPathAttribute {
  std::string_view path;

  constexpr explicit UIEventPathAttribute(std::string_view name) : path(name) {}
  constexpr std::string_view Path() const { return path; }
};

// Stacking rank of a widget class's container; a class without one has depth 0. Declared as
//   static constexpr Varnholt::FloatingDepthAttribute FloatingDepth{7};
struct FloatingDepthAttribute {
  int depth = 0;

  constexpr explicit FloatingDepthAttribute(int _depth) : depth(_depth) {}
};

template <class T>
concept HasUIPathAttribute = requires {
  { T::UIPath } -> std::convertible_to<UIPathAttribute>;
};

template <class T>
concept HasUIEventPathAttribute = requires {
  { T::UIEventPath } -> std::convertible_to<UIEventPathAttribute>;
};

template <class T>
concept HasFloatingDepthAttribute = requires {
  { T::FloatingDepth } -> std::convertible_to<FloatingDepthAttribute>;
};

template <class T>
constexpr std::optional<UIPathAttribute> FindUIPathAttribute() {
  if constexpr (HasUIPathAttribute<T>) {
    return UIPathAttribute(T::UIPath);
  } else {
    return std::nullopt;
  }
}

template <class T>
constexpr std::optional<UIEventPathAttribute> FindUIEventPathAttribute() {
  if constexpr (HasUIEventPathAttribute<T>) {
    return UIEventPathAttribute(T::UIEventPath);
  } else {
    return std::nullopt;
  }
}

template <class T>
constexpr int FloatingDepthOf() {
  if constexpr (HasFloatingDepthAttribute<T>) {
    return FloatingDepthAttribute(T::FloatingDepth).depth;
  } else {
    return 0;
  }
}

// The readable, namespace-qualified name of a class ("Varnholt::UIBase", "InGameOrderUI"),
// used in log lines and as the name of a widget container.
std::string ClassName(const std::type_info& type);

// The event address: the format with every "{0}" replaced by the stage number. Done by hand
// so an address is never used as a format string.
std::string FormatEventPath(std::string_view format, int targetEventStage);

}  // namespace Varnholt
