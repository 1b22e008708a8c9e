/*
 * Finds the picture files in a folder and turns them into textures. A caller takes paths from
 * Listing, passes one to Request, waits for that request to finish and gives it to Decode. The
 * checks on single files use error codes, so an entry that cannot be examined is left out and the
 * rest are still listed.
 */
#include "ui/picture_folder.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "platform/app/application.hpp"
#include "platform/app/file_request.hpp"
#include "platform/app/files.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/render/texture2d.hpp"

namespace Korvane::UI {
namespace {

namespace fs = std::filesystem;

/// Whether `entry` is a regular file that stays inside `folder` (a link is
/// followed only when its target lies directly in the folder).
bool CountsAsFile(const fs::directory_entry& entry, const fs::path& folder) {
  std::error_code error;
  if (!entry.is_symlink(error)) return entry.is_regular_file(error);
  // Resolves the whole chain of links and fails for a link whose target is missing. The folder is
  // resolved too, so the comparison holds even when the folder is itself reached through a link. A
  // target in a subfolder has a different parent and is refused.
  const fs::path target = fs::canonical(entry.path(), error);
  if (error) return false;
  const fs::path home = fs::canonical(folder, error);
  if (error || target.parent_path() != home) {
    engine::Debug::Log(
        fmt::format("Picture folder: {} leads out of the folder; skipped", entry.path().string()));
    return false;
  }
  return fs::is_regular_file(target, error);
}

}  // namespace

fs::path PictureFolder::Default(std::string_view name) {
  return engine::Application::persistentDataPath() / "pictures" / std::string(name);
}

void PictureFolder::Ensure(const fs::path& folder) {
  if (!engine::Directory::Exists(folder)) engine::Directory::CreateDirectory(folder);
}

std::vector<std::string> PictureFolder::Listing(const fs::path& folder) {
  std::vector<std::string> files;
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  // A folder that is missing or cannot be opened gives an empty list.
  if (error) return files;
  for (const fs::directory_entry& entry : entries) {
    if (!CountsAsFile(entry, folder)) continue;
    // The size is that of a link's target, not of the link. A file of exactly kMaxBytes still
    // passes.
    const std::uintmax_t size = fs::file_size(entry.path(), error);
    if (error) continue;
    if (size > kMaxBytes) {
      engine::Debug::Log(fmt::format("Picture folder: {} is larger than {} bytes; skipped",
                                     entry.path().string(), kMaxBytes));
      continue;
    }
    files.push_back(entry.path().string());
  }
  // Directory iteration has no set order, and PlateLoader picks by index, so the order must be
  // repeatable. Names compare character by character: "10.png" comes before "2.png".
  std::sort(files.begin(), files.end());
  return files;
}

std::shared_ptr<engine::FileRequest> PictureFolder::Request(const std::string& file) {
  return engine::FileRequest::Get("file://" + file);
}

std::shared_ptr<engine::Texture2D> PictureFolder::Decode(const engine::FileRequest& request) {
  if (request.error()) return nullptr;
  const std::string file = request.url().substr(std::string_view("file://").size());
  auto texture = std::make_shared<engine::Texture2D>();
  texture->SetName(fs::path(file).filename().string());
  if (!texture->LoadImage(request.bytes(), kMaxSide)) {
    engine::Debug::Log(fmt::format("Picture folder: {} is not a usable picture; skipped", file));
    return nullptr;
  }
  return texture;
}

}  // namespace Korvane::UI
