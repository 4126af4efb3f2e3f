#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Assets;
class SceneObject;
}  // namespace engine
namespace Varnholt {
class Tables;
}

// A tutorial scenario as a file (assets/tutorials/<address>.json):
//   { "address": "Tutorial_01", "key": "1", "tutoNum": 1, "skipButton": false,
//     "steps": [ { "name": "...", "kind": "TutorialEntityConversation",
//                  "active": ["Dim", "Speech"], "npcTextKey": "str_...",
//                  "context": "SpeechText", "steps": [ ...nested steps... ] }, ... ] }
// Steps run depth first: a step, then its nested steps, then the next one. Every other member
// of a step is a field of its kind; object fields and active lists name the scenario's shared
// parts ("Guard", "Dim", "Mask", "Pointer", "Speech", "SpeechText", "Marker", "Lock", "SkipBtn").
namespace tutorial_scenario {

inline constexpr std::string_view kFolder = "tutorials";

// Builds the scenario under root: the shared parts, the runner and one inactive object per
// step. The problems found (an unknown kind, field, target or part); none when it is sound.
// The steps before a problem are built, the rest are left out.
std::vector<std::string> Build(const nlohmann::json& scenario, engine::SceneObject& root);

// The problems of a scenario file as the game would read it, plus the texts it names that are
// missing from the Localize table in any of the five languages.
std::vector<std::string> Check(const nlohmann::json& scenario, const Varnholt::Tables& tables);

// Every step kind a file may name.
const std::vector<std::string_view>& KnownKinds();

// Registers one template per scenario address, read from its file when it is instantiated; a
// file that is missing or broken gives a scenario without steps, which ends at once.
void RegisterTemplates(engine::Assets& assets);

}  // namespace tutorial_scenario
