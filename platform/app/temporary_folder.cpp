#include "platform/app/temporary_folder.hpp"

#include <system_error>

#include "platform/app/files.hpp"

namespace engine {

TemporaryFolder::TemporaryFolder(std::string_view prefix)
    : path_(Directory::CreateTemporary(prefix).value_or(std::filesystem::path())) {}

TemporaryFolder::~TemporaryFolder() {
  if (path_.empty()) return;
  std::error_code ignored;  // a leftover in the temporary folder harms nothing
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace engine
