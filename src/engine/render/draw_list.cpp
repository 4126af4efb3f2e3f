/*
 * Collects drawing commands and hands them out in depth order. Each adding method goes through
 * Add, which stamps the command with the next sequence number and marks the sorted view stale;
 * Sorted rebuilds that view when it is next asked for. Clip pushes and pops are sorted like the
 * rest, so their depths must bracket the commands they are to clip.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <utility>

namespace engine {

void DrawList::Clear() {
  commands_.clear();
  sorted_.clear();
  nextSequence_ = 0;
  sortedValid_ = false;
}

void DrawList::Add(DrawDepth depth, DrawCommandBody body) {
  commands_.push_back(DrawCommand{{depth.layer, depth.order, nextSequence_++}, std::move(body)});
  // The push may move the stored commands, leaving the pointers in sorted_ dangling until Sorted
  // rebuilds them.
  sortedValid_ = false;
}

void DrawList::AddRect(DrawDepth depth, const Rect& rect, Color color) {
  Add(depth, FillRectCommand{rect, color});
}

void DrawList::AddSprite(DrawDepth depth, SpriteCommand sprite) {
  Add(depth, std::move(sprite));
}

void DrawList::AddText(DrawDepth depth, TextCommand text) {
  Add(depth, std::move(text));
}

void DrawList::PushClip(DrawDepth depth, const Rect& rect) {
  Add(depth, PushClipCommand{rect});
}

void DrawList::PopClip(DrawDepth depth) {
  Add(depth, PopClipCommand{});
}

const std::vector<const DrawCommand*>& DrawList::Sorted() const {
  if (!sortedValid_) {
    sorted_.clear();
    sorted_.reserve(commands_.size());
    for (const auto& command : commands_) {
      sorted_.push_back(&command);
    }
    // Sequences are unique, so the order is total and the same on every run.
    std::sort(sorted_.begin(), sorted_.end(),
              [](const DrawCommand* a, const DrawCommand* b) { return a->key < b->key; });
    sortedValid_ = true;
  }
  return sorted_;
}

}  // namespace engine
