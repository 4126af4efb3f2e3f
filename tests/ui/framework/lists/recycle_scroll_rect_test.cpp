#include "ui/framework/lists/recycle_scroll_rect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/mask.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "support/screen_picture.h"

namespace {

using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

// A vertical list in a 400 × 500 viewport with 400 × 100 rows; each fill is recorded per slot.
class RecycleScrollRectTest : public engine::testing::UiFixture {
 protected:
  void SetUp() override { Build(500.0f, false); }

  void Build(float viewHeight, bool horizontal) {
    SceneObject& canvas = MakeCanvas("Canvas");
    engine::Image& view = MakeImage(canvas, "view", {100, 100, 400, viewHeight});
    list = &view.Owner().AddComponent<RecycleScrollRect>();
    SceneObject& contentObject = view.Owner().CreateChild("content");
    content = &contentObject.AddComponent<RectTransform>();
    content->SetAnchors({0, 1}, {0, 1});
    content->SetPivot({0, 1});
    content->SetSizeDelta({0, 0});
    list->SetContent(content);
    list->SetHorizontal(horizontal);
    list->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    list->AddListener([this](int index, SceneObject& slot) {
      shown[&slot] = index;
      ++fills;
    });
    runtime.Tick(kFrame);
  }

  RecycleScrollRect::SlotTemplate Template(Vec2 size = {400, 100}) {
    return [this, size](SceneObject& parent) -> SceneObject& {
      SceneObject& slot = parent.CreateChild("slot" + std::to_string(made++));
      auto& rect = slot.AddComponent<RectTransform>();
      rect.SetAnchors({0, 1}, {0, 1});
      rect.SetPivot({0, 0.5f});
      rect.SetSizeDelta(size);
      slot.AddComponent<engine::Button>();
      return slot;
    };
  }

  int ActiveSlots() const {
    int count = 0;
    for (const auto& slot : list->GetSlotList()) {
      count += slot->ActiveSelf() ? 1 : 0;
    }
    return count;
  }

  // The item the active slot at a row's place shows, or -1 when the place is blank.
  int ItemAtRow(int row) {
    for (const auto& slot : list->GetSlotList()) {
      if (!slot->ActiveSelf()) {
        continue;
      }
      const float y = slot->GetComponent<RectTransform>()->AnchoredPosition().y;
      if (std::abs(y + (static_cast<float>(row) * 100.0f + 50.0f)) < 0.5f) {
        return shown[slot.Get()];
      }
    }
    return -1;
  }

  // Every row inside the viewport at the content's scroll offset shows its own item.
  void ExpectViewFilled(int items) {
    const int firstRow = static_cast<int>(content->AnchoredPosition().y / 100.0f);
    for (int row = firstRow; row < firstRow + 5 && row < items; ++row) {
      EXPECT_EQ(ItemAtRow(row), row) << "row " << row;
    }
    for (const auto& slot : list->GetSlotList()) {
      if (slot->ActiveSelf()) {
        EXPECT_LT(shown[slot.Get()], items);
      }
    }
  }

  void ScrollTo(float y) {
    content->SetAnchoredPosition({0, y});
    list->CalculatePosition();
  }

