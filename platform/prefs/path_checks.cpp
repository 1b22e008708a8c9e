/*
 * Walks from a folder up through its parents to the first path that exists, and reports it if it
 * is not a folder.
 */
#include "platform/prefs/path_checks.hpp"

#include <system_error>

namespace engine::detail {

std::optional<std::filesystem::path> FileInTheWay(const std::filesystem::path& folder) {
  for (std::filesystem::path at = folder; !at.empty(); at = at.parent_path()) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(at, error);
    if (status.type() != std::filesystem::file_type::not_found) {
      if (std::filesystem::is_directory(status) || error) return std::nullopt;
      return at;
    }
    // A root is its own parent; without this the loop would never end.
    if (at == at.parent_path()) break;
  }
  return std::nullopt;
}

}  // namespace engine::detail
