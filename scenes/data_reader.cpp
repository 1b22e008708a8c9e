/*
 * Pulls typed values out of parsed JSON and turns whatever does not fit into messages kept in the
 * reader. Typed reads find their key through Member, directly or by way of Array, then check and
 * convert the value, and assign the target only once the last check has passed. Member has already
 * reported a missing key by the time it returns null, so callers simply return and one problem
 * gives one message. ReadPositive adds a range check on top of Read, and ParseDocument supplies
 * the root object to start from.
 */
#include "scenes/data_reader.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace busdrive::scenes {
namespace {

using nlohmann::json;

bool AsFloat(const json& value, float& out) {
  if (!value.is_number()) return false;
  const double number = value.get<double>();
  // The range is checked while the value is still a double, because casting one beyond float's
  // range is undefined. So 1e39 is refused, while a tiny 1e-50 passes and rounds to 0.
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
    return false;
  }
  out = static_cast<float>(number);
  return true;
}

// Fills `out` from an array of exactly `count` numbers.
template <std::size_t N>
bool AsNumbers(const json& value, float (&out)[N], std::size_t count) {
  // The test against N keeps the loop inside the array. A bad item midway leaves the earlier ones
  // already written, so callers pass scratch arrays and not their own targets.
  if (count > N || !value.is_array() || value.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!AsFloat(value[i], out[i])) return false;
  }
  return true;
}

std::string Quoted(std::string_view key) { return fmt::format("\"{}\"", key); }

}  // namespace

std::string DescribeJson(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case json::value_t::string:
      return "a string";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      // Numbers are quoted as written by the library, while strings, arrays and objects are only
      // named by kind or size, which keeps a message short however large the value is.
      return fmt::format("the number {}", value.dump());
    case json::value_t::array:
      return value.empty() ? "an empty array" : fmt::format("an array of {}", value.size());
    case json::value_t::object:
      return "an object";
    // Covers the library's binary and discarded kinds, which parsing JSON text does not produce
    // here.
    default:
      return "an unreadable value";
  }
}

void DataReader::Fault(std::string_view entry, std::string_view fault) {
  errors_.push_back(fmt::format("{}: {}: {}", file_, entry, fault));
}

void DataReader::Mistyped(std::string_view entry, std::string_view key, std::string_view expected,
                          const json& found) {
  Fault(entry, fmt::format("{} must be {}, not {}", Quoted(key), expected, DescribeJson(found)));
}

// The returned pointer points into `object`, so it lasts only as long as the parsed document stays
// alive and unchanged. The type is tested first because find on a non-object just returns end, and
// the parent's wrong type would then be reported as a missing key.
const json* DataReader::Member(const json& object, std::string_view key, std::string_view entry) {
  if (!object.is_object()) {
    Fault(entry, fmt::format("must be an object, not {}", DescribeJson(object)));
    return nullptr;
  }
  const auto found = object.find(key);
  if (found == object.end()) {
    Fault(entry, fmt::format("{} is missing", Quoted(key)));
    return nullptr;
  }
  return &*found;
}

const json* DataReader::Object(const json& object, std::string_view key, std::string_view entry) {
  const json* value = Member(object, key, entry);
  // A key that is present with the value null is not missing: it gets past Member and is reported
  // here as "must be an object, not null".
  if (value && !value->is_object()) {
    Mistyped(entry, key, "an object", *value);
    return nullptr;
  }
  return value;
}

bool ParseDocument(std::string_view text, DataReader& reader, json& root) {
  try {
    // Catching the library's base exception covers syntax errors, empty text and text after the
    // value, as well as the out-of-range error raised for a number such as 1e400. When parsing
    // throws, `root` keeps its old value; when the top level is merely of the wrong type, `root`
    // has already been replaced, so callers must go by the result.
    root = json::parse(text);
  } catch (const json::exception& error) {
    reader.Fault("file", fmt::format("malformed JSON: {}", error.what()));
    return false;
  }
  if (!root.is_object()) {
    reader.Fault("top level", fmt::format("must be an object, not {}", DescribeJson(root)));
    return false;
  }
  return true;
}

const json* DataReader::Array(const json& object, std::string_view key, std::string_view entry) {
  const json* value = Member(object, key, entry);
  if (value && !value->is_array()) {
    Mistyped(entry, key, "an array", *value);
    return nullptr;
  }
  return value;
}

bool DataReader::Read(const json& object, std::string_view key, std::string_view entry,
                      float& out) {
  const json* value = Member(object, key, entry);
  if (!value) return false;
  if (!AsFloat(*value, out)) {
    Mistyped(entry, key, "a number", *value);
    return false;
  }
  return true;
}

bool DataReader::Read(const json& object, std::string_view key, std::string_view entry, int& out) {
  const json* value = Member(object, key, entry);
  if (!value) return false;
  double number = 0.0;
  // The comma operator fetches the number only after is_number has passed, since get would throw
  // on other types. A double holds every int exactly, so the limits compare exactly and the cast
  // below is defined: 3.0 is taken as 3, while 2.5 and 2147483648 are refused.
  const bool whole = value->is_number() && (number = value->get<double>(), std::isfinite(number)) &&
                     std::trunc(number) == number && number >= std::numeric_limits<int>::min() &&
                     number <= std::numeric_limits<int>::max();
  if (!whole) {
    Mistyped(entry, key, "a whole number", *value);
    return false;
  }
  out = static_cast<int>(number);
  return true;
}

bool DataReader::Read(const json& object, std::string_view key, std::string_view entry,
                      std::string& out) {
  const json* value = Member(object, key, entry);
  if (!value) return false;
  if (!value->is_string()) {
    Mistyped(entry, key, "a string", *value);
    return false;
  }
  // Emptiness is tested through a reference, without a copy, and has its own message because the
  // type is right. A string of blanks passes.
  if (value->get_ref<const std::string&>().empty()) {
    Fault(entry, fmt::format("{} is empty", Quoted(key)));
    return false;
  }
  out = value->get<std::string>();
  return true;
}