  RecycleScrollRect* list = nullptr;
  RectTransform* content = nullptr;
  std::map<SceneObject*, int> shown;
  int fills = 0;
  int made = 0;
};

TEST_F(RecycleScrollRectTest, BuildsTheRowsThatFitPlusAMargin) {
  struct Case {
    int items;
    int slotsMade;
    int active;
    float contentHeight;
  };
  // Rebuilds of one list, in order: the ring only grows, and an empty build keeps the old size.
  const Case cases[] = {
      {100, 8, 8, 10000.0f},
      {6, 8, 6, 600.0f},
      {0, 8, 0, 600.0f},
      {3, 8, 3, 300.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    list->SetSlotObject(Template(), c.items);
    EXPECT_EQ(made, c.slotsMade);
    EXPECT_EQ(ActiveSlots(), c.active);
    EXPECT_FLOAT_EQ(content->SizeDelta().y, c.contentHeight);
    ExpectViewFilled(c.items);
  }
}

TEST_F(RecycleScrollRectTest, AShortListNeverRecycles) {
  list->SetSlotObject(Template(), 6);
  EXPECT_EQ(made, 6);
  const int before = fills;
  ScrollTo(100.0f);
  EXPECT_EQ(fills, before);
  EXPECT_EQ(list->dataIndex(), 0);
}

TEST_F(RecycleScrollRectTest, ScrollsToEachEndWithoutBlankRows) {
  list->SetSlotObject(Template(), 100);
  ScrollTo(9500.0f);  // the bottom: rows 95 … 99 on screen
  ExpectViewFilled(100);
  EXPECT_EQ(list->dataIndex(), 92);  // the eight slots hold the last eight rows
  ScrollTo(0.0f);
  ExpectViewFilled(100);
  EXPECT_EQ(list->dataIndex(), 0);
  ScrollTo(4250.0f);
  ExpectViewFilled(100);
  ScrollTo(-150.0f);  // pulled past the top: the top rows, not the old place
  EXPECT_EQ(list->dataIndex(), 0);
  ExpectViewFilled(100);
  const int before = fills;
  ScrollTo(-250.0f);  // further above the top changes nothing
  EXPECT_EQ(fills, before);
  EXPECT_EQ(made, 8);
}

TEST_F(RecycleScrollRectTest, AJumpIsCarriedOutLineByLine) {
  list->SetSlotObject(Template(), 100);
  const int before = fills;
  ScrollTo(4000.0f);
  EXPECT_EQ(fills - before, 40);
  EXPECT_EQ(list->dataIndex(), 40);
  ScrollTo(-50.0f);  // between −H and 0: line 0
  EXPECT_EQ(list->dataIndex(), 0);
  ExpectViewFilled(100);
}

TEST_F(RecycleScrollRectTest, AListShrunkWhileScrolledShowsItsLastRows) {
  list->SetSlotObject(Template(), 100);
  ScrollTo(9500.0f);
  list->SetDataSize(20);
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 1500.0f);
  ExpectViewFilled(20);
  EXPECT_EQ(ItemAtRow(19), 19);
  list->SetDataSize(3);  // fewer rows than slots: the top, the rest hidden
  EXPECT_EQ(ActiveSlots(), 3);
  ExpectViewFilled(3);
  list->SetDataSize(200);  // grows again from where it rests
  ExpectViewFilled(200);
  ScrollTo(19500.0f);
  ExpectViewFilled(200);
  EXPECT_EQ(made, 8);
}

TEST_F(RecycleScrollRectTest, FlingingThroughTheListKeepsItFilled) {
  list->SetSlotObject(Template(), 100);
  list->SetVelocity({0, 40000});
  for (int i = 0; i < 120; ++i) {
    runtime.Tick(kFrame);
    ExpectViewFilled(100);
  }
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 9500.0f);
  EXPECT_EQ(made, 8);
}

TEST_F(RecycleScrollRectTest, GridHidesTheSlotsPastItsLastItemAndShowsThemAgain) {
  list->DivCnt = 3;
  list->SetSlotObject(Template({120, 100}), 31);  // 11 lines, the last one holds one item
  const int ring = static_cast<int>(made);
  EXPECT_EQ(ring, 21);  // three per line, five lines fit, two lines of margin
  ScrollTo(400.0f);     // forward: the ring wraps past item 30
  EXPECT_EQ(list->dataIndex(), 4);
  EXPECT_EQ(ActiveSlots(), 19);
  ScrollTo(0.0f);
  EXPECT_EQ(ActiveSlots(), 21);
  for (const auto& slot : list->GetSlotList()) {
    EXPECT_LT(shown[slot.Get()], 21);
  }
}

TEST_F(RecycleScrollRectTest, PullsPastEitherEndKeepTheItemsOnScreen) {
  struct Case {
    const char* name;
    int columns;
    int items;
    float pull;  // content y; negative above the top
    int line;    // the first line shown afterwards
    bool recycles;
  };
  const Case cases[] = {
      {"a part of one line, pulled down", 3, 2, 238.5f, 0, false},
      {"a ring holding every item, pulled down", 3, 17, 1000.0f, 0, false},
      {"a short single column, pulled down", 1, 6, 500.0f, 0, false},
      {"a long single column, pulled down", 1, 100, 20000.0f, 92, true},
      {"a grid with a part last line, pulled down", 3, 31, 5000.0f, 4, true},
      {"a grid, pulled above the top", 3, 31, -300.0f, 0, false},
      {"a long single column, pulled above the top", 1, 100, -300.0f, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(500.0f, false);  // a list of its own: the ring only ever grows
    list->DivCnt = c.columns;
    shown.clear();
    list->SetSlotObject(Template(c.columns == 1 ? Vec2{400, 100} : Vec2{120, 100}), c.items);
    const int before = fills;
    ScrollTo(c.pull);
    EXPECT_EQ(list->dataIndex(), c.line);
    EXPECT_EQ(fills != before, c.recycles);
    // The first item of the line shown and the last item of the list are both on a slot, and
    // no active slot is blank.
    const int ring = static_cast<int>(list->GetSlotList().size());
    const int first = c.line * c.columns;
    std::vector<bool> seen(static_cast<std::size_t>(c.items), false);
    int active = 0;
    for (const auto& slot : list->GetSlotList()) {
      if (!slot->ActiveSelf()) {
        continue;
      }
      ++active;
      const int item = shown[slot.Get()];
      ASSERT_GE(item, 0);
      ASSERT_LT(item, c.items);
      seen[static_cast<std::size_t>(item)] = true;
    }
    EXPECT_EQ(active, std::min(ring, c.items - first));
    EXPECT_TRUE(seen[static_cast<std::size_t>(first)]);
    if (c.pull > 0.0f) {
      EXPECT_TRUE(seen.back()) << "the last item";
    }
  }
}

TEST_F(RecycleScrollRectTest, ClicksReachTheClickCallbackWithTheirSlot) {
  std::vector<SceneObject*> clicked;
  list->AddClickListener([&](SceneObject& slot) { clicked.push_back(&slot); });
  list->SetSlotObject(Template(), 10);
  list->SetSlotObject(Template(), 10);  // a rebuild leaves one listener per slot
  SceneObject& second = *list->GetSlotList()[1].Get();
  second.GetComponent<engine::Button>()->OnClick().Invoke();
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0], &second);
}

