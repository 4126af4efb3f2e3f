#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/big_integer.h"

namespace Varnholt {

// Big-integer columns keep the stored byte form (little-endian two's complement, shortest
// form, empty = 0) and convert on every access, so a row never holds a half-parsed number.
using BigIntegerBytes = std::vector<std::uint8_t>;

enum class ColumnType { Int, Float, Text, IntList, TextList, BigInteger };

std::string_view ColumnTypeName(ColumnType type);

// One column of a row type: its name in the source files and the stored field it fills.
// Row types list their columns in declared order, which the loader and the check walk.
template <class Row>
struct ColumnDef {
  using Member = std::variant<int Row::*, float Row::*, std::string Row::*, std::vector<int> Row::*,
                              std::vector<std::string> Row::*, BigIntegerBytes Row::*>;

  std::string_view name;
  Member member;

  ColumnType type() const { return static_cast<ColumnType>(member.index()); }
};

}  // namespace Varnholt

// A row type is declared once as a list of (kind, name) pairs; these expand it into the stored
// field `_name`, the read and write property `name`, and the entry of the column list.
// Kinds: int, float, text, ints (int list), texts (text list), big (big integer).
#define WB_COLUMN_FIELD_int(name) \
  int _##name = 0;                \
  int name() const {              \
    return _##name;               \
  }                               \
  void name(int value) {          \
    _##name = value;              \
  }
#define WB_COLUMN_FIELD_float(name) \
  float _##name = 0.0f;             \
  float name() const {              \
    return _##name;                 \
  }                                 \
  void name(float value) {          \
    _##name = value;                \
  }
#define WB_COLUMN_FIELD_text(name)  \
  std::string _##name;              \
  const std::string& name() const { \
    return _##name;                 \
  }                                 \
  void name(std::string value) {    \
    _##name = std::move(value);     \
  }
#define WB_COLUMN_FIELD_ints(name)       \
  std::vector<int> _##name;              \
  const std::vector<int>& name() const { \
    return _##name;                      \
  }                                      \
  void name(std::vector<int> value) {    \
    _##name = std::move(value);          \
  }
#define WB_COLUMN_FIELD_texts(name)              \
  std::vector<std::string> _##name;              \
  const std::vector<std::string>& name() const { \
    return _##name;                              \
  }                                              \
  void name(std::vector<std::string> value) {    \
    _##name = std::move(value);                  \
  }
#define WB_COLUMN_FIELD_big(name)                    \
  ::Varnholt::BigIntegerBytes _##name;               \
  ::engine::BigInteger name() const {                \
    return ::engine::BigInteger::FromBytes(_##name); \
  }                                                  \
  void name(const ::engine::BigInteger& value) {     \
    _##name = value.ToBytes();                       \
  }

#define WB_COLUMN_FIELD(kind, name) WB_COLUMN_FIELD_##kind(name)
#define WB_COLUMN_DEF(kind, name) ::Varnholt::ColumnDef<Self>{#name, &Self::_##name},

// Inside a row struct: the fields and `Columns()`, the column list in declared order.
#define WB_DECLARE_ROW(Type, COLUMNS)                                         \
  using Self = Type;                                                          \
  COLUMNS(WB_COLUMN_FIELD)                                                    \
  static const auto& Columns() {                                              \
    static const auto columns =                                               \
        std::to_array<::Varnholt::ColumnDef<Self>>({COLUMNS(WB_COLUMN_DEF)}); \
    return columns;                                                           \
  }
