#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class FileRequest;
class Texture2D;
}  // namespace engine

namespace Korvane::UI {

/// The player's own picture folders (avatar, plates). Only regular files
/// directly inside a folder count, in name order; a link counts only when it
/// leads to a regular file inside the same folder. Files over kMaxBytes are
/// left out of the listing, pictures over kMaxSide pixels a side are refused,
/// each with a log line naming the file.
class PictureFolder {
 public:
  static constexpr std::uintmax_t kMaxBytes = 16u * 1024u * 1024u;
  static constexpr int kMaxSide = 4096;

  /// `pictures/<name>` under the save folder: the default of a folder setting.
  [[nodiscard]] static std::filesystem::path Default(std::string_view name);
  /// Creates the folder when it is missing (logged when it cannot).
  static void Ensure(const std::filesystem::path& folder);
  /// Full paths of the files that count, sorted by name.
  [[nodiscard]] static std::vector<std::string> Listing(const std::filesystem::path& folder);
  /// The engine loader's request for `file`: "file://" and the path.
  [[nodiscard]] static std::shared_ptr<engine::FileRequest> Request(const std::string& file);
  /// The picture a finished request read, or nullptr (logged) when it is
  /// not a usable picture.
  [[nodiscard]] static std::shared_ptr<engine::Texture2D> Decode(
      const engine::FileRequest& request);
};

}  // namespace Korvane::UI
