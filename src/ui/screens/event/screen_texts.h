#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/handle.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/derived/localize_extention.h"
#include "ui/framework/components/localize_string.h"

// The small text steps the event, helper and account screens share.
namespace screen_texts {

// The text of key in the player's language with {0}, {1} ... filled in; a text from the data is
// never used as a format string.
template <class... Args>
std::string Format(std::string_view key, const Args&... args) {
  const std::array<std::string, sizeof...(Args)> texts{std::string(args)...};
  return Varnholt::LocalizeExtention::FillPlaceholders(UiTables::Text(key), texts);
}

inline void Set(const engine::Handle<engine::Text>& text, const std::string& value) {
  if (engine::Text* label = text.Get()) {
    label->SetText(value);
  }
}

}  // namespace screen_texts
