// Checks the stage floors against the grid and the master data and lists every problem, each
// naming its file and spot. Exit code 0 when every stage's floor is sound, 1 when not.

#include <fmt/core.h>
#include <CLI/CLI.hpp>

#include <string>

#include "engine/log/log.h"
#include "masterdata/tables.h"
#include "restaurant/floor/stage_layout.h"
#include "restaurant/floor/stage_layout_checks.h"

int main(int argc, char** argv) {
  CLI::App app{"Check the stage floor layouts"};
  std::string stages = "assets/stages";
  std::string tables = "assets/tables";
  app.add_option("folder", stages, "folder holding Stage_<stage>.json for every stage")
      ->capture_default_str();
  app.add_option("--tables", tables, "folder of the master-data tables")->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  engine::SetLogLevel(spdlog::level::off);
  const Varnholt::TablesLoadResult loaded = Varnholt::Tables::LoadFromFolder(tables);
  if (!loaded) {
    fmt::print("{}: the tables do not load; run check-tables\n", tables);
    return 1;
  }
  const auto problems = CheckStageLayoutFolder(stages, *loaded.tables);
  if (problems.empty()) {
    fmt::print("{}: every stage floor passes the check\n", stages);
    return 0;
  }
  for (const auto& problem : problems) {
    fmt::print("{}\n", problem);
  }
  fmt::print("{}: {} problem(s)\n", stages, problems.size());
  return 1;
}
