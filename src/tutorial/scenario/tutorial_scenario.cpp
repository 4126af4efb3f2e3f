/*
 * Turns a tutorial scenario written as JSON into a tree of step objects under a root, and returns
 * what is wrong with it as a list of texts. Each step's kind picks a maker from one table; the
 * maker adds the component and fills it through a reader that notes bad and unknown fields. Nested
 * steps are built by recursion, and the first step that cannot be made ends the whole build. The
 * checking path runs this same build in a scratch runtime and then looks up the text keys it
 * gathered. The registered templates run it on files read through the assets.
 */
#include "tutorial/scenario/tutorial_scenario.h"

#include <fmt/core.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/tween/ease.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/localize.h"
#include "masterdata/tables.h"
#include "tutorial/scenario/tutorial_scenario_look.h"
#include "tutorial/steps/tutorial_action_steps.h"
#include "tutorial/steps/tutorial_click_steps.h"
#include "tutorial/steps/tutorial_focus_steps.h"
#include "tutorial/steps/tutorial_wait_steps.h"
#include "tutorial/tutorial_map.h"
#include "tutorial/tutorial_system.h"

namespace tutorial_scenario {
namespace {

using nlohmann::json;

// The members of a step that are not fields of its kind.
const std::set<std::string> kStepMembers{"name", "kind", "active", "steps"};

// Reads one step's fields into its component and notes what is wrong, by step and field.
class StepReader {
 public:
  // Holds references to the step, the parts and the problem list, so a reader must not outlive the
  // step build that made it. The place text is its own copy.
  StepReader(const json& step, const ScenarioParts& parts, std::string where,
             std::vector<std::string>& problems)
      : step_(step), parts_(parts), where_(std::move(where)), problems_(problems) {}

  // Takes whole numbers only: 3 is accepted, while 3.0 is a floating-point value in JSON terms and
  // is noted as bad. As with the other readers, a missing member leaves the component's default in
  // place.
  void Int(const char* name, int& field) {
    Read(name, [&](const json& v) {
      if (!v.is_number_integer())
        return false;
      field = v.get<int>();
      return true;
    });
  }
  // Accepts both 2 and 2.5, so a file need not write a decimal point for a whole value.
  void Float(const char* name, float& field) {
    Read(name, [&](const json& v) {
      if (!v.is_number())
        return false;
      field = v.get<float>();
      return true;
    });
  }
  void Bool(const char* name, bool& field) {
    Read(name, [&](const json& v) {
      if (!v.is_boolean())
        return false;
      field = v.get<bool>();
      return true;
    });
  }
  void String(const char* name, std::string& field) {
    Read(name, [&](const json& v) {
      if (!v.is_string())
        return false;
      field = v.get<std::string>();
      return true;
    });
  }
  // Remembers the key as well as storing it, so that the check can look it up later. It tests the
  // field after reading, so a default key set by the component is gathered even when the step does
  // not name one.
  void TextKey(const char* name, std::string& field) {
    String(name, field);
    if (!field.empty()) {
      textKeys_.push_back(field);
    }
  }
  // The name must be one that TutorialIdentFromName knows. Any other string is noted as a bad
  // value and the field keeps what it had.
  void Ident(const char* name, TutorialIdent& field) {
    Read(name, [&](const json& v) {
      if (!v.is_string())
        return false;
      const std::optional<TutorialIdent> id = TutorialIdentFromName(v.get<std::string>());
      if (!id)
        return false;
      field = *id;
      return true;
    });
  }
  void Curve(const char* name, engine::Ease& field) {
    Read(name, [&](const json& v) {
      if (!v.is_string())
        return false;
      const std::optional<engine::Ease> ease = engine::ParseEase(v.get<std::string>());
      if (!ease)
        return false;
      field = *ease;
      return true;
    });
  }
  template <class E>
  void Enum(const char* name, E& field, int count) {
    // Reads into an int copy because the field has an enum type. If the member is missing or
    // refused, the copy still holds the old value and writing it back changes nothing.
    int value = static_cast<int>(field);
    Read(name, [&](const json& v) {
      // The range is -1 up to count - 1: with a count of 3, the values -1, 0, 1 and 2 pass and 3
      // is refused. An enum that gains a value needs its count raised in the kinds table.
      if (!v.is_number_integer() || v.get<int>() < -1 || v.get<int>() >= count)
        return false;
      value = v.get<int>();
      return true;
    });
    field = static_cast<E>(value);
  }
  // A shared part by name; T is the component of it the field holds.
  template <class T>
  void Part(const char* name, engine::Handle<T>& field) {
    // An unknown part name and a known part without the wanted component end the same way: the
    // value is noted as bad and the handle stays as it was.
    Read(name, [&](const json& v) {
      if (!v.is_string())
        return false;
      engine::SceneObject* part = parts_.Find(v.get<std::string>());
      if (part == nullptr)
        return false;
      // Chosen at compile time: a field that holds a scene object takes the part itself, and any
      // other type is fetched as a component of that part.
      if constexpr (std::is_same_v<T, engine::SceneObject>) {
        field = part;
      } else {
        T* component = part->GetComponent<T>();
        if (component == nullptr)
          return false;
        field = component;
      }
      return true;
    });
  }

