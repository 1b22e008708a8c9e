#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace busdrive {

/// A whole number of at least 1 that fits an int, or none.
[[nodiscard]] std::optional<int> ParseCount(std::string_view text);
/// A whole number from 0 to 2^64 - 1, or none (a sign, a fraction or more
/// digits than 64 bits hold).
[[nodiscard]] std::optional<std::uint64_t> ParseSeed(std::string_view text);

/// Checks of option values, each failing with a message that says what is
/// accepted in words, not in the range of a number type.
[[nodiscard]] CLI::Validator CountCheck();
[[nodiscard]] CLI::Validator SeedCheck();
/// The folder a file is to be written in must exist (the current one for a
/// bare name).
[[nodiscard]] CLI::Validator WritableFolderCheck();

}  // namespace busdrive
