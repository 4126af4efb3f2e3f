#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace services {

// Reads the fields of one JSON record of a data file without throwing, and keeps the first
// fault found, so a reader can take a whole record and then say which field spoiled it.
// A field that is missing or of the wrong type is a fault of the file's shape (the file is not
// one we wrote); a number of the right kind outside its range is a fault of the value, which a
// reader may treat more mildly by dropping that one record.
template <typename Json>
class JsonRecord {
 public:
  enum class Fault { None, Range, Shape };

  // `where` names the record in messages: "entry 2 of \"scheduled\" in \"/data/x.json\"".
  JsonRecord(const Json& value, std::string where) : value_(value), where_(std::move(where)) {
    if (!value_.is_object())
      Refuse(fmt::format("{} is a JSON {}, not an object", where_, value_.type_name()));
  }

  // A field that must be a text.
  std::string Text(std::string_view key) {
    const Json* field = Field(key);
    if (field == nullptr)
      return {};
    if (!field->is_string()) {
      WrongType(key, "a text", *field);
      return {};
    }
    return field->template get<std::string>();
  }

  // A field that must be a non-empty text.
  std::string Name(std::string_view key) {
    const Fault before = fault_;
    std::string text = Text(key);
    if (fault_ == before && text.empty())
      Refuse(fmt::format("field \"{}\" of {} is empty", key, where_));
    return text;
  }

  // A field that must be a whole number; one in [min, max] is given, anything else is a
  // range fault (fractions and numbers like 1e308 included: they have no exact value here).
  std::optional<std::int64_t> Whole(std::string_view key,
                                    std::int64_t min = std::numeric_limits<std::int64_t>::min(),
                                    std::int64_t max = std::numeric_limits<std::int64_t>::max()) {
    const Json* field = Field(key);
    if (field == nullptr)
      return std::nullopt;
    if (!field->is_number()) {
      WrongType(key, "a number", *field);
      return std::nullopt;
    }
    std::optional<std::int64_t> number;
    if (field->is_number_unsigned()) {
      const auto u = field->template get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        number = static_cast<std::int64_t>(u);
    } else if (field->is_number_integer()) {
      number = field->template get<std::int64_t>();
    }
    if (!number || *number < min || *number > max) {
      Note(Fault::Range, fmt::format("field \"{}\" of {} is {}, not a whole number from {} to {}",
                                     key, where_, field->dump(), min, max));
      return std::nullopt;
    }
    return number;
  }

  // A fault the reader found itself (a value outside a known set).
  void Refuse(std::string why) { Note(Fault::Shape, std::move(why)); }

  Fault GetFault() const { return fault_; }
  bool Ok() const { return fault_ == Fault::None; }
  // What is wrong, naming the field, the record and the file; empty when Ok.
  const std::string& Problem() const { return problem_; }
  const std::string& Where() const { return where_; }

 private:
  const Json* Field(std::string_view key) {
    if (!value_.is_object())
      return nullptr;
    const auto it = value_.find(std::string(key));
    if (it == value_.end()) {
      Refuse(fmt::format("{} has no field \"{}\"", where_, key));
      return nullptr;
    }
    return &*it;
  }

  void WrongType(std::string_view key, std::string_view wanted, const Json& field) {
    Refuse(
        fmt::format("field \"{}\" of {} is a {}, not {}", key, where_, field.type_name(), wanted));
  }

  // A shape fault outranks a range fault found before it: the file as a whole is then bad.
  void Note(Fault fault, std::string why) {
    if (fault <= fault_)
      return;
    fault_ = fault;
    problem_ = std::move(why);
  }

  const Json& value_;
  std::string where_;
  Fault fault_ = Fault::None;
  std::string problem_;
};

}  // namespace services
