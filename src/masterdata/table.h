#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "masterdata/table_error.h"

namespace Varnholt {

// Key of the tables keyed by two ints (first part, second part).
using PairKey = std::pair<int, int>;

struct PairKeyHash {
  std::size_t operator()(const PairKey& key) const noexcept {
    const auto packed = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.first)) << 32) |
                        static_cast<std::uint32_t>(key.second);
    return std::hash<std::uint64_t>{}(packed);
  }
};

// Text keys are looked up by string_view so a lookup never builds a std::string.
struct TextKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const noexcept {
    return std::hash<std::string_view>{}(key);
  }
};

// A key text must be a whole decimal integer that fits in 32 bits: no sign other than "-",
// no spaces, nothing after the digits.
std::optional<int> ParseKeyInt(std::string_view text);

template <class T_Data = void, class T_KEY = void>
class Table;

// The common base of every table. The set holds its tables through it and asks each to build
// its key lookup once the stored lists are in place.
template <>
class Table<void, void> {
 public:
  virtual ~Table() = default;
  // Builds the run-time lookup from the stored lists; returns every authoring error found.
  // The errors carry row and column but no file: the set knows which file a table came from.
  virtual TableErrors Load() { return {}; }
};

// A keyed table: rows of T_Data in stored order, each with its key stored beside it as text,
// and a lookup from key to row built by Load. T_KEY is int, std::string or PairKey. Row types
// name their key columns (kFirstKeyColumn, and kSecondKeyColumn for pair keys) so errors can
// point at them.
template <class T_Data, class T_KEY>
class Table : public Table<> {
  static_assert(std::is_same_v<T_KEY, int> || std::is_same_v<T_KEY, std::string> ||
                    std::is_same_v<T_KEY, PairKey>,
                "a table is keyed by an int, a text or a pair of ints");

 public:
  using DataType = T_Data;
  using KeyType = T_KEY;
  using LookupKey = std::conditional_t<std::is_same_v<T_KEY, std::string>, std::string_view, T_KEY>;
  static constexpr bool kPairKey = std::is_same_v<T_KEY, PairKey>;

  // One row of the table's type stored with it; nothing reads it.
  T_Data GenericDataType{};

  // The row stored under key, or null. Never allocates.
  const T_Data* GetData(LookupKey key) const {
    const auto it = dicData.find(key);
    return it == dicData.end() ? nullptr : it->second;
  }
  const T_Data* GetData(int first, int second) const requires kPairKey {
    return GetData(PairKey{first, second});
  }

  // The stored lists. Replacing one drops the lookup (it pointed into the old rows); Load
  // builds it again.
  const std::vector<std::string>& FirstKey() const { return mFirstKey; }
  void FirstKey(std::vector<std::string> keys) {
    mFirstKey = std::move(keys);
    dicData.clear();
  }
  const std::vector<std::string>& SecondKey() const { return mSecondKey; }
  void SecondKey(std::vector<std::string> keys) {
    mSecondKey = std::move(keys);
    dicData.clear();
  }
  const std::vector<T_Data>& DataList() const { return mDataList; }
  void DataList(std::vector<T_Data> rows) {
    mDataList = std::move(rows);
    dicData.clear();
  }

  std::vector<T_KEY> GetKeys() const {
    std::vector<T_KEY> keys;
    keys.reserve(dicData.size());
    for (const auto& [key, row] : dicData)
      keys.push_back(key);
    return keys;
  }

  // Single keys: the first row with a key wins, later ones stay in DataList but cannot be
  // looked up. Pair keys must be unique. Any error leaves the lookup empty: no half table.
  TableErrors Load() override {
    dicData.clear();
    TableErrors errors;
    const std::string firstColumn(T_Data::kFirstKeyColumn);
    if (mFirstKey.size() != mDataList.size()) {
      errors.push_back({"", -1, firstColumn,
                        std::to_string(mFirstKey.size()) + " key texts for " +
                            std::to_string(mDataList.size()) + " rows"});
      return errors;
    }
    if constexpr (kPairKey) {
      const std::string secondColumn(T_Data::kSecondKeyColumn);
      if (mSecondKey.size() != mFirstKey.size()) {
        errors.push_back({"", -1, secondColumn,
                          std::to_string(mSecondKey.size()) + " second key texts for " +
                              std::to_string(mFirstKey.size()) + " rows"});
        return errors;
      }
      std::unordered_map<PairKey, std::size_t, PairKeyHash> firstRowOf;
      for (std::size_t i = 0; i < mFirstKey.size(); ++i) {
        const auto first = ParseKeyInt(mFirstKey[i]);
        const auto second = ParseKeyInt(mSecondKey[i]);
        if (!first)
          errors.push_back(NotAnInt(i, firstColumn, mFirstKey[i]));
        if (!second)
          errors.push_back(NotAnInt(i, secondColumn, mSecondKey[i]));
        if (!first || !second)
          continue;
        const PairKey key{*first, *second};
        const auto [it, added] = firstRowOf.emplace(key, i);
        if (!added) {
          errors.push_back({"", static_cast<int>(i), firstColumn,
                            "repeats the key (" + std::to_string(key.first) + ", " +
                                std::to_string(key.second) + ") of rows[" +
                                std::to_string(it->second) + "]"});
          continue;
        }
        dicData.emplace(key, &mDataList[i]);
      }
    } else {
      for (std::size_t i = 0; i < mFirstKey.size(); ++i) {
        if constexpr (std::is_same_v<T_KEY, int>) {
          const auto key = ParseKeyInt(mFirstKey[i]);
          if (!key) {
            errors.push_back(NotAnInt(i, firstColumn, mFirstKey[i]));
            continue;
          }
          dicData.try_emplace(*key, &mDataList[i]);
        } else {
          dicData.try_emplace(mFirstKey[i], &mDataList[i]);
        }
      }
    }
    if (!errors.empty())
      dicData.clear();
    return errors;
  }

 protected:
  // For the one sanctioned change of a loaded row (remote tuning values).
  T_Data* FindMutable(LookupKey key) {
    const auto it = dicData.find(key);
    return it == dicData.end() ? nullptr : it->second;
  }

 private:
  using Hash = std::conditional_t<std::is_same_v<T_KEY, std::string>, TextKeyHash,
                                  std::conditional_t<kPairKey, PairKeyHash, std::hash<int>>>;
  using Equal =
      std::conditional_t<std::is_same_v<T_KEY, std::string>, std::equal_to<>, std::equal_to<T_KEY>>;

  static TableError NotAnInt(std::size_t row, const std::string& column, const std::string& text) {
    return {"", static_cast<int>(row), column, "key text \"" + text + "\" is not a whole number"};
  }

  std::vector<std::string> mFirstKey;
  std::vector<std::string> mSecondKey;
  std::vector<T_Data> mDataList;
  std::unordered_map<T_KEY, T_Data*, Hash, Equal> dicData;
};

}  // namespace Varnholt
