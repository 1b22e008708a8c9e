#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/prefs/preference_store.hpp"

namespace engine {
namespace {

/// The variable's value, or nullopt when it is unset or empty.
std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

/// $HOME, else the home folder in the user database.
std::optional<std::filesystem::path> HomeFolder() {
  if (auto home = Environment("HOME")) return std::filesystem::path(*home);
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && *found->pw_dir != '\0') {
    return std::filesystem::path(found->pw_dir);
  }
  return std::nullopt;
}

}  // namespace

std::filesystem::path ResolveSaveFolder(const std::optional<std::string>& option) {
  if (option && !option->empty()) return *option;
  if (auto folder = Environment("BUSDRIVE_SAVE_DIR")) return *folder;
  if (auto dataHome = Environment("XDG_DATA_HOME");
      dataHome && std::filesystem::path(*dataHome).is_absolute()) {
    return std::filesystem::path(*dataHome) / "busdrive";
  }
  if (auto home = HomeFolder()) return *home / ".local" / "share" / "busdrive";
  return std::filesystem::path("busdrive");  // no home at all: the working folder
}

std::filesystem::path DefaultSaveFolder() { return ResolveSaveFolder(std::nullopt); }

}  // namespace engine
