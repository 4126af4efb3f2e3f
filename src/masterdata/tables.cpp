/*
 * Loads the master data from a folder of JSON files and indexes it by class. Each file is read,
 * parsed and key-checked on its own; the tables that pass go into a new set, whose lookups are
 * built before the cross-table check runs. Errors from all stages gather in one list, and the set
 * is handed out only if that list is empty. tableList owns the tables, while tableDic holds plain
 * pointers to them.
 */
#include "masterdata/tables.h"

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "masterdata/master_data_check.h"
#include "masterdata/table_registry.h"
#include "masterdata/table_source.h"

namespace Varnholt {

namespace {

std::string FileNameOf(const Table<>& table) {
  // typeid on the reference gives the table's runtime class, not Table<>.
  const TableKind* kind = FindTableKind(std::type_index(typeid(table)));
  return kind != nullptr ? kind->FileName() : std::string(typeid(table).name());
}

void Attribute(TableErrors& errors, const std::string& file) {
  for (auto& error : errors) {
    // Only blanks are filled, so an error that already names its file keeps it.
    if (error.file.empty())
      error.file = file;
  }
}

}  // namespace

bool Tables::Load() {
  const TableErrors errors = BuildLookups();
  for (const auto& error : errors)
    engine::Log().error("{}", error.ToString());
  return errors.empty();
}

TableErrors Tables::BuildLookups() {
  // AddTable may have destroyed tables that the old pointers refer to, so the lookup starts empty.
  tableDic.clear();
  TableErrors errors;
  for (const auto& table : tableList) {
    if (table == nullptr)
      continue;
    Table<>& entry = *table;
    const std::string file = FileNameOf(entry);
    const auto [it, added] = tableDic.emplace(std::type_index(typeid(entry)), &entry);
    if (!added) {
      errors.push_back({file, -1, "", "the set holds a second table of this class"});
      break;
    }
    TableErrors tableErrors = table->Load();
    Attribute(tableErrors, file);
    errors.insert(errors.end(), tableErrors.begin(), tableErrors.end());
  }
  return errors;
}

void Tables::AddTable(std::type_index tableType, std::unique_ptr<Table<>> table) {
  std::erase_if(tableList, [tableType](const std::unique_ptr<Table<>>& entry) {
    // Empty entries are handled first, since the type test below dereferences the entry.
    if (entry == nullptr)
      return true;
    const Table<>& existing = *entry;
    return std::type_index(typeid(existing)) == tableType;
  });
  tableList.push_back(std::move(table));
}

TablesLoadResult Tables::LoadFromFolder(const std::filesystem::path& folder) {
  TablesLoadResult result;
  auto tables = std::make_unique<Tables>();
  for (const TableKind& kind : AllTableKinds()) {
    const std::string file = kind.FileName();
    const auto doc = ReadTableFile(folder / file, file, result.errors);
    if (!doc)
      continue;
    std::unique_ptr<Table<>> table = kind.parse(*doc, file, result.errors);
    if (table == nullptr)
      continue;
    // Key errors are found per table here, so a broken table is left out of the cross-table
    // check below instead of flooding it with missing-row reports.
    TableErrors keyErrors = table->Load();
    if (!keyErrors.empty()) {
      Attribute(keyErrors, file);
      result.errors.insert(result.errors.end(), keyErrors.begin(), keyErrors.end());
      continue;
    }
    tables->AddTable(kind.type, std::move(table));
  }

  // GetTable finds nothing until this fills tableDic. It calls Load a second time on each kept
  // table, so Load must be repeatable.
  TableErrors setErrors = tables->BuildLookups();
  result.errors.insert(result.errors.end(), setErrors.begin(), setErrors.end());
  TableErrors checkErrors = CheckMasterData(*tables);
  result.errors.insert(result.errors.end(), checkErrors.begin(), checkErrors.end());

  if (result.errors.empty()) {
    result.tables = std::move(tables);
  } else {
    engine::Log().error("master data in {} has {} problem(s); not loaded", folder.string(),
                        result.errors.size());
    for (const auto& error : result.errors)
      engine::Log().error("{}", error.ToString());
  }
  return result;
}

void Tables::RegisterDataAsset(engine::Assets& assets) {
  // The lambda keeps a reference to assets, which must therefore outlive the registered loader. A
  // failed load leaves tables null, which becomes an empty shared_ptr.
  assets.RegisterDataAsset<Tables>(kAssetAddress, [&assets]() -> std::shared_ptr<Tables> {
    TablesLoadResult result = LoadFromFolder(assets.AssetRoot() / kAssetFolder);
    return std::shared_ptr<Tables>(std::move(result.tables));
  });
}

}  // namespace Varnholt
