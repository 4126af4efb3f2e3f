/*
 * Builds the fixed set of interface pieces that a tutorial scenario shows and hides, and finds
 * them again by name. BuildScenarioParts turns root into a canvas of its own and adds the pieces
 * in drawing order, later ones over earlier ones, keeping a handle to each in ScenarioParts. The
 * step objects get a node between the dims and the pointer. Find then turns a part name into the
 * object to switch. BuildHoleMask offers the same dim with a hole to callers that need no other
 * part.
 */
#include "tutorial/scenario/tutorial_scenario_look.h"

#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"

namespace {

using Varnholt::RectSpec;
using Varnholt::ScreenBuilder;
using namespace popup_parts;

// Above every screen and popup, under the loading covers.
constexpr int kScenarioSortingOrder = 21000;
constexpr engine::Color kShade{0.08f, 0.05f, 0.04f, 0.62f};
// Invisible, yet still a picture: with the tap flag set it catches taps without showing, which is
// how the guard, the lock and the hole work.
constexpr engine::Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr engine::Color kGlow{1.0f, 0.84f, 0.45f, 1.0f};
constexpr engine::Color kSpeechEdge{0.95f, 0.62f, 0.22f, 1.0f};
constexpr engine::Color kNameTag{0.33f, 0.22f, 0.16f, 1.0f};
constexpr engine::Color kSkip{0.24f, 0.18f, 0.16f, 0.8f};
// Far enough past the hole to cover a 720 x 1280 screen from any hole position.
constexpr float kReach = 4000.0f;
constexpr float kFrame = 6.0f;

void Hide(engine::SceneObject& node) {
  node.SetActive(false);
}

// A rectangle hanging off one edge of its parent, as far as kReach.
engine::SceneObject& Edge(const ScreenBuilder& b, engine::SceneObject& parent, const char* name,
                          engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 offsetMin,
                          engine::Vec2 offsetMax) {
  // The anchors pick the edge and the offsets reach out from it, so the panel follows by itself
  // when a step moves or resizes the parent.
  engine::SceneObject& node = b.Node(parent, name);
  auto& rect = *node.GetComponent<engine::RectTransform>();
  rect.SetAnchors(anchorMin, anchorMax);
  rect.SetOffsetMin(offsetMin);
  rect.SetOffsetMax(offsetMax);
  return node;
}

// The dim around the hole: four panels on the hole's edges, the hole itself a clear cover
// (the tap inside is the step's to pass on, never the game's directly), and a glowing frame.
engine::RectTransform& BuildMask(const ScreenBuilder& b, engine::SceneObject& root) {
  // Only this rectangle has to be placed over a target; its children follow. For a hole of 200 x
  // 100 the left and right panels are 4000 x 100, and the top and bottom ones 200 + 2 * 4000 =
  // 8200 wide and 4000 high.
  engine::SceneObject& hole = b.Node(root, "Mask");
  Picture(hole, nullptr, kClear, true);
  // Left and right span the hole's height only, top and bottom the whole width: no strip is
  // dimmed twice.
  Picture(Edge(b, hole, "Left", {0, 0}, {0, 1}, {-kReach, 0}, {0, 0}), nullptr, kShade, true);
  Picture(Edge(b, hole, "Right", {1, 0}, {1, 1}, {0, 0}, {kReach, 0}), nullptr, kShade, true);
  Picture(Edge(b, hole, "Top", {0, 1}, {1, 1}, {-kReach, 0}, {kReach, kReach}), nullptr, kShade,
          true);
  Picture(Edge(b, hole, "Bottom", {0, 0}, {1, 0}, {-kReach, -kReach}, {kReach, 0}), nullptr, kShade,
          true);
  // The top and bottom bars run kFrame past both sides to fill the corners: over a hole 200 wide
  // they are 212 wide, while the side bars keep to the hole's height.
  Picture(Edge(b, hole, "FrameTop", {0, 1}, {1, 1}, {-kFrame, 0}, {kFrame, kFrame}), nullptr,
          kGlow);
  Picture(Edge(b, hole, "FrameBottom", {0, 0}, {1, 0}, {-kFrame, -kFrame}, {kFrame, 0}), nullptr,
          kGlow);
  Picture(Edge(b, hole, "FrameLeft", {0, 0}, {0, 1}, {-kFrame, 0}, {0, 0}), nullptr, kGlow);
  Picture(Edge(b, hole, "FrameRight", {1, 0}, {1, 1}, {0, 0}, {kFrame, 0}), nullptr, kGlow);
  Hide(hole);
  return *hole.GetComponent<engine::RectTransform>();
}

// The marker over the target: a paw pointing at its lower-right corner.
engine::RectTransform& BuildPointer(const ScreenBuilder& b, engine::SceneObject& root) {
  engine::SceneObject& pointer = b.Node(root, "Pointer");
  engine::SceneObject& paw =
      b.Node(pointer, "Paw", RectSpec::At({1.0f, 0.0f}, {96.0f, 96.0f}, {18.0f, -30.0f}));
  Picture(paw, "Tutorial_Paw", engine::Color::White());
  Hide(pointer);
  return *pointer.GetComponent<engine::RectTransform>();
}

void BuildSpeech(const ScreenBuilder& b, engine::SceneObject& root, ScenarioParts& parts) {
  // Hangs from the middle of the screen's bottom edge, so its distance from the bottom stays the
  // same on taller screens.
  engine::SceneObject& speech =
      b.Node(root, "Speech", RectSpec::At({0.5f, 0.0f}, {680.0f, 250.0f}, {0.0f, 430.0f}));
  Picture(speech, nullptr, kSpeechEdge);
  // Smaller than the box by 12 each way, which leaves an edge of 6 in kSpeechEdge showing all
  // round (680 - 668 = 12, half on each side).
  engine::SceneObject& inner = b.Node(speech, "Inner", RectSpec::Centered({668.0f, 238.0f}));
  Picture(inner, nullptr, kPanel);
  Picture(b.Node(speech, "Host", RectSpec::At({0.0f, 1.0f}, {150.0f, 188.0f}, {92.0f, 20.0f})),
          "Cat", engine::Color::White());
  engine::SceneObject& tag =
      b.Node(speech, "NameTag", RectSpec::At({0.0f, 0.0f}, {150.0f, 44.0f}, {92.0f, 40.0f}));
  Picture(tag, nullptr, kNameTag);
  Label(b.Node(tag, "Name"), 24.0f, engine::Color::White())
      .SetText(UiTables::Text("str_tutorial_host_name"));
  // Left empty here: a step writes its text through parts.speechText. Wrapping keeps long lines
  // inside the 470 wide area, to the right of the host picture.
  engine::Text& text = Label(
      b.Node(speech, "SpeechText", RectSpec::At({0.0f, 0.5f}, {470.0f, 200.0f}, {420.0f, 0.0f})),
      28.0f, kInk);
  text.SetAlignment(engine::UiAlignment::MiddleLeft);
  text.SetWrap(true);
  // A small mark that the next tap goes on.
  Picture(b.Node(speech, "Next", RectSpec::At({1.0f, 0.0f}, {26.0f, 20.0f}, {-30.0f, 26.0f})),
          nullptr, kSpeechEdge);
  Hide(speech);
  parts.speech = speech.GetHandle();
  parts.speechText = &text;
}

}  // namespace