  // Members the kind did not read: misspelt fields are caught, not ignored.
  void NoteUnread() {
    // Relies on the names gathered by the reads, so it must run after the kind has filled its
    // component. Run earlier, it would report every field of the kind as unknown.
    for (const auto& [key, value] : step_.items()) {
      if (!kStepMembers.contains(key) && !read_.contains(key)) {
        problems_.push_back(fmt::format("{}: unknown field \"{}\"", where_, key));
      }
    }
  }
  const std::vector<std::string>& TextKeys() const { return textKeys_; }

 private:
  // The shared path of the field readers. `take` checks the value and stores it, and returns false
  // without storing when the value does not fit.
  void Read(const char* name, const std::function<bool(const json&)>& take) {
    // Marked before the value is looked at, so a field with a bad value gives one problem and is
    // not reported a second time as unknown.
    read_.insert(name);
    const auto found = step_.find(name);
    // A missing member is no problem, so a scenario needs to write only the fields that differ
    // from the defaults.
    if (found == step_.end()) {
      return;
    }
    if (!take(*found)) {
      problems_.push_back(
          fmt::format("{}: field \"{}\" has a bad value {}", where_, name, found->dump()));
    }
  }

  const json& step_;
  const ScenarioParts& parts_;
  std::string where_;
  std::vector<std::string>& problems_;
  // Names the kind has asked for, whether or not the step has them.
  std::set<std::string> read_;
  std::vector<std::string> textKeys_;
};

using MakeStep = std::function<TutorialEntity&(engine::SceneObject&, StepReader&)>;

// Makes one entry of the kinds table: the name used in the files, and a function that adds a T to
// the step's object and fills it. `fill` is captured by copy because the entry is used long after
// this call has returned. The reference handed back is to the component on the object, seen as its
// base type.
template <class T, class Fill>
std::pair<std::string_view, MakeStep> Kind(std::string_view name, Fill fill) {
  return {name, [fill](engine::SceneObject& object, StepReader& r) -> TutorialEntity& {
            T& step = object.AddComponent<T>();
            fill(step, r);
            return step;
          }};
}

// The one place that ties a kind name to its component and its readable fields, so a new step kind
// or field is added here. The table is built on the first call and not changed afterwards, which
// keeps pointers into it valid. Within an entry the order of the reads does not matter, since each
// looks its member up by name.
const std::vector<std::pair<std::string_view, MakeStep>>& Kinds() {
  static const std::vector<std::pair<std::string_view, MakeStep>> kinds{
      Kind<TutorialEnityForceFrontUI>("TutorialEnityForceFrontUI",
                                      [](auto& s, StepReader& r) {
                                        r.Part("dim", s.dim);
                                        r.Ident("id", s.id);
                                        r.Int("targetIdx", s.targetIdx);
                                        r.Int("targetSubIdx", s.targetSubIdx);
                                      }),
      Kind<TutorialEntityClickWait>("TutorialEntityClickWait",
                                    [](auto& s, StepReader& r) {
                                      r.Bool("mask", s.mask);
                                      r.Part("maskTrans", s.maskTrans);
                                      r.Ident("id", s.id);
                                      r.Part("clickobj", s.clickobj);
                                      r.Int("targetIdx", s.targetIdx);
                                      r.Int("targetSubIdx", s.targetSubIdx);
                                      r.Float("paddingValue", s.paddingValue);
                                      r.Bool("checkUI", s.checkUI);
                                    }),
      Kind<TutorialEntityClickAny>(
          "TutorialEntityClickAny",
          [](auto& s, StepReader& r) { r.Part("ClickAble", s.ClickAble); }),
      Kind<TutorialEntityFocus>("TutorialEntityFocus",
                                [](auto& s, StepReader& r) {
                                  r.Part("maskTrans", s.maskTrans);
                                  r.Ident("id", s.id);
                                  r.Int("targetIdx", s.targetIdx);
                                  r.Int("targetSubIdx", s.targetSubIdx);
                                  r.Float("paddingValue", s.paddingValue);
                                }),
      Kind<TutorialEntityFocusZoom>("TutorialEntityFocusZoom",
                                    [](auto& s, StepReader& r) {
                                      r.Part("maskTrans", s.maskTrans);
                                      r.Ident("id", s.id);
                                      r.Int("targetIdx", s.targetIdx);
                                      r.Float("zoomOutSize", s.zoomOutSize);
                                      r.Curve("zoomEaseType", s.zoomEaseType);
                                      r.Float("zoomInSize", s.zoomInSize);
                                      r.Float("zoomedTime", s.zoomedTime);
                                    }),
      Kind<TutorialEntityConversation>("TutorialEntityConversation",
                                       [](auto& s, StepReader& r) {
                                         r.Part("context", s.context);
                                         // Read as a text key and not as a plain string, which is
                                         // what makes the check test it against the Localize
                                         // table. No other kind here does so; a new field that
                                         // names a text should use the same reader.
                                         r.TextKey("npcTextKey", s.npcTextKey);
                                       }),
      Kind<TutorialEntityAni>("TutorialEntityAni",
                              [](auto& s, StepReader& r) {
                                r.Ident("id", s.id);
                                r.Int("targetIdx", s.targetIdx);
                                r.Int("targetSubIdx", s.targetSubIdx);
                                r.String("aniName", s.aniName);
                              }),
      Kind<TutorialEntityObjActive>("TutorialEntityObjActive",
                                    [](auto& s, StepReader& r) {
                                      r.Ident("id", s.id);
                                      r.Int("targetIdx", s.targetIdx);
                                      r.Int("targetSubIdx", s.targetSubIdx);
                                      r.Bool("active", s.active);
                                      r.Part("target", s.target);
                                    }),
      Kind<TutorialEntityLockFree>("TutorialEntityLockFree",
                                   [](auto& s, StepReader& r) {
                                     // Field names match by exact case: this kind reads "on" and
                                     // "Lock", while the floating UI kind reads "On". A name in
                                     // the wrong case is reported as unknown.
                                     r.Bool("on", s.on);
                                     r.Part("Lock", s.Lock);
                                   }),
      Kind<TutorialEntityWorldPosition>("TutorialEntityWorldPosition",
                                        [](auto& s, StepReader& r) { r.Ident("id", s.id); }),
      Kind<TutorialEntityInGameCamera>("TutorialEntityInGameCamera",
                                       [](auto& s, StepReader& r) {
                                         r.Bool("basicZoom", s.basicZoom);
                                         r.Bool("noZoom", s.noZoom);
                                         r.Bool("Immediately", s.Immediately);
                                         r.Ident("id", s.id);
                                         r.Int("targetIdx", s.targetIdx);
                                         r.Int("targetSubIdx", s.targetSubIdx);
                                       }),
      Kind<TutorialEntityOutGameCamera>("TutorialEntityOutGameCamera",
                                        [](auto& s, StepReader& r) {
                                          r.Bool("basicZoom", s.basicZoom);
                                          r.Bool("Immediately", s.Immediately);
                                          r.Ident("id", s.id);
                                          r.Int("targetIdx", s.targetIdx);
                                          r.Int("targetSubIdx", s.targetSubIdx);
                                        }),
      Kind<TutorialEntityWaitTime>("TutorialEntityWaitTime",
                                   [](auto& s, StepReader& r) { r.Float("waitTime", s.waitTime); }),
      Kind<TutorialEntityDefineWait>(
          "TutorialEntityDefineWait",
          [](auto& s, StepReader& r) { r.String("defineKey", s.defineKey); }),
      Kind<TutorialEntityEventProductTime>("TutorialEntityEventProductTime",
                                           [](auto& s, StepReader& r) { r.Float("Time", s.Time); }),
      Kind<TutorialEntityWaitCustomer>("TutorialEntityWaitCustomer", [](auto&, StepReader&) {}),
      Kind<TutorialEntityWaitUIBase>("TutorialEntityWaitUIBase",
                                     [](auto& s, StepReader& r) {
                                       // The last argument is the number of enum values, so 10
                                       // admits -1 to 9.
                                       r.Enum("uiBaseType", s.uiBaseType, 10);
                                       r.Bool("showWait", s.showWait);
                                     }),
      Kind<TutorialEntityWaitAutoScroll>("TutorialEntityWaitAutoScroll",
                                         [](auto& s, StepReader& r) {
                                           // With a count of 1, just -1 and 0 are admitted.
                                           r.Enum("popup", s.popup, 1);
                                           r.Float("duration", s.duration);
                                           r.Float("delay", s.delay);
                                         }),
      Kind<TutorialEntityStageClear>("TutorialEntityStageClear", [](auto&, StepReader&) {}),
      Kind<TutorialEntityCloseAllPopup>("TutorialEntityCloseAllPopup", [](auto&, StepReader&) {}),
      Kind<TutorialEntityFloatingUI>("TutorialEntityFloatingUI",
                                     [](auto& s, StepReader& r) { r.Bool("On", s.On); }),
      Kind<TutorialEntityHUDAniController>(
          "TutorialEntityHUDAniController",
          [](auto& s, StepReader& r) { r.Enum("hudstatus", s.hudstatus, 3); }),
      Kind<TutorialEntityShowAbilityBtn>("TutorialEntityShowAbilityBtn", [](auto&, StepReader&) {}),
      Kind<TutorialEntityShowBoostBtn>("TutorialEntityShowBoostBtn",
                                       [](auto& s, StepReader& r) { r.Bool("isShow", s.isShow); }),
      Kind<TutorialEntityShowPopup>("TutorialEntityShowPopup",
                                    [](auto& s, StepReader& r) { r.Enum("popup", s.popup, 1); }),
      Kind<TutorialEntityShopFocus>(
          "TutorialEntityShopFocus",
          [](auto& s, StepReader& r) { r.Enum("focusType", s.focusType, 6); }),
      Kind<TutorialEntityGiveItem>("TutorialEntityGiveItem",
                                   [](auto& s, StepReader& r) {
                                     r.Int("itemType", s.itemType);
                                     r.Int("itemIdx", s.itemIdx);
                                     r.Int("itemCnt", s.itemCnt);
                                   }),
      Kind<TutorialEntityTimeScale>(
          "TutorialEntityTimeScale",
          [](auto& s, StepReader& r) { r.Float("gameSpeedValue", s.gameSpeedValue); }),
      Kind<TutorialEntityPlaySpeed>("TutorialEntityPlaySpeed",
                                    [](auto& s, StepReader& r) {
                                      r.Float("gameSpeedMulitiValue", s.gameSpeedMulitiValue);
                                      r.Bool("recovery", s.recovery);
                                    }),
      Kind<TutorialEntityInitPopup>("TutorialEntityInitPopup",
                                    [](auto& s, StepReader& r) { r.Enum("type", s.type, 10); }),
      Kind<TutorialEntityBottonBtnUnLock>(
          "TutorialEntityBottonBtnUnLock",
          [](auto& s, StepReader& r) { r.Enum("type", s.type, 2); }),
  };
  return kinds;
}

// Null when no kind has exactly this name. Otherwise the pointer leads into the static table and
// may be kept.
const MakeStep* FindKind(std::string_view name) {
  for (const auto& [kind, make] : Kinds()) {
    if (kind == name) {
      return &make;
    }
  }
  return nullptr;
}

// What one build shares across all levels of nesting. The parts and the problem list belong to the
// caller; the text keys and the step count are gathered here.
struct BuildState {
  const ScenarioParts& parts;
  std::vector<std::string>& problems;
  std::vector<std::string> textKeys;
  // Steps met so far, nested ones included.
  int count = 0;
};

// One step and its nested ones, in file order; false at the first step that cannot be made.
bool BuildStep(const json& step, engine::SceneObject& parent, BuildState& state) {
  // Counted before anything can fail, and depth first. If the first step has two nested steps and
  // the next top-level step has no name, the nested ones are 2 and 3 and the unnamed one is called
  // "step 4".
  ++state.count;
  // The tests come before the access because indexing a constant JSON object with a missing key is
  // not allowed. A name that is not a string is treated as missing.
  const std::string name = step.is_object() && step.contains("name") && step["name"].is_string()
                               ? step["name"].get<std::string>()
                               : fmt::format("step {}", state.count);
  const std::string where = fmt::format("step \"{}\"", name);
  // Without a kind there is no component to add, so the build stops before an object is created
  // for this step. The same holds for an unknown kind below.
  if (!step.is_object() || !step.contains("kind") || !step["kind"].is_string()) {
    state.problems.push_back(where + ": no kind");
    return false;
  }
  const std::string kind = step["kind"].get<std::string>();
  const MakeStep* make = FindKind(kind);
  if (make == nullptr) {
    state.problems.push_back(fmt::format("{}: unknown kind \"{}\"", where, kind));
    return false;
  }
  engine::SceneObject& object = parent.GetRuntime().CreateObject(name, &parent);
  engine::EnsureRectTransform(object);
  // Switched off before the component is added, so the step's component is never attached to an
  // active object.
  object.SetActive(false);
  StepReader reader(step, state.parts, where, state.problems);
  // The maker's reads have to finish before the unread fields are noted. The text keys are then
  // copied out, because the reader ends with this call.
  TutorialEntity& entity = (*make)(object, reader);
  reader.NoteUnread();
  state.textKeys.insert(state.textKeys.end(), reader.TextKeys().begin(), reader.TextKeys().end());
  if (const auto active = step.find("active"); active != step.end()) {
    if (!active->is_array()) {
      state.problems.push_back(where + ": \"active\" is not a list");
    } else {
      // A bad entry costs only itself: it is noted and skipped, and the remaining parts are still
      // added. An entry that is not a string, such as a number, is reported like an unknown name.
      for (const json& part : *active) {
        engine::SceneObject* shown =
            part.is_string() ? state.parts.Find(part.get<std::string>()) : nullptr;
        if (shown == nullptr) {
          state.problems.push_back(
              fmt::format("{}: unknown part {} in \"active\"", where, part.dump()));
          continue;
        }
        entity.activeList.emplace_back(shown);
      }
    }
  }
  // Unlike a bad field, a "steps" member that is not a list ends the build.
  if (const auto nested = step.find("steps"); nested != step.end()) {
    if (!nested->is_array()) {
      state.problems.push_back(where + ": \"steps\" is not a list");
      return false;
    }
    // Nested steps become children of this step's object. The first one that fails also drops its
    // later siblings, and the false travels up through each level to the top list.
    for (const json& child : *nested) {
      if (!BuildStep(child, object, state)) {
        return false;
      }
    }
  }
  return true;
}

// The common part of building and checking. `textKeys` may be null when the caller has no use for
// the keys; it is filled only if the step list was reached.
std::vector<std::string> BuildInto(const json& scenario, engine::SceneObject& root,
                                   std::vector<std::string>* textKeys) {
  std::vector<std::string> problems;
  // The parts come first, because steps name them and the map takes its skip button from them.
  // Both the parts and the map are set up before the scenario is looked at, so a faulty file still
  // leaves a map on the root.
  const ScenarioParts parts = BuildScenarioParts(root);
  TutorialMap& map = root.AddComponent<TutorialMap>();
  map.skipBtn = parts.skip;
  if (!scenario.is_object()) {
    problems.emplace_back("the scenario is not an object");
    return problems;
  }
  // A missing number and one of the wrong type give the same message. Neither stops the build, so
  // problems in the steps are still found in the same run.
  if (const auto num = scenario.find("tutoNum");
      num != scenario.end() && num->is_number_integer()) {
    map.tutoNum = num->get<int>();
  } else {
    problems.emplace_back("no \"tutoNum\"");
  }
  // The member may be left out; a problem is noted only when it is present and not a boolean.
  if (const auto skip = scenario.find("skipButton");
      skip != scenario.end() && !skip->is_boolean()) {
    problems.emplace_back("\"skipButton\" is not true or false");
  }
  const auto steps = scenario.find("steps");
  if (steps == scenario.end() || !steps->is_array()) {
    problems.emplace_back("no \"steps\" list");
    return problems;
  }
  // Shares the local problem list by reference, so what the steps note lands in the list returned
  // below, after the problems of the scenario itself.
  BuildState state{parts, problems, {}, 0};
  // Top-level steps hang under the parts' step holder, not directly under the root.
  engine::SceneObject* holder = parts.steps.Get();
  for (const json& step : *steps) {
    // Steps built before the failing one stay in the tree; the later ones are not tried, so their
    // problems show up only once this one is mended.
    if (!BuildStep(step, *holder, state)) {
      break;
    }
  }
  // Handed over even when a step failed, so the texts of the steps read up to then are still
  // checked.
  if (textKeys != nullptr) {
    *textKeys = std::move(state.textKeys);
  }
  return problems;
}

}  // namespace

// A list that is not empty does not mean that nothing was built: the root may hold a usable or a
// partly built scenario. Whether to go on is the caller's choice.
std::vector<std::string> Build(const json& scenario, engine::SceneObject& root) {
  return BuildInto(scenario, root, nullptr);
}

std::vector<std::string> Check(const json& scenario, const Varnholt::Tables& tables) {
  // Built for real in a runtime of its own, so the check reads the file as the game does.
  engine::Runtime scratch;
  // Declared outside the block below because the lookups need them after the scope has ended. They
  // hold plain strings, so nothing in them points at the scratch objects.
  std::vector<std::string> problems;
  std::vector<std::string> keys;
  {
    engine::Runtime::Scope scope(scratch);
    engine::SceneObject& root = scratch.CreateObject("Scenario");
    problems = BuildInto(scenario, root, &keys);
  }
  const auto* texts = tables.GetTable<Varnholt::Localize>();
  // Keys are not made unique: a text used by two steps is looked up twice, and if it is missing it
  // is reported twice. With no Localize table at all, each key counts as missing.
  for (const std::string& key : keys) {
    const Varnholt::LocalizeData* row = texts == nullptr ? nullptr : texts->GetData(key);
    if (row == nullptr) {
      problems.push_back(fmt::format("text \"{}\" is not in the Localize table", key));
      continue;
    }
    const std::pair<const char*, std::string> languages[] = {{"en", row->en()},
                                                             {"ko", row->ko()},
                                                             {"ja", row->ja()},
                                                             {"es", row->es()},
                                                             {"ptbr", row->ptbr()}};
    // Each empty language is a problem of its own, so a row without Japanese and Spanish text
    // gives two.
    for (const auto& [language, text] : languages) {
      if (text.empty()) {
        problems.push_back(fmt::format("text \"{}\" has no {} text", key, language));
      }
    }
  }
  return problems;
}

const std::vector<std::string_view>& KnownKinds() {
  // Filled once from the kinds table, in the same order. The views stay valid because the names
  // are string literals.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const auto& [kind, make] : Kinds()) {
      out.push_back(kind);
    }
    return out;
  }();
  return names;
}

