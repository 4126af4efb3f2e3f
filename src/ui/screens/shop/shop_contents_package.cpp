/*
 * Runs the carousel of packages on sale, with one dot per page. Init subscribes to ActivePackages
 * and draws at once; a later change only marks a redraw, which Update carries out in a following
 * frame. DrawPackageInfo clears the old pages, starts one prefab load per package and a routine
 * that orders the pages by category once the loads have reported back. The counter drawing_ ties
 * loads and routines to the drawing that started them, so late results of an older one are
 * dropped. Update also turns the pages on a timer, which page changes restart.
 */
#include "ui/screens/shop/shop_contents_package.h"

#include <algorithm>
#include <string>

#include "core/config.h"
#include "core/project_utility_progress.h"
#include "core/root/game_root.h"
#include "engine/assets/assets.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/routine/awaitables.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/page_scroll_snap.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "masterdata/shop_tables.h"
#include "systems/shop_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/screen_builder.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/collection/page_package.h"
#include "ui/screens/shop/package_component.h"
#include "ui/screens/shop/shop_look.h"
#include "ui/screens/shop/shop_section_frame.h"

namespace {

using Varnholt::RectSpec;
using namespace shop_look;

}  // namespace

// --- dots ---

void PackageScrollNavigator::OnCreate() {
  if (engine::Button* button = btn.Get()) {
    button->OnClick().AddListener([self = engine::Handle<PackageScrollNavigator>(this)] {
      if (PackageScrollNavigator* dot = self.Get()) {
        dot->OnClick();
      }
    });
  }
}

// The index doubles as the page number that a tap reports, so dot i stands for page i.
void PackageScrollNavigator::Init(int index, std::function<void(int page)> action) {
  idx = index;
  clickAction = std::move(action);
}

void PackageScrollNavigator::OnClick() {
  if (clickAction) {
    clickAction(idx);
  }
}

void PackageScrollNavigator::SetFocus(bool isFocus) {
  focused_ = isFocus;
  if (engine::Image* outer = outerImg.Get()) {
    outer->SetColor(KeyColour(isFocus ? "ShopNavi_Now_Outer" : "ShopNavi_Default_Outer"));
  }
  if (engine::Image* inner = innerImg.Get()) {
    inner->SetColor(KeyColour(isFocus ? "ShopNavi_Now_Inner" : "ShopNavi_Default_Inner"));
  }
}

// --- the section ---

void ShopContentsPackage::OnCreate() {
  engine::Handle<ShopContentsPackage> self(this);
  // These listeners are added once, at creation, unlike the ActivePackages subscription, which
  // Init renews on every show.
  if (engine::PageScrollSnap* snap = scrollSnap.Get()) {
    snap->OnDragStateChanged().AddListener([self](bool dragging) {
      if (ShopContentsPackage* section = self.Get()) {
        section->isDragging = dragging;
      }
    });
    snap->OnPageChanged().AddListener([self](int page) {
      if (ShopContentsPackage* section = self.Get()) {
        section->OnPageChanged(page);
      }
    });
  }
  for (int i = 0; i < static_cast<int>(navigator.size()); ++i) {
    if (PackageScrollNavigator* dot = navigator[static_cast<std::size_t>(i)].Get()) {
      dot->Init(i, [self](int page) {
        if (ShopContentsPackage* section = self.Get()) {
          section->OnClickNavi(page);
        }
      });
    }
  }
}

void ShopContentsPackage::OnDisable() {
  // A disabled section stops watching ActivePackages and forgets a pending redraw; the next Init
  // subscribes again and draws from the current list.
  disposables.Clear();
  redrawNextFrame_ = false;
}

