// One JSON text (RFC 8259), as a report line is: read strictly, so that a line a
// teacher's tools mangled is named rather than half read.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace smith {

class JsonValue {
  public:
    using Array = std::vector<JsonValue>;
    using Object = std::vector<std::pair<std::string, JsonValue>>;  // in the text's order

    JsonValue() = default;  // null
    explicit JsonValue(bool flag) : value_(flag) {}
    explicit JsonValue(double number) : value_(number) {}
    explicit JsonValue(std::string text) : value_(std::move(text)) {}
    explicit JsonValue(Array array) : value_(std::move(array)) {}
    explicit JsonValue(Object object) : value_(std::move(object)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    const bool* flag() const { return std::get_if<bool>(&value_); }
    const double* number() const { return std::get_if<double>(&value_); }
    const std::string* text() const { return std::get_if<std::string>(&value_); }
    const Array* array() const { return std::get_if<Array>(&value_); }
    const Object* object() const { return std::get_if<Object>(&value_); }
    // An object's member, the first of that name; nullptr when there is none (or this is
    // not an object).
    const JsonValue* member(std::string_view name) const;

  private:
    std::variant<std::monostate, bool, double, std::string, Array, Object> value_;
};

struct JsonProblem {
    std::size_t column = 0;  // from 1, in bytes
    std::string message;
};

// The value `text` holds, blanks around it allowed; nullopt and the first problem when it
// is not exactly one JSON value. Nesting deeper than kDeepestJson is a problem too.
inline constexpr int kDeepestJson = 32;
std::optional<JsonValue> readJson(std::string_view text, JsonProblem& problem);

}  // namespace smith