TEST_F(RecycleScrollRectTest, OnlyTheLastFillCallbackIsKept) {
  int first = 0;
  int second = 0;
  list->AddListener([&](int, SceneObject&) { ++first; });
  list->AddListener([&](int, SceneObject&) { ++second; });
  list->SetSlotObject(Template(), 10);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 8);
}

class RecycleScrollRectHorizontalTest : public RecycleScrollRectTest {
 protected:
  void SetUp() override { Build(100.0f, true); }
};

TEST_F(RecycleScrollRectHorizontalTest, ScrollingForwardMovesTheFirstColumn) {
  list->SetSlotObject(Template({100, 100}), 50);
  EXPECT_FALSE(list->Vertical());
  EXPECT_EQ(made, 7);  // four columns fit, one per slot, plus three
  content->SetAnchoredPosition({-250, 0});
  list->CalculatePosition();
  EXPECT_EQ(list->dataIndex(), -2);
}

}  // namespace

namespace {

// A list of 100 labelled rows scrolled to the middle, drawn as a player sees it.
TEST_F(RecycleScrollRectTest, ScreenshotOfAListScrolledToTheMiddle) {
  list->heightSpace = 4;  // 96 high rows, a gap of 4 between them
  list->Owner().GetComponent<engine::Image>()->SetSprite("Common", "HUD_List_Panel");
  list->Owner().AddComponent<engine::RectMask>();  // rows half out of the view are cut at its edge
  list->AddListener([this](int index, SceneObject& slot) {
    shown[&slot] = index;
    slot.GetComponentInChildren<engine::Text>(true)->SetText("Row " + std::to_string(index));
  });
  list->SetSlotObject(
      [this](SceneObject& parent) -> SceneObject& {
        SceneObject& slot = parent.CreateChild("slot" + std::to_string(made++));
        auto& rect = slot.AddComponent<RectTransform>();
        rect.SetAnchors({0, 1}, {0, 1});
        rect.SetPivot({0, 0.5f});
        rect.SetSizeDelta({400, 96});
        slot.AddComponent<engine::Image>().SetSprite("Common", "HUD_List_Row");
        SceneObject& label = slot.CreateChild("Label");
        auto& labelRect = label.AddComponent<RectTransform>();
        labelRect.SetAnchors({0, 0}, {1, 1});
        labelRect.SetSizeDelta({0, 0});
        auto& text = label.AddComponent<engine::Text>();
        text.SetFontSize(36.0f);
        text.SetColor({0.33f, 0.22f, 0.16f, 1.0f});
        text.SetAlignment(engine::UiAlignment::MiddleCenter);
        return slot;
      },
      100);
  ScrollTo(4750.0f);  // rows 47 … 52 in view
  ExpectViewFilled(100);

  engine::SdlRendererOptions options;
  options.offscreen = true;
  options.size = {720, 1280};
  options.artFolder = std::string(WHISKER_SOURCE_DIR) + "/assets/art";
  engine::RenderStatus status = engine::RenderStatus::Ok();
  auto renderer = engine::SdlRenderer::Create(options, status);
  ASSERT_TRUE(renderer) << status.error();
  engine::DrawList drawn;
  engine::EmitDrawList(ui, drawn);
  const std::string shot = screentest::ShotPath("recycle_list_middle");
  const engine::Color background = engine::Color::FromBytes(140, 184, 158);
  ASSERT_TRUE(renderer->RequestScreenshot(shot));
  renderer->BeginFrame(background);
  renderer->Submit(drawn);
  ASSERT_TRUE(renderer->EndFrame());
  const screentest::Picture picture(shot);
  ASSERT_TRUE(picture.Loaded());
  // The viewport (100 … 500 across, 100 … 600 up) is covered by rows; outside it, nothing.
  const int viewTop = 1280 - 600;
  EXPECT_GT(picture.CountOtherThan(background, 100, viewTop, 500, viewTop + 500), 400 * 380);
  EXPECT_EQ(picture.CountOtherThan(background, 520, 0, 720, 1280), 0);
  EXPECT_EQ(picture.CountOtherThan(background, 0, 0, 720, viewTop - 2), 0);
  EXPECT_EQ(picture.CountOtherThan(background, 0, viewTop + 502, 720, 1280), 0);
}

}  // namespace
