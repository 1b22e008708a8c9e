#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/color.hpp"

namespace busdrive::scenes {

/// Reads typed fields of a scene data file, collecting one message per fault
/// in the form "<file>: <entry>: <fault>" (the entry is what a designer calls
/// it: "level 3", "stop group \"Market\""). A field that is missing or of the
/// wrong type leaves the target as it was and returns false, so a reader can
/// go on and report every fault of the file in one pass.
class DataReader {
 public:
  explicit DataReader(std::string file) : file_(std::move(file)) {}

  /// Every fault so far, in the order found.
  [[nodiscard]] const std::vector<std::string>& errors() const { return errors_; }

  /// Records a fault of `entry`.
  void Fault(std::string_view entry, std::string_view fault);

  /// The member `key` of `object`; a fault (and nullptr) when `object` is not
  /// an object or lacks the member.
  const nlohmann::json* Member(const nlohmann::json& object, std::string_view key,
                               std::string_view entry);
  /// The member `key`, which must be an object.
  const nlohmann::json* Object(const nlohmann::json& object, std::string_view key,
                               std::string_view entry);
  /// The member `key`, which must be an array (possibly empty).
  const nlohmann::json* Array(const nlohmann::json& object, std::string_view key,
                              std::string_view entry);

  bool Read(const nlohmann::json& object, std::string_view key, std::string_view entry, float& out);
  /// Accepts only whole numbers that fit an int.
  bool Read(const nlohmann::json& object, std::string_view key, std::string_view entry, int& out);
  /// Accepts only a string that is not empty.
  bool Read(const nlohmann::json& object, std::string_view key, std::string_view entry,
            std::string& out);
  /// An array of two numbers.
  bool Read(const nlohmann::json& object, std::string_view key, std::string_view entry,
            engine::Vector2& out);
  /// An array of three numbers.
  bool Read(const nlohmann::json& object, std::string_view key, std::string_view entry,
            engine::Vector3& out);
  /// An array of three or four numbers (red, green, blue and opacity, each 0..1).
  bool Read(const nlohmann::json& object, std::string_view key, std::string_view entry,
            engine::Color& out);
  /// An array of numbers.
  bool Read(const nlohmann::json& object, std::string_view key, std::string_view entry,
            std::vector<float>& out);
  /// An array of [x, z] pairs.
  bool Read(const nlohmann::json& object, std::string_view key, std::string_view entry,
            std::vector<engine::Vector2>& out);

  /// Like Read, and the value must be above zero.
  bool ReadPositive(const nlohmann::json& object, std::string_view key, std::string_view entry,
                    float& out);
  bool ReadPositive(const nlohmann::json& object, std::string_view key, std::string_view entry,
                    int& out);
  /// Like Read, and every component must be above zero.
  bool ReadPositive(const nlohmann::json& object, std::string_view key, std::string_view entry,
                    engine::Vector2& out);
  bool ReadPositive(const nlohmann::json& object, std::string_view key, std::string_view entry,
                    engine::Vector3& out);

 private:
  void Mistyped(std::string_view entry, std::string_view key, std::string_view expected,
                const nlohmann::json& found);

  std::string file_;
  std::vector<std::string> errors_;
};

/// Parses a whole data file into `root`, which must be an object: a fault
/// ("malformed JSON: ..." or "top level: must be an object, not ...") and
/// false otherwise. Every error the JSON library raises is caught.
bool ParseDocument(std::string_view text, DataReader& reader, nlohmann::json& root);

/// How a JSON value is named in a message: "a string", "the number 2.5"...
[[nodiscard]] std::string DescribeJson(const nlohmann::json& value);

}  // namespace busdrive::scenes
