#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace save_tests {

/// One row exactly as it goes into the file; `value` is SQL (a literal).
struct RawRow {
  std::string key;
  std::string type;
  std::string valueSql;
};

/// Writes a store file with the game's table and `rows`, bypassing every check,
/// to make the damaged saves a player's device may hold.
void WriteRawSave(const std::filesystem::path& file, const std::vector<RawRow>& rows,
                  const char* journalMode = "DELETE");

/// Every text and blob cell of every table of an SQLite file, read with the C API.
std::vector<std::string> AllTextCells(const std::filesystem::path& file);

}  // namespace save_tests
