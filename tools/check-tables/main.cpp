// Checks a folder of master-data tables the way the game's load does and lists every problem.
// Exit code 0 when the data would load, 1 when it would not.

#include <fmt/core.h>
#include <CLI/CLI.hpp>

#include <string>

#include "engine/log/log.h"
#include "masterdata/tables.h"

int main(int argc, char** argv) {
  CLI::App app{"Check the master-data tables"};
  std::string folder = "assets/tables";
  app.add_option("folder", folder, "folder holding <Table>.json for every table")
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  // The problems are printed below; the loader's own log lines would repeat them.
  engine::SetLogLevel(spdlog::level::off);
  const Varnholt::TablesLoadResult result = Varnholt::Tables::LoadFromFolder(folder);
  if (result) {
    fmt::print("{}: all tables load and pass the check\n", folder);
    return 0;
  }
  for (const auto& error : result.errors)
    fmt::print("{}\n", error.ToString());
  fmt::print("{}: {} problem(s)\n", folder, result.errors.size());
  return 1;
}
