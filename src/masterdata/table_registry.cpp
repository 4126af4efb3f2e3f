/*
 * Keeps the fixed list that ties each table class to its name, its runtime type and a parse
 * function, so callers can load tables without naming the classes. The list is built on first use,
 * and its order is the order in which Tables::LoadFromFolder reads the files. Lookup by type scans
 * the same list.
 */
#include "masterdata/table_registry.h"

#include <array>

#include <nlohmann/json.hpp>

#include "masterdata/all_tables.h"
#include "masterdata/table_source.h"

namespace Varnholt {

namespace {

// ParseTableSource returns a pointer to the concrete class; this converts it to the base pointer,
// so one function pointer type fits every kind. A null result stays null.
template <class TTable>
std::unique_ptr<Table<>> Parse(const nlohmann::json& doc, const std::string& file,
                               TableErrors& errors) {
  return ParseTableSource<TTable>(doc, file, errors);
}

template <class TTable>
TableKind Kind(std::string_view name) {
  return TableKind{name, std::type_index(typeid(TTable)), &Parse<TTable>};
}

}  // namespace

std::span<const TableKind> AllTableKinds() {
  // Static storage keeps the returned span, and the pointers FindTableKind hands out, valid after
  // the call.
  static const auto kKinds = std::to_array<TableKind>({
      Kind<AbilityInfo>("AbilityInfo"),
      Kind<ContentsOpen>("ContentsOpen"),
      Kind<CostumeInfo>("CostumeInfo"),
      Kind<CostumeMerge>("CostumeMerge"),
      Kind<CostumeUpgrade>("CostumeUpgrade"),
      Kind<Currency>("Currency"),
      Kind<Define>("Define"),
      Kind<EventInfo>("EventInfo"),
      Kind<EventMap>("EventMap"),
      Kind<EventMission>("EventMission"),
      Kind<EventStage>("EventStage"),
      Kind<EventStageUpgrade>("EventStageUpgrade"),
      Kind<Helper>("Helper"),
      Kind<ItemInfo>("ItemInfo"),
      Kind<Localize>("Localize"),
      Kind<LocalPush>("LocalPush"),
      Kind<Menu>("Menu"),
      Kind<PackageGroup>("PackageGroup"),
      Kind<RandomCard>("RandomCard"),
      Kind<Region>("Region"),
      Kind<ShopBoost>("ShopBoost"),
      Kind<ShopCurrency>("ShopCurrency"),
      Kind<ShopEtc>("ShopEtc"),
      Kind<ShopPackage>("ShopPackage"),
      Kind<ShopSuitCase>("ShopSuitCase"),
      Kind<StageMachine>("StageMachine"),
      Kind<StageSet>("StageSet"),
      Kind<StageUpgrade>("StageUpgrade"),
      Kind<Suitcase>("Suitcase"),
      Kind<SampleTable>("SampleTable"),
  });
  return kKinds;
}

// Matches the exact class, so a class derived from a listed one gives null.
const TableKind* FindTableKind(std::type_index type) {
  for (const auto& kind : AllTableKinds()) {
    if (kind.type == type)
      return &kind;
  }
  return nullptr;
}

}  // namespace Varnholt
