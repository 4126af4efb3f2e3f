#include "restaurant/floor/stage_layout_checks.h"

#include <fmt/core.h>

#include <fstream>
#include <sstream>
#include <string>

#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "restaurant/floor/stage_layout.h"

std::vector<std::string> CheckStageLayoutFolder(const std::filesystem::path& folder,
                                                const Varnholt::Tables& tables) {
  std::vector<std::string> problems;
  const auto* stages = tables.GetTable<Varnholt::StageSet>();
  if (stages == nullptr) {
    problems.push_back("the tables have no StageSet");
    return problems;
  }
  for (const auto& row : stages->DataList()) {
    const std::string name = StageLayoutFileName(row.stage());
    std::ifstream file(folder / name, std::ios::binary);
    if (!file) {
      problems.push_back(fmt::format("{}: missing for stage {}", name, row.stage()));
      continue;
    }
    std::ostringstream text;
    text << file.rdbuf();
    StageLayoutResult parsed = ParseStageLayout(text.str(), name);
    if (!parsed.layout) {
      problems.push_back(parsed.error);
      continue;
    }
    if (parsed.layout->stage != row.stage()) {
      problems.push_back(
          fmt::format("{}: holds stage {}, not {}", name, parsed.layout->stage, row.stage()));
    }
    for (std::string& found : CheckStageLayout(*parsed.layout, tables)) {
      problems.push_back(std::move(found));
    }
    for (std::string& found : CheckCarLanes(*parsed.layout, tables)) {
      problems.push_back(std::move(found));
    }
  }
  return problems;
}
