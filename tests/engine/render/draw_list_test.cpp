/*
 * Checks that a draw list keeps commands as added and hands them out sorted by layer, then order,
 * then insertion. The sorting tests add named sprites and compare the names read back through
 * Sorted(), while the last test reads Commands(), which stays in insertion order. Clearing a list
 * also restarts its insertion numbering.
 */
#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

struct Added {
  int layer;
  int order;
  const char* name;
};

// The names in expected are in drawing order, back to front; what labels the case in a failure
// message.
struct SortCase {
  const char* what;
  std::vector<Added> added;
  std::vector<std::string> expected;
};

SpriteCommand Named(const char* name) {
  SpriteCommand sprite;
  sprite.sprite = std::string(name);
  return sprite;
}

// Works for lists of sprites only: std::get throws std::bad_variant_access on another kind of
// command.
std::vector<std::string> SortedNames(const DrawList& list) {
  std::vector<std::string> names;
  for (const DrawCommand* command : list.Sorted()) {
    names.push_back(std::get<SpriteCommand>(command->body).sprite);
  }
  return names;
}

// Each case isolates one part of the key. In the layer case "low" comes first despite its order of
// 50, because layer 0 is compared before order is looked at. The interleaved case fails with an
// unstable sort that ignores insertion.
const SortCase kSortCases[] = {
    {"insertion order within one depth", {{0, 0, "a"}, {0, 0, "b"}, {0, 0, "c"}}, {"a", "b", "c"}},
    {"layer beats order and insertion",
     {{2, 0, "top"}, {1, 9, "mid"}, {0, 50, "low"}},
     {"low", "mid", "top"}},
    {"order within a layer", {{1, 3, "c"}, {1, 1, "a"}, {1, 2, "b"}}, {"a", "b", "c"}},
    {"negative layers first", {{0, 0, "zero"}, {-1, 0, "minus"}}, {"minus", "zero"}},
    {"ties keep insertion order across interleaving",
     {{0, 1, "x1"}, {0, 0, "y1"}, {0, 1, "x2"}, {0, 0, "y2"}},
     {"y1", "y2", "x1", "x2"}},
};

TEST(DrawListSort, OrdersByLayerThenOrderThenInsertion) {
  for (const auto& c : kSortCases) {
    DrawList list;
    for (const auto& a : c.added) {
      list.AddSprite({a.layer, a.order}, Named(a.name));
    }
    EXPECT_EQ(SortedNames(list), c.expected) << c.what;
  }
}

TEST(DrawListSort, ResortsAfterAnAddAndRestartsAfterClear) {
  DrawList list;
  list.AddSprite({1, 0}, Named("b"));
  ASSERT_EQ(SortedNames(list), std::vector<std::string>{"b"});
  // The list has already been sorted once here, so a sorted result kept from before this add would
  // miss "a".
  list.AddSprite({0, 0}, Named("a"));
  EXPECT_EQ(SortedNames(list), (std::vector<std::string>{"a", "b"}));

  list.Clear();
  EXPECT_TRUE(list.Empty());
  EXPECT_TRUE(list.Sorted().empty());
  list.AddSprite({0, 0}, Named("c"));
  // Numbering starts again at 0 after Clear, not at 2 where the earlier adds left off.
  EXPECT_EQ(list.Commands().front().key.sequence, 0u);
}

TEST(DrawListCommands, KeepWhatWasAdded) {
  DrawList list;
  list.AddRect({0, 0}, {1, 2, 3, 4}, Color::FromBytes(9, 8, 7, 6));
  list.PushClip({0, 0}, {0, 0, 10, 10});
  TextCommand text;
  text.text = "hello";
  list.AddText({0, 0}, text);
  list.PopClip({0, 0});
  // Fatal on a mismatch, because the lines below index up to element 3.
  ASSERT_EQ(list.Size(), 4u);
  const auto& rect = std::get<FillRectCommand>(list.Commands()[0].body);
  EXPECT_EQ(rect.rect, (Rect{1, 2, 3, 4}));
  EXPECT_EQ(rect.color, (Color::FromBytes(9, 8, 7, 6)));
  EXPECT_EQ(std::get<PushClipCommand>(list.Commands()[1].body).rect, (Rect{0, 0, 10, 10}));
  EXPECT_EQ(std::get<TextCommand>(list.Commands()[2].body).text, "hello");
  EXPECT_TRUE(std::holds_alternative<PopClipCommand>(list.Commands()[3].body));
}

}  // namespace
}  // namespace engine