bool DataReader::Read(const json& object, std::string_view key, std::string_view entry,
                      engine::Vector2& out) {
  const json* value = Member(object, key, entry);
  if (!value) return false;
  float numbers[2];
  if (!AsNumbers(*value, numbers, 2)) {
    Mistyped(entry, key, "an array of two numbers", *value);
    return false;
  }
  out = {numbers[0], numbers[1]};
  return true;
}

bool DataReader::Read(const json& object, std::string_view key, std::string_view entry,
                      engine::Vector3& out) {
  const json* value = Member(object, key, entry);
  if (!value) return false;
  float numbers[3];
  if (!AsNumbers(*value, numbers, 3)) {
    Mistyped(entry, key, "an array of three numbers", *value);
    return false;
  }
  out = {numbers[0], numbers[1], numbers[2]};
  return true;
}

bool DataReader::Read(const json& object, std::string_view key, std::string_view entry,
                      engine::Color& out) {
  const json* value = Member(object, key, entry);
  if (!value) return false;
  // The fourth channel starts at 1, so a colour of three numbers is opaque: [1, 0.5, 0] becomes
  // (1, 0.5, 0, 1).
  float numbers[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  const bool read = value->is_array() && (value->size() == 3 || value->size() == 4) &&
                    AsNumbers(*value, numbers, value->size());
  bool inRange = read;
  // Starting from `read` keeps a failed read failed, even if the partly filled channels happen to
  // lie in range. Wrong type, wrong length and a channel out of range all end in the same message.
  for (float channel : numbers) inRange = inRange && channel >= 0.0f && channel <= 1.0f;
  if (!inRange) {
    Mistyped(entry, key, "an array of three or four numbers from 0 to 1", *value);
    return false;
  }
  out = {numbers[0], numbers[1], numbers[2], numbers[3]};
  return true;
}

bool DataReader::Read(const json& object, std::string_view key, std::string_view entry,
                      std::vector<float>& out) {
  const json* value = Array(object, key, entry);
  if (!value) return false;
  // The list is built aside, so a bad item leaves `out` untouched. An empty array succeeds and
  // empties `out`.
  std::vector<float> numbers(value->size());
  for (std::size_t i = 0; i < value->size(); ++i) {
    if (!AsFloat((*value)[i], numbers[i])) {
      // Items are counted from 1 in messages: a bad value at index 2 is reported as item 3. The
      // first bad item ends the read, so later ones in the same list are not reported in this
      // pass.
      Fault(entry, fmt::format("{} must hold numbers only; item {} is {}", Quoted(key), i + 1,
                               DescribeJson((*value)[i])));
      return false;
    }
  }
  out = std::move(numbers);
  return true;
}

bool DataReader::Read(const json& object, std::string_view key, std::string_view entry,
                      std::vector<engine::Vector2>& out) {
  const json* value = Array(object, key, entry);
  if (!value) return false;
  std::vector<engine::Vector2> points(value->size());
  for (std::size_t i = 0; i < value->size(); ++i) {
    float numbers[2];
    if (!AsNumbers((*value)[i], numbers, 2)) {
      // One message serves an item that is not an array, has the wrong length or holds something
      // other than numbers: [1, 2, 3] is described as "an array of 3".
      Fault(entry, fmt::format("{} must hold [x, z] pairs; item {} is {}", Quoted(key), i + 1,
                               DescribeJson((*value)[i])));
      return false;
    }
    points[i] = {numbers[0], numbers[1]};
  }
  out = std::move(points);
  return true;
}

bool DataReader::ReadPositive(const json& object, std::string_view key, std::string_view entry,
                              float& out) {
  // Read stores any valid number, including zero and negatives, so it fills a local first; reading
  // straight into `out` would overwrite the target before the range check refused the value.
  float value = 0.0f;
  if (!Read(object, key, entry, value)) return false;
  // The check sees the value after rounding to float, so a positive 1e-50 has become 0 and is
  // refused.
  if (value <= 0.0f) {
    Fault(entry, fmt::format("{} must be above zero, not {}", Quoted(key), value));
    return false;
  }
  out = value;
  return true;
}

bool DataReader::ReadPositive(const json& object, std::string_view key, std::string_view entry,
                              int& out) {
  int value = 0;
  if (!Read(object, key, entry, value)) return false;
  if (value <= 0) {
    Fault(entry, fmt::format("{} must be above zero, not {}", Quoted(key), value));
    return false;
  }
  out = value;
  return true;
}

bool DataReader::ReadPositive(const json& object, std::string_view key, std::string_view entry,
                              engine::Vector2& out) {
  engine::Vector2 value{0.0f};
  if (!Read(object, key, entry, value)) return false;
  // One bad component refuses the whole vector: (3, 0) leaves `out` as it was, and the message
  // does not say which axis failed.
  if (value.x <= 0.0f || value.y <= 0.0f) {
    Fault(entry, fmt::format("{} must be above zero on both axes", Quoted(key)));
    return false;
  }
  out = value;
  return true;
}

bool DataReader::ReadPositive(const json& object, std::string_view key, std::string_view entry,
                              engine::Vector3& out) {
  engine::Vector3 value{0.0f};
  if (!Read(object, key, entry, value)) return false;
  if (value.x <= 0.0f || value.y <= 0.0f || value.z <= 0.0f) {
    Fault(entry, fmt::format("{} must be above zero on every axis", Quoted(key)));
    return false;
  }
  out = value;
  return true;
}

}  // namespace busdrive::scenes
