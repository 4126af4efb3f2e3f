/*
 * Each tutorial key is turned into a file path, read, parsed and passed to the scenario check, and
 * a failure at any step is noted before moving on, so one run reports the problems of all the
 * files.
 */
#include "tutorial_check.h"

#include <fmt/core.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tutorial/scenario/tutorial_scenario.h"
#include "tutorial/tutorial_system.h"

std::vector<std::string> CheckTutorialScenarios(const std::filesystem::path& folder,
                                                const Varnholt::Tables& tables) {
  std::vector<std::string> problems;
  const TutorialSystem tutorials;
  for (const char* key :
       {TutorialSystem::Tuto_HitMenu, TutorialSystem::Tuto_Ability, TutorialSystem::Tuto_Costume,
        TutorialSystem::Tuto_Merge, TutorialSystem::Tuto_Boost, TutorialSystem::Tuto_EventEnter,
        TutorialSystem::Tuto_Event, TutorialSystem::Tuto_EventMap, TutorialSystem::Tuto_Helper}) {
    const std::filesystem::path file = folder / (tutorials.ScenarioAddress(key) + ".json");
    std::ifstream in(file, std::ios::binary);
    // On some platforms a directory opens as a stream without error, hence the second test.
    if (!in || !std::filesystem::is_regular_file(file)) {
      problems.push_back(fmt::format("{}: missing (tutorial \"{}\")", file.string(), key));
      continue;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad JSON comes back as a discarded value, which the next test turns
    // into a problem line.
    const nlohmann::json scenario = nlohmann::json::parse(text.str(), nullptr, false);
    if (scenario.is_discarded()) {
      problems.push_back(fmt::format("{}: not JSON", file.string()));
      continue;
    }
    for (const std::string& problem : tutorial_scenario::Check(scenario, tables)) {
      problems.push_back(fmt::format("{}: {}", file.string(), problem));
    }
  }
  return problems;
}
