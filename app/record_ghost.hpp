#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace busdrive {

/// The vehicle's pose at one moment of a ghost's drive.
struct GhostPose {
  float position[3] = {0.0f, 0.0f, 0.0f};
  /// A unit quaternion: x, y, z, w.
  float rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  friend bool operator==(const GhostPose&, const GhostPose&) = default;
};

/// The best drive of a level on this machine, kept to drive beside the
/// player: how well it went and the vehicle's pose every kGhostPoseSteps
/// fixed steps from the level's start.
struct GhostDrive {
  /// The level's key (see GhostLevelKey).
  std::string level;
  std::uint8_t stars = 0;
  float secondsLeft = 0.0f;
  std::vector<GhostPose> poses;
  /// A parking level's collisions (0 elsewhere, and in ghosts of version 1).
  std::uint8_t collisions = 0;
  friend bool operator==(const GhostDrive&, const GhostDrive&) = default;
};

/// Fixed steps between two poses of a ghost (0.1 s); the ghost is drawn between them.
inline constexpr std::uint32_t kGhostPoseSteps = 5;
/// A ghost file larger than this is refused unread.
inline constexpr std::uintmax_t kMaxGhostBytes = 16u << 20;
/// Version 2 added the collisions; version 1 files are still read.
inline constexpr std::uint16_t kGhostVersion = 2;

/// More stars, or as many with more time left, or as much with fewer collisions.
[[nodiscard]] bool Better(const GhostDrive& drive, const GhostDrive& than);

/// "level-3" for a numbered level, "endless-" and the level's name for an
/// endless one, in letters, digits and '-' only (it names a file).
[[nodiscard]] std::string GhostLevelKey(bool numbered, int levelNumber, const std::string& name);
/// "parking-4" for parking level 4 of the truck yard.
[[nodiscard]] std::string ParkingGhostKey(int levelNumber);
/// Where the ghost of `level` is kept in the save folder `folder`.
[[nodiscard]] std::filesystem::path GhostFile(const std::filesystem::path& folder,
                                              const std::string& level);

[[nodiscard]] std::string EncodeGhost(const GhostDrive& ghost);
[[nodiscard]] std::variant<GhostDrive, std::string> DecodeGhost(const std::string& bytes);
/// The kept ghost of `level`, or the fault with the file named (none kept:
/// "no such file").
[[nodiscard]] std::variant<GhostDrive, std::string> ReadGhost(const std::filesystem::path& folder,
                                                              const std::string& level);
/// Keeps `ghost` as its level's ghost when there is none yet, the kept one
/// cannot be read, or `ghost` is Better; written through a temporary file, so
/// a failed write leaves the kept one as it was. Whether it was kept; a
/// fault writing it is told in `fault`.
bool OfferGhost(const std::filesystem::path& folder, const GhostDrive& ghost, std::string& fault);

}  // namespace busdrive
