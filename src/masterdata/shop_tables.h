#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "masterdata/table.h"
#include "masterdata/table_columns.h"

namespace Varnholt {

// Boost offers; a boost token carries the offer's idx. type 1 is an instant money pack worth
// active_time seconds of offline earnings, type 2 a timed income boost of boost_multiple percent.
#define WB_SHOP_BOOST_COLUMNS(X) \
  X(int, idx)                    \
  X(text, name)                  \
  X(int, type)                   \
  X(int, boost_multiple)         \
  X(int, active_time)            \
  X(int, price)                  \
  X(text, icon)
struct ShopBoostData {
  WB_DECLARE_ROW(ShopBoostData, WB_SHOP_BOOST_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "idx";
};
class ShopBoost : public Table<ShopBoostData, int> {};

// Gem packs. price is not read: the shown price comes from the store.
#define WB_SHOP_CURRENCY_COLUMNS(X) \
  X(int, idx)                       \
  X(text, name)                     \
  X(int, gem_count)                 \
  X(float, price)                   \
  X(text, product_id)               \
  X(text, icon)
struct ShopCurrencyData {
  WB_DECLARE_ROW(ShopCurrencyData, WB_SHOP_CURRENCY_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "idx";
};
class ShopCurrency : public Table<ShopCurrencyData, int> {};

#define WB_SHOP_ETC_COLUMNS(X) \
  X(int, idx)                  \
  X(text, product_id)
struct ShopEtcData {
  WB_DECLARE_ROW(ShopEtcData, WB_SHOP_ETC_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "idx";
};
class ShopEtc : public Table<ShopEtcData, int> {};

// Sale packages with up to three contents, each laid out like a mission reward.
#define WB_SHOP_PACKAGE_COLUMNS(X) \
  X(int, idx)                      \
  X(text, name)                    \
  X(text, desc)                    \
  X(int, show_type)                \
  X(int, show_off_value)           \
  X(int, element_type1)            \
  X(int, element_idx1)             \
  X(int, element_grade1)           \
  X(int, element_count1)           \
  X(int, element_type2)            \
  X(int, element_idx2)             \
  X(int, element_grade2)           \
  X(int, element_count2)           \
  X(int, element_type3)            \
  X(int, element_idx3)             \
  X(int, element_grade3)           \
  X(int, element_count3)           \
  X(text, icon)                    \
  X(text, prefab)                  \
  X(text, shop_prefab)             \
  X(text, product_id)              \
  X(int, package_type)             \
  X(int, order)                    \
  X(int, package_category)         \
  X(text, element_icon1)           \
  X(text, element_icon2)           \
  X(text, element_icon3)
struct ShopPackageData {
  WB_DECLARE_ROW(ShopPackageData, WB_SHOP_PACKAGE_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "idx";
};
class ShopPackage : public Table<ShopPackageData, int> {};

// Suitcase offers. price_type 2 is the free offer tied to rewarded ads.
#define WB_SHOP_SUITCASE_COLUMNS(X) \
  X(int, idx)                       \
  X(text, name)                     \
  X(int, suitcase_idx)              \
  X(int, key_idx)                   \
  X(int, price_type)                \
  X(int, price)                     \
  X(int, type)
struct ShopSuitCaseData {
  WB_DECLARE_ROW(ShopSuitCaseData, WB_SHOP_SUITCASE_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "idx";
};
class ShopSuitCase : public Table<ShopSuitCaseData, int> {};

// Kept loadable but read by nothing.
#define WB_PACKAGE_GROUP_COLUMNS(X) \
  X(int, group)                     \
  X(ints, reward_type)              \
  X(ints, reward_idx)               \
  X(ints, reward_value)             \
  X(texts, reward_icon)
struct PackageGroupData {
  WB_DECLARE_ROW(PackageGroupData, WB_PACKAGE_GROUP_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "group";
};
class PackageGroup : public Table<PackageGroupData, int> {};

}  // namespace Varnholt