void ShopContentsPackage::Init() {
  // Init runs on every show, so the previous subscription has to go first or changes would be
  // observed twice.
  disposables.Clear();
  GameRoot* root = GameRoot::Existing();
  if (root != nullptr) {
    engine::Handle<ShopContentsPackage> self(this);
    // A rebuild clears the list and adds its rows in one frame: drawn once, the frame after.
    root->ShopSystem()
        .ActivePackages
        .ObserveCountChanged([self](std::size_t) {
          if (ShopContentsPackage* section = self.Get()) {
            section->redrawNextFrame_ = true;
            section->changedOnFrame_ = section->GetRuntime().GetTime().frameCount;
          }
        })
        .AddTo(disposables);
  }
  DrawPackageInfo();
}

void ShopContentsPackage::Update(float frameTime) {
  // Strictly later than the change: one noted in frame 100 is drawn in frame 101 at the earliest,
  // and several changes within a frame lead to one redraw.
  if (redrawNextFrame_ && GetRuntime().GetTime().frameCount > changedOnFrame_) {
    redrawNextFrame_ = false;
    DrawPackageInfo();
  }
  // During a drag the timer stands still, so the carousel does not turn under the player's finger.
  if (isDragging) {
    return;
  }
  deltaTime += frameTime;
  if (deltaTime > checkTime) {
    deltaTime = 0.0f;
    engine::PageScrollSnap* snap = scrollSnap.Get();
    if (snap != nullptr && maxIter > 0) {
      // Wraps to the first page: with 3 pages, page 2 gives next = 3, which is not below maxIter,
      // so page 0 follows.
      const int next = snap->CurrentPage() + 1;
      snap->ChangePage(next < maxIter ? next : 0);
    }
  }
}

void ShopContentsPackage::DrawPackageInfo() {
  // Comes before the checks, so the old pages are released even when the section ends up hidden.
  Clear();
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr || !ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::package) ||
      root->ShopSystem().ActivePackages.Empty()) {
    Owner().SetActive(false);
    disposables.Clear();
    return;
  }
  Owner().SetActive(true);
  // The loop walks a copy, so a change to ActivePackages while loads are being started cannot
  // disturb it.
  const std::vector<const Varnholt::ShopPackageData*> rows(
      root->ShopSystem().ActivePackages.begin(), root->ShopSystem().ActivePackages.end());
  loadCheck = 0;
  maxIter = 0;
  // Clear has already raised the counter to cancel older loads; this gives the new drawing a
  // number of its own. From 4, Clear makes it 5 and this drawing is 6.
  const std::uint64_t drawing = ++drawing_;
  engine::Handle<ShopContentsPackage> self(this);
  engine::Assets& assets = GetRuntime().GetAssets();
  const int dots = static_cast<int>(navigator.size());
  if (static_cast<int>(rows.size()) > dots) {
    engine::Log().warn("shop: {} packages on sale but {} carousel dots; the rest are not shown",
                       rows.size(), dots);
  }
  for (const Varnholt::ShopPackageData* row : rows) {
    // maxIter counts the loads started, not the rows: a null row uses up no dot, and rows beyond
    // the last dot are left out.
    if (row == nullptr || maxIter >= dots) {
      continue;
    }
    // Copied out of the row so that the load callback holds values and not a pointer into the
    // table.
    const int idx = row->idx();
    const int category = row->package_category();
    const std::string name = row->name();
    assets.Instantiate(
        row->shop_prefab(), Owner().GetHandle(),
        [self, drawing, idx, category, name](engine::Handle<engine::SceneObject> view) {
          ShopContentsPackage* section = self.Get();
          if (section == nullptr) {
            return;
          }
          if (drawing != section->drawing_) {
            // Cleared while it loaded: it belongs to no page any more.
            if (view) {
              section->GetRuntime().GetAssets().Release(view);
            }
            return;
          }
          // Counted before the view is checked, so a failed load counts too; otherwise
          // SortWhenLoaded would keep waiting for it.
          ++section->loadCheck;
          PackageComponent* offer = view ? view->GetComponent<PackageComponent>() : nullptr;
          engine::PageScrollSnap* snap = section->scrollSnap.Get();
          if (offer == nullptr || snap == nullptr) {
            engine::Log().error("shop: no offer view for package {}", idx);
            return;
          }
          offer->Set(idx);
          offer->ClickCb = [self](int packageIdx) {
            if (ShopContentsPackage* live = self.Get()) {
              live->ClickPackage(packageIdx);
            }
          };
          view->SetName(name);
          snap->AddPage(*view);
          // The category is stored as the sort key for SortWhenLoaded. Entries arrive in the order
          // the loads finish.
          section->packageList.emplace_back(category, engine::Handle<PackageComponent>(offer));
        });
    if (PackageScrollNavigator* dot = navigator[static_cast<std::size_t>(maxIter)].Get()) {
      // The dot appears as soon as its load starts, without waiting for the page.
      dot->Owner().SetActive(true);
    }
    ++maxIter;
  }
  if (maxIter > 0) {
    if (engine::PageScrollSnap* snap = scrollSnap.Get()) {
      snap->ChangePage(0);
    }
  }
  // Called directly so that the first dot is lit and the timer restarted whether or not ChangePage
  // reports a change.
  OnPageChanged(0);
  StartRoutine(SortWhenLoaded(drawing));
}