void RegisterTemplates(engine::Assets& assets) {
  // Needed only to turn the keys into addresses while registering; the templates do not refer to
  // it.
  TutorialSystem addresses;
  for (const char* key :
       {TutorialSystem::Tuto_HitMenu, TutorialSystem::Tuto_Ability, TutorialSystem::Tuto_Costume,
        TutorialSystem::Tuto_Merge, TutorialSystem::Tuto_Boost, TutorialSystem::Tuto_EventEnter,
        TutorialSystem::Tuto_Event, TutorialSystem::Tuto_EventMap, TutorialSystem::Tuto_Helper}) {
    const std::string address = addresses.ScenarioAddress(key);
    // The template runs later, when this loop is over, so it keeps its own copy of the address.
    // The assets are held by reference and must outlive the registered template.
    assets.RegisterTemplate(address, [&assets, address](engine::SceneObject& root) {
      const std::string file = fmt::format("{}/{}.json", kFolder, address);
      // Starts as an empty object, so a file that cannot be read ends in the same branch as one
      // that cannot be parsed.
      json scenario = json::object();
      if (const std::optional<std::string> text = assets.ReadAssetFile(file)) {
        // The last argument turns exceptions off: text that is not JSON gives a discarded value,
        // which is tested below.
        scenario = json::parse(*text, nullptr, false);
      }
      // An empty object, an empty list and null also count as empty here and get this message. A
      // bare number or string passes on, and the build reports that it is not an object.
      if (scenario.is_discarded() || scenario.empty()) {
        engine::Log().error("Tutorial scenario {}: the file is missing or not JSON", file);
        // Replaces a discarded value so that the build can still run and set up the parts and the
        // map. A missing file therefore logs three errors: this one, the missing "tutoNum" and the
        // missing "steps" list.
        scenario = json::object();
      }
      // Problems are logged and nothing is undone, so the root keeps whatever steps could be
      // built.
      for (const std::string& problem : Build(scenario, root)) {
        engine::Log().error("Tutorial scenario {}: {}", file, problem);
      }
    });
  }
}

}  // namespace tutorial_scenario
