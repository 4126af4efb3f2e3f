// Computes the economy table of the shipped master data: for every stage, a simulated attentive
// player who always buys the cheapest thing on offer (a machine level, the next machine, or a
// stage upgrade), the income per minute at each step and the time until every machine is at the
// top level. Prints Markdown for assets/tables/README.md.

#include <fmt/core.h>
#include <CLI/CLI.hpp>

#include <string>

#include "economy_model.h"
#include "engine/log/log.h"
#include "masterdata/tables.h"

int main(int argc, char** argv) {
  CLI::App app{"Print the economy table of the master data"};
  std::string folder = "assets/tables";
  bool detail = false;
  app.add_option("folder", folder, "folder holding <Table>.json for every table")
      ->capture_default_str();
  app.add_flag("--detail", detail, "also print the income at every machine step level");
  CLI11_PARSE(app, argc, argv);

  engine::SetLogLevel(spdlog::level::off);
  const Varnholt::TablesLoadResult result = Varnholt::Tables::LoadFromFolder(folder);
  if (!result) {
    for (const auto& error : result.errors)
      fmt::print(stderr, "{}\n", error.ToString());
    return 1;
  }
  economy::PrintReport(*result.tables, detail);
  return 0;
}
