/*
 * Parses number options and checks option values as the command line is read. The two number
 * checks run the parsers here and keep only whether they succeeded. A CLI11 check answers with an
 * empty string for a good value and with the error message for a bad one.
 */
#include "app/argument_checks.hpp"

#include <fmt/format.h>

#include <charconv>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

namespace busdrive {
namespace {

// The whole text as one number of type T, digits only.
template <class T>
std::optional<T> WholeNumber(std::string_view text) {
  // The first character must be a digit because from_chars itself takes a minus sign; front() also
  // needs a text that is not empty.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12x" parses as 12 but ends at the x, so it is refused, as is a number too large for T.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int> ParseCount(std::string_view text) {
  const auto value = WholeNumber<int>(text);
  if (!value || *value < 1) return std::nullopt;
  return value;
}

std::optional<std::uint64_t> ParseSeed(std::string_view text) {
  return WholeNumber<std::uint64_t>(text);
}

CLI::Validator CountCheck() {
  return CLI::Validator(
      [](const std::string& text) {
        return ParseCount(text) ? std::string()
                                : fmt::format("must be a whole number from 1 to {}, not \"{}\"",
                                              std::numeric_limits<int>::max(), text);
      },
      "");
}

CLI::Validator SeedCheck() {
  return CLI::Validator(
      [](const std::string& text) {
        return ParseSeed(text) ? std::string()
                               : fmt::format("must be a whole number from 0 to {}, not \"{}\"",
                                             std::numeric_limits<std::uint64_t>::max(), text);
      },
      "");
}

CLI::Validator WritableFolderCheck() {
  return CLI::Validator(
      [](const std::string& text) {
        const std::filesystem::path folder = std::filesystem::path(text).parent_path();
        std::error_code error;
        // "run.rec" has no parent and passes; "out/run.rec" needs the folder out. With the error
        // code, a failed lookup counts as no folder instead of throwing.
        if (folder.empty() || std::filesystem::is_directory(folder, error)) return std::string();
        return fmt::format("the folder \"{}\" does not exist", folder.string());
      },
      "");
}

}  // namespace busdrive
