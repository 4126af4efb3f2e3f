#pragma once

#include <filesystem>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/singleton_data_asset.h"
#include "masterdata/table.h"
#include "masterdata/table_error.h"

namespace engine {
class Assets;
}  // namespace engine

namespace Varnholt {

class Tables;

// Result of loading the master data: the set, or every problem found (and no set). The game
// never starts on half-loaded data.
struct TablesLoadResult {
  std::unique_ptr<Tables> tables;
  TableErrors errors;

  explicit operator bool() const { return tables != nullptr; }
};

// The master-data table set: one table per table class, fetched by class. Loaded once at start
// as the data asset "Tables" and reached through Tables::Instance().
class Tables : public SingletonDataAsset<Tables>, public ILoader {
 public:
  Tables() = default;
  ~Tables() override = default;
  Tables(const Tables&) = delete;
  Tables& operator=(const Tables&) = delete;

  // The data-asset step: builds the lookups and logs every authoring error; false when any.
  bool Load() override;

  // Builds the class lookup and every table's key lookup, in list order. Two tables of one
  // class, or any table's authoring error, fail the load; the errors name each table's file.
  TableErrors BuildLookups();

  // The table of exactly class T, or null when the set has none.
  template <class T>
  const T* GetTable() const {
    const auto it = tableDic.find(std::type_index(typeid(T)));
    if (it == tableDic.end())
      return nullptr;
    const Table<>& table = *it->second;
    if (typeid(table) != typeid(T))
      return nullptr;
    return static_cast<const T*>(&table);
  }
  template <class T>
  T* GetTable() {
    return const_cast<T*>(static_cast<const Tables&>(*this).GetTable<T>());
  }

  // Replaces the stored table of class tableType (and drops empty entries), appending table.
  // The lookups must be built again afterwards.
  void AddTable(std::type_index tableType, std::unique_ptr<Table<>> table);

  const std::vector<std::unique_ptr<Table<>>>& TableList() const { return tableList; }

  // Reads <folder>/<Table>.json for every table class, loads the set and runs the master-data
  // check. All problems of the load come back together.
  static TablesLoadResult LoadFromFolder(const std::filesystem::path& folder);

  // Registers the set as the data asset "Tables", read from the "tables" folder under the asset
  // root on its first load. A load with problems logs them all and yields null.
  static constexpr const char* kAssetAddress = "Tables";
  static constexpr const char* kAssetFolder = "tables";
  static void RegisterDataAsset(engine::Assets& assets);

 private:
  std::vector<std::unique_ptr<Table<>>> tableList;
  std::unordered_map<std::type_index, Table<>*> tableDic;
};

}  // namespace Varnholt