// The builder lives only for this call. The returned rectangle belongs to the new node under
// parent, so it lasts as long as that node does.
engine::RectTransform& BuildHoleMask(engine::SceneObject& parent) {
  return BuildMask(ScreenBuilder(parent), parent);
}

engine::SceneObject* ScenarioParts::Find(std::string_view name) const {
  // Some parts are kept as a component and some as an object. This turns a component handle into
  // the object that carries it, and an empty handle into null.
  const auto objectOf = [](const auto& handle) -> engine::SceneObject* {
    return handle ? &handle->Owner() : nullptr;
  };
  if (name == "Guard")
    return guard.Get();
  if (name == "Dim")
    return objectOf(dim);
  if (name == "Mask")
    return objectOf(mask);
  if (name == "Pointer")
    return objectOf(pointer);
  if (name == "Speech")
    return speech.Get();
  if (name == "SpeechText")
    return objectOf(speechText);
  if (name == "Marker")
    return marker.Get();
  if (name == "Lock")
    return lock.Get();
  if (name == "SkipBtn")
    return objectOf(skip);
  // Names must match exactly, capitals included. The "Steps" node is left out on purpose of the
  // list above, so asking for it gives null as well.
  return nullptr;
}

// The order of the blocks below is the drawing order, so moving one changes what covers what. A
// new part must be created at the right depth, stored in its handle and, if scenarios are to name
// it, added to Find.
ScenarioParts BuildScenarioParts(engine::SceneObject& root) {
  ScenarioParts parts;
  ScreenBuilder b(root);
  ScreenBuilder::Place(root, RectSpec::Stretch());
  auto& canvas = root.AddComponent<engine::Canvas>();
  // With its own layer and order the scenario's depth does not depend on where root hangs among
  // the other screens.
  canvas.SetOverrideSorting(true);
  canvas.SetSortingLayerName("Top");
  canvas.SetSortingOrder(kScenarioSortingOrder);

  // First and therefore lowest: every other part lies over it, so it takes the taps that none of
  // them caught.
  engine::SceneObject& guard = b.Node(root, "Guard");
  Picture(guard, nullptr, kClear, true);
  Hide(guard);
  parts.guard = guard.GetHandle();
  engine::SceneObject& dim = b.Node(root, "Dim");
  parts.dim = &Picture(dim, nullptr, kShade, true);
  Hide(dim);
  parts.mask = &BuildMask(b, root);
  engine::SceneObject& lock = b.Node(root, "Lock");
  Picture(lock, nullptr, kClear, true);
  Hide(lock);
  parts.lock = lock.GetHandle();
  // Not hidden like its neighbours, since an object under an inactive parent cannot become active.
  // A target that a step takes under its own object is drawn over the dims because this node comes
  // after them.
  parts.steps = b.Node(root, "Steps").GetHandle();
  parts.pointer = &BuildPointer(b, root);
  engine::SceneObject& marker = b.Node(root, "Marker", RectSpec::Centered({96.0f, 96.0f}));
  Picture(marker, "Tutorial_Paw", engine::Color::White());
  Hide(marker);
  parts.marker = marker.GetHandle();
  BuildSpeech(b, root, parts);

  // Created last so that it lies over the covers and the speech box and can still be tapped while
  // they are up.
  engine::SceneObject& skip =
      b.Node(root, "SkipBtn", RectSpec::At({1.0f, 1.0f}, {150.0f, 64.0f}, {-95.0f, -380.0f}));
  Picture(skip, nullptr, kSkip, true);
  // No click action is attached here; the caller reaches the button through parts.skip.
  parts.skip = &skip.AddComponent<engine::Button>();
  Label(b.Node(skip, "Label"), 28.0f, engine::Color::White())
      .SetText(UiTables::Text("str_tutorial_skip"));
  return parts;
}