engine::Routine ShopContentsPackage::SortWhenLoaded(std::uint64_t drawing) {
  engine::Handle<ShopContentsPackage> self(this);
  // The wait also ends when the section no longer exists, so the routine cannot hang on a count
  // that will not move again.
  co_await engine::WaitUntil([self] {
    const ShopContentsPackage* section = self.Get();
    return section == nullptr || section->loadCheck >= section->maxIter;
  });
  // Another drawing or a Clear has taken over. The pages this routine waited for are gone, and a
  // new drawing starts its own routine.
  if (drawing != drawing_) {
    co_return;
  }
  // Loads can finish in any order, so the order is made here. Categories arriving as 3, 1, 3
  // become 1, 3, 3, and the two 3s keep their order of arrival.
  std::stable_sort(packageList.begin(), packageList.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [category, view] : packageList) {
    static_cast<void>(category);
    if (PackageComponent* page = view.Get()) {
      // Moving each page to the end in turn leaves the siblings in the order of the sorted list.
      page->Owner().SetAsLastSibling();
    }
  }
  if (maxIter > 0) {
    if (engine::PageScrollSnap* snap = scrollSnap.Get()) {
      snap->ChangePage(0);
    }
  }
  OnPageChanged(0);
}

void ShopContentsPackage::Clear() {
  // Makes loads still under way outdated; their callbacks then release the view instead of adding
  // it as a page.
  ++drawing_;
  if (engine::PageScrollSnap* snap = scrollSnap.Get()) {
    engine::Assets& assets = GetRuntime().GetAssets();
    for (const engine::Handle<engine::SceneObject>& page : snap->RemoveAllPages()) {
      // A page that Assets does not release is destroyed directly, so it does not stay behind in
      // the scene.
      if (page && !assets.Release(page)) {
        page->GetRuntime().Destroy(*page.Get());
      }
    }
  }
  packageList.clear();
  for (const auto& dot : navigator) {
    if (PackageScrollNavigator* live = dot.Get()) {
      live->SetFocus(false);
      live->Owner().SetActive(false);
    }
  }
}

void ShopContentsPackage::OnPageChanged(int pageIdx) {
  // Numbers outside the current pages are ignored, which also leaves the timer and the lit dot as
  // they were.
  if (pageIdx < 0 || pageIdx >= maxIter) {
    return;
  }
  for (const auto& dot : navigator) {
    if (PackageScrollNavigator* live = dot.Get()) {
      live->SetFocus(false);
    }
  }
  if (pageIdx < static_cast<int>(navigator.size())) {
    if (PackageScrollNavigator* dot = navigator[static_cast<std::size_t>(pageIdx)].Get()) {
      dot->SetFocus(true);
    }
  }
  // Each page gets the full checkTime, however it was reached.
  deltaTime = 0.0f;
}

