#pragma once

#include "engine/core/scene_object.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"

// The labels the screens' layouts are built of, beside popup_parts' centred Label.

// A centred label showing the text of key in the player's language, following language changes.
inline engine::Text& LocalizedLabel(engine::SceneObject& node, const char* key, float size,
                                    engine::Color colour) {
  engine::Text& text = popup_parts::Label(node, size, colour);
  text.SetText(UiTables::Text(key));
  node.AddComponent<LocalizeString>().keyLocalize = key;
  return text;
}

// A label on a new node of parent, its text starting at the box's left edge.
inline engine::Text& LeftLabel(Varnholt::ScreenBuilder& b, engine::SceneObject& parent,
                               const char* name, const Varnholt::RectSpec& rect, float size,
                               engine::Color colour) {
  engine::Text& text = popup_parts::Label(b.Node(parent, name, rect), size, colour);
  text.SetAlignment(engine::UiAlignment::MiddleLeft);
  return text;
}
