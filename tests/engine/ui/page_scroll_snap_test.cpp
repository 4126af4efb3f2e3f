/*
 * Drives a three-page carousel through direct page changes and simulated drags, then checks where
 * the strip comes to rest and what its events report. SetUp builds the view, content and pages and
 * records the page and drag events in two vectors. Movement happens over frames, so a test has to
 * tick through Frames or Drag before it reads the resting position with Shown.
 */
#include "engine/ui/scroll/page_scroll_snap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input_router.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::UiFixture;

// A 400 wide carousel of three pages at (100, 100).
class PageScrollSnapTest : public UiFixture {
 protected:
  void SetUp() override {
    SceneObject& canvas = MakeCanvas("Canvas");
    Image& view = MakeImage(canvas, "view", {100, 100, 400, 300});
    snap = &view.Owner().AddComponent<PageScrollSnap>();
    SceneObject& contentObject = view.Owner().CreateChild("content");
    auto& content = contentObject.AddComponent<RectTransform>();
    // The content hangs from the viewport's left edge and takes its full height, so an anchored x
    // of 0 shows the first page.
    content.SetAnchors({0, 0}, {0, 1});
    content.SetPivot({0, 0.5f});
    content.SetSizeDelta({0, 0});
    snap->SetContent(&content);
    for (int i = 0; i < 3; ++i) {
      snap->AddPage(runtime.CreateObject("page" + std::to_string(i)));
    }
    snap->OnPageChanged().AddListener([this](int page) { pages.push_back(page); });
    snap->OnDragStateChanged().AddListener([this](bool on) { dragStates.push_back(on); });
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      runtime.Tick(kFrame);
    }
  }

  // One move and one tick per step means that the step count sets the speed: the same distance in
  // fewer steps is a faster flick. No frame runs between the last move and the release.
  void Drag(Vec2 from, Vec2 to, int steps) {
    router.PointerDown(0, Window(from));
    for (int i = 1; i <= steps; ++i) {
      router.PointerMove(0, Window(Vec2::Lerp(from, to, static_cast<float>(i) / steps)));
      runtime.Tick(kFrame);
    }
    router.PointerUp(0, Window(to));
  }

  // Where the viewport's left edge is in the strip of pages, in pages.
  float Shown() const {
    // The strip moves left as later pages come into view, hence the minus sign: an x of -800 is
    // page 2.
    const auto* content = snap->Content();
    return -content->AnchoredPosition().x / 400.0f;
  }

  PageScrollSnap* snap = nullptr;
  InputRouter router{ui};
  std::vector<int> pages;
  std::vector<bool> dragStates;
};

TEST_F(PageScrollSnapTest, PagesAreLaidSideBySideAtTheViewportsWidth) {
  Frames(1);
  EXPECT_EQ(snap->PageCount(), 3);
  const auto* third = snap->Content()->Owner().Child(2).GetComponent<RectTransform>();
  EXPECT_EQ(third->CanvasRect(), (Rect{900, 100, 400, 300}));
}

TEST_F(PageScrollSnapTest, ChangePageGlidesThereAndReportsOnce) {
  // The page is reported as soon as the change is asked for, before the glide has run. Asking for
  // the current page again or for an index outside 0 to 2 reports nothing.
  snap->ChangePage(2);
  EXPECT_THAT(pages, ElementsAre(2));
  EXPECT_TRUE(snap->IsSnapping());
  Frames(30);
  EXPECT_FALSE(snap->IsSnapping());
  EXPECT_FLOAT_EQ(Shown(), 2.0f);
  snap->ChangePage(2);
  snap->ChangePage(3);  // out of range
  snap->ChangePage(-1);
  Frames(30);
  EXPECT_THAT(pages, ElementsAre(2));
  EXPECT_EQ(snap->CurrentPage(), 2);
}

struct DragCase {
  const char* name;
  float dx;   // pointer travel, screen pixels
  int steps;  // frames it takes
  int page;   // where it settles
};

TEST_F(PageScrollSnapTest, ReleaseSettlesOnTheNearestOrFlickedPage) {
  // Both distance and speed count. A drag of -120 is 0.3 of a page, which falls back when spread
  // over 30 frames but turns the page when done in 3. A drag of -260 is 0.65 of a page, so it
  // turns without a flick.
  const DragCase cases[] = {
      {"slow short drag stays", -120, 30, 0},    {"slow drag past half turns", -260, 30, 1},
      {"short fast flick turns", -120, 3, 1},    {"flick back at the first page stays", 150, 3, 0},
      {"long drag over two pages", -900, 40, 2},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    snap->ChangePage(0);
    Frames(30);
    // Returning to page 0 after a case that ended elsewhere is itself reported, so the records are
    // cleared once the strip is at rest.
    pages.clear();
    dragStates.clear();
    Drag({300, 250}, {300 + c.dx, 250}, c.steps);
    EXPECT_THAT(dragStates, ElementsAre(true, false));
    Frames(30);
    EXPECT_EQ(snap->CurrentPage(), c.page);
    EXPECT_FLOAT_EQ(Shown(), static_cast<float>(c.page));
    if (c.page == 0) {
      EXPECT_THAT(pages, IsEmpty());
    } else {
      EXPECT_THAT(pages, ElementsAre(c.page));
    }
  }
}

TEST_F(PageScrollSnapTest, RemovingEveryPageHandsThemBack) {
  snap->ChangePage(1);
  // Removed pages come back in their order and without a parent, and the current page returns to 0
  // although page 1 was chosen.
  const auto removed = snap->RemoveAllPages();
  ASSERT_EQ(removed.size(), 3u);
  EXPECT_EQ(removed[0]->Name(), "page0");
  EXPECT_EQ(removed[0]->Parent(), nullptr);
  EXPECT_EQ(snap->PageCount(), 0);
  EXPECT_EQ(snap->CurrentPage(), 0);
}

}  // namespace
}  // namespace engine