void ShopContentsPackage::OnClickNavi(int pageIdx) {
  if (pageIdx >= 0 && pageIdx < maxIter) {
    if (engine::PageScrollSnap* snap = scrollSnap.Get()) {
      snap->ChangePage(pageIdx);
    }
  }
  // Restarts the timer even when the page is out of range or already showing, so the carousel does
  // not turn right after a tap.
  deltaTime = 0.0f;
}

// Unlike OnClickNavi it leaves the timer alone; OnPageChanged restarts it when the snap reports
// the new page.
void ShopContentsPackage::ChangePage(int pageIdx) {
  if (pageIdx >= 0 && pageIdx < maxIter) {
    if (engine::PageScrollSnap* snap = scrollSnap.Get()) {
      snap->ChangePage(pageIdx);
    }
  }
}

void ShopContentsPackage::ClickPackage(int idx) {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  root->UISystem().OpenUI<PagePackage>(
      [idx](PagePackage* page) {
        if (page != nullptr) {
          page->Show(ShopSystem::InAppPurchaseLocation::shop, idx);
        }
      },
      {}, true, -1);
}

ShopContentsPackage& ShopContentsPackage::Build(Varnholt::ScreenBuilder& b,
                                                engine::SceneObject& parent) {
  constexpr float kCarouselHeight = 410.0f;
  constexpr float kDotsHeight = 44.0f;
  engine::SceneObject& node =
      SectionFrame(b, parent, "ShopContentsPackage", "str_shop_section_package",
                   kSectionTitleHeight + kCarouselHeight + kDotsHeight + 20.0f);
  auto& section = node.AddComponent<ShopContentsPackage>();
  engine::SceneObject& view =
      b.Node(node, "Carousel",
             RectSpec::At({0.5f, 1.0f}, {640.0f, kCarouselHeight},
                          {0.0f, -kSectionTitleHeight - 8.0f - kCarouselHeight / 2.0f}));
  Panel(view, kPage, true);
  view.AddComponent<engine::Mask>();
  engine::SceneObject& content = b.Node(view, "Content");
  auto* contentRect = content.GetComponent<engine::RectTransform>();
  // Pinned to the left edge and stretched over the carousel's height; the width set below is that
  // of the 640 wide view.
  contentRect->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
  contentRect->SetPivot({0.0f, 0.5f});
  contentRect->SetSizeDelta({640.0f, 0.0f});
  auto& snap = view.AddComponent<engine::PageScrollSnap>();
  snap.SetContent(contentRect);
  snap.SetVertical(false);
  section.scrollSnap = &snap;
  // The pages themselves are loaded under the section, then moved into the carousel.
  for (int i = 0; i < kDots; ++i) {
    // Spaces the dots 40 apart around the middle. With 5 dots the first would be at (0 - 2) * 40 =
    // -80 and the last at 80.
    const float x = (static_cast<float>(i) - (kDots - 1) / 2.0f) * 40.0f;
    engine::SceneObject& dot = b.Node(node, "PackageScrollNavigator" + std::to_string(i),
                                      RectSpec::At({0.5f, 0.0f}, {30.0f, 30.0f}, {x, 30.0f}));
    auto& navi = dot.AddComponent<PackageScrollNavigator>();
    navi.outerImg = &Panel(dot, engine::Color{}, true);
    navi.innerImg =
        &Panel(b.Node(dot, "Inner", RectSpec::Centered({18.0f, 18.0f})), engine::Color{});
    navi.btn = &dot.AddComponent<engine::Button>();
    section.navigator.emplace_back(&navi);
    // Hidden until DrawPackageInfo gives the dot a page.
    dot.SetActive(false);
  }
  return section;
}
