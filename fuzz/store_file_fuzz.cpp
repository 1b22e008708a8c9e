// A preference store file (prefs.sqlite): opened as the game opens its save,
// read, changed and saved. A damaged file is moved aside by the store itself.
// Files live in a folder under $TMPDIR, which scripts/fuzz makes in memory
// (each save syncs the file) and removes afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/debug_log.hpp"
#include "platform/prefs/preference_store.hpp"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "busdrive-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

void Empty(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::filesystem::remove_all(entry.path());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = Folder() / engine::kPrefsFileName;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    engine::PreferenceStore store(file);
    std::size_t length = 0;
    for (const auto& [key, value] : store.Entries()) {
      length += key.size();
      if (const auto* text = std::get_if<std::string>(&value)) length += text->size();
    }
    store.SetInt("FuzzEntries", static_cast<int>(length % 1000));
    (void)store.Save();
  }
  Empty(Folder());
  return 0;
}
