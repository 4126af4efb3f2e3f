// A screen of 500 widgets, headless: layout, the draw walk with its sort, and hit tests.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"

namespace {

using namespace engine;

constexpr int kRows = 100;  // five widgets a row: row, icon, label, button, button label

// The UI system is built on the runtime, so the runtime has to be declared first. The popup canvas
// stays empty; the rows all hang under the page canvas. Each benchmark builds its own Screen
// before its timed loop.
struct Screen {
  Runtime runtime;
  UiSystem ui{runtime};
  // Points into the runtime's object tree and owns nothing; the scrolling benchmark moves the rows
  // through it.
  SceneObject* content = nullptr;

  Screen() {
    SceneObject& page = runtime.CreateObject("Page");
    auto& canvas = page.AddComponent<Canvas>();
    canvas.SetSortingLayerName("Page");
    canvas.SetSortingOrder(100);
    SceneObject& popup = runtime.CreateObject("Popup");
    popup.AddComponent<Canvas>().SetSortingLayerName("Popup");

    content = &page.CreateChild("Content");
    auto& rect = EnsureRectTransform(*content);
    // Anchored along the parent's whole top edge with the pivot at the top middle, so the height
    // fitted to the rows extends downwards.
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, 0});
    auto& group = content->AddComponent<VerticalLayoutGroup>();
    group.SetSpacing(4);
    group.SetControlChildWidth(true);
    group.SetFitToContent(true);
    for (int i = 0; i < kRows; ++i) {
      SceneObject& row = content->CreateChild("Row" + std::to_string(i));
      // The width is left at 0 because the group controls it. Heights and gaps add up to 100 * 120
      // + 99 * 4 = 12396 units.
      EnsureRectTransform(row).SetSizeDelta({0, 120});
      row.AddComponent<Image>().SetSprite("Atlas", "RowBg");
      SceneObject& icon = row.CreateChild("Icon");
      auto& iconRect = EnsureRectTransform(icon);
      iconRect.SetAnchors({0, 0.5f}, {0, 0.5f});
      iconRect.SetAnchoredPosition({60, 0});
      iconRect.SetSizeDelta({90, 90});
      icon.AddComponent<Image>().SetSprite("Atlas", "Icon");
      SceneObject& label = row.CreateChild("Label");
      auto& labelRect = EnsureRectTransform(label);
      // Stretched over the row but inset by 120 on the left for the icon, 200 on the right for the
      // button, and 10 above and below, which leaves a label 100 high.
      labelRect.SetAnchors({0, 0}, {1, 1});
      labelRect.SetOffsetMin({120, 10});
      labelRect.SetOffsetMax({-200, -10});
      label.AddComponent<Text>().SetText("Machine level " + std::to_string(i));
      SceneObject& button = row.CreateChild("Buy");
      auto& buttonRect = EnsureRectTransform(button);
      buttonRect.SetAnchors({1, 0.5f}, {1, 0.5f});
      buttonRect.SetAnchoredPosition({-100, 0});
      buttonRect.SetSizeDelta({160, 80});
      button.AddComponent<Image>().SetSprite("Atlas", "Button");
      button.AddComponent<Button>();
      SceneObject& price = button.CreateChild("Price");
      auto& priceRect = EnsureRectTransform(price);
      priceRect.SetAnchors({0, 0}, {1, 1});
      priceRect.SetSizeDelta({0, 0});
      auto& text = price.AddComponent<Text>();
      text.SetText("<color=#FFD000>1.5K</color>");
      // The price covers the whole button, so it is kept out of hit tests to let the button
      // beneath it be found.
      text.SetRaycastTarget(false);
    }
    // Lays the screen out once here, so the first timed pass does not start from a tree that has
    // never been laid out.
    ui.UpdateLayout();
  }
};

void BM_LayoutDrawWalkAndSort(benchmark::State& state) {
  Screen screen;
  std::vector<UiDrawItem> items;
  // Room for more than the 500 widgets, so that growing the vector does not add to the measured
  // time; clear() keeps this capacity between passes.
  items.reserve(600);
  float y = 0;
  for (auto _ : state) {
    // Scroll the list a little each frame so every rectangle below the content moves.
    y += 1.0f;
    screen.content->GetComponent<RectTransform>()->SetAnchoredPosition({0, y});
    items.clear();
    screen.ui.CollectDraws([&](const UiDrawItem& item) { items.push_back(item); });
    // Items with equal keys keep the order in which the walk produced them, which a plain
    // std::sort would not promise.
    std::stable_sort(items.begin(), items.end(),
                     [](const UiDrawItem& a, const UiDrawItem& b) { return a.key < b.key; });
    benchmark::DoNotOptimize(items.data());
  }
  // Counts the draw items of the last pass only, since the vector is emptied at the start of each
  // one.
  state.counters["widgets"] = static_cast<double>(items.size());
}
BENCHMARK(BM_LayoutDrawWalkAndSort)->Unit(benchmark::kMicrosecond);

void BM_DrawWalkUnchanged(benchmark::State& state) {
  Screen screen;
  std::size_t count = 0;
  for (auto _ : state) {
    // Restarted each pass so that the counter reports one walk and not the sum of them all.
    count = 0;
    screen.ui.CollectDraws([&](const UiDrawItem&) { ++count; });
  }
  state.counters["widgets"] = static_cast<double>(count);
}
BENCHMARK(BM_DrawWalkUnchanged)->Unit(benchmark::kMicrosecond);

void BM_HitTest(benchmark::State& state) {
  Screen screen;
  float x = 0;
  for (auto _ : state) {
    // Sweeps the point across the screen at a fixed height in steps of 7: from 7 up to 707 at
    // first, then from 0 again, which makes 102 positions in each later sweep.
    x = x > 700 ? 0 : x + 7;
    benchmark::DoNotOptimize(screen.ui.Raycast({x, 1000}));
  }
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
