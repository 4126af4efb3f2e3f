// Checks a folder of master-data tables the way the game's load does and lists every problem,
// then the tutorial scenarios and the store's product catalogue against those tables. Exit code 0
// when the data would load and every scenario and the catalogue read clean, 1 otherwise.

#include <fmt/core.h>
#include <CLI/CLI.hpp>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "masterdata/tables.h"
#include "systems/shop_system_products.h"
#include "tutorial_check.h"

int main(int argc, char** argv) {
  CLI::App app{"Check the master-data tables and the tutorial scenarios"};
  std::string folder = "assets/tables";
  std::string tutorials;
  std::string catalogue;
  app.add_option("folder", folder, "folder holding <Table>.json for every table")
      ->capture_default_str();
  app.add_option("--tutorials", tutorials,
                 "folder of the tutorial scenarios (default: the tutorials folder beside the "
                 "tables, when there is one)");
  app.add_option("--store-catalogue", catalogue,
                 "the store's product catalogue (default: the one beside the tables, when there "
                 "is one)");
  CLI11_PARSE(app, argc, argv);

  // The problems are printed below; the loader's own log lines would repeat them.
  engine::SetLogLevel(spdlog::level::off);
  const Varnholt::TablesLoadResult result = Varnholt::Tables::LoadFromFolder(folder);
  if (!result) {
    for (const auto& error : result.errors)
      fmt::print("{}\n", error.ToString());
    fmt::print("{}: {} problem(s)\n", folder, result.errors.size());
    return 1;
  }
  fmt::print("{}: all tables load and pass the check\n", folder);

  std::filesystem::path products = catalogue;
  if (catalogue.empty()) {
    products = std::filesystem::path(folder) / ".." / services::ProductCatalogue::kFileName;
  }
  if (!catalogue.empty() || std::filesystem::exists(products)) {
    services::ProductCatalogue read = services::ReadProductCatalogue(products);
    std::vector<std::string> wrong = std::move(read.problems);
    for (auto& problem : CheckStoreCatalogue(read, *result.tables)) {
      wrong.push_back(std::move(problem));
    }
    for (const auto& problem : wrong)
      fmt::print("{}\n", problem);
    if (!wrong.empty()) {
      fmt::print("{}: {} problem(s)\n", products.string(), wrong.size());
      return 1;
    }
    fmt::print("{}: every product of the shop tables is listed\n", products.string());
  }

  std::filesystem::path scenarios = tutorials;
  if (tutorials.empty()) {
    scenarios = std::filesystem::path(folder) / ".." / "tutorials";
    if (!std::filesystem::is_directory(scenarios)) {
      return 0;
    }
  }
  const auto problems = CheckTutorialScenarios(scenarios, *result.tables);
  for (const auto& problem : problems)
    fmt::print("{}\n", problem);
  if (!problems.empty()) {
    fmt::print("{}: {} problem(s)\n", scenarios.string(), problems.size());
    return 1;
  }
  fmt::print("{}: every tutorial scenario passes the check\n", scenarios.string());
  return 0;
}
