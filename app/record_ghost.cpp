/*
 * Keeps the best drive of a level as a ghost file in the save folder. OfferGhost reads the kept
 * ghost, compares it with the new drive through Better, and writes the new one only if it wins.
 * EncodeGhost and DecodeGhost must handle the same fields in the same order. The level key both
 * names the file and is stored inside it, and ReadGhost requires the two to agree.
 */
#include "app/record_ghost.hpp"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <system_error>

#include "app/record_bytes.hpp"
#include "app/record_file.hpp"

namespace busdrive {
namespace {

constexpr std::array<char, 8> kMagic = {'B', 'G', 'S', 'T', '\r', '\n', '\x1a', '\n'};
// The mark (8), version (2), flags (2) and body size (4) make 16 bytes, which must match what
// FramedFile writes before the body.
constexpr std::size_t kHeaderBytes = kMagic.size() + 2 + 2 + 4;
constexpr std::size_t kChecksumBytes = 4;
constexpr std::size_t kMaxKey = 128;
// Seven floats of four bytes, 28 in all, as EncodeGhost writes them for one pose.
constexpr std::size_t kPoseBytes = 7 * 4;
constexpr std::uint8_t kMaxStars = 3;
// A stored rotation this far from unit length is damage, not rounding.
constexpr float kUnitTolerance = 1e-3f;
constexpr const char* kGhostFolder = "ghosts";

}  // namespace

// Stars decide first, then time left, then fewer collisions: 3 stars with 10 s left beat 2 stars
// with 50 s. A full tie is not better, so the kept ghost stays.
bool Better(const GhostDrive& drive, const GhostDrive& than) {
  if (drive.stars != than.stars) return drive.stars > than.stars;
  if (drive.secondsLeft != than.secondsLeft) return drive.secondsLeft > than.secondsLeft;
  return drive.collisions < than.collisions;
}

std::string ParkingGhostKey(int levelNumber) { return fmt::format("parking-{}", levelNumber); }

// Builds a key fit for a file name: letters and digits in lower case, with each run of other
// characters turned into one dash and none at the end. "Night  Bus #2!" gives
// "endless-night-bus-2", and a name without letters or digits gives "endless".
std::string GhostLevelKey(bool numbered, int levelNumber, const std::string& name) {
  if (numbered) return fmt::format("level-{}", levelNumber);
  std::string key = "endless-";
  for (const char c : name) {
    const bool plain = std::isalnum(static_cast<unsigned char>(c)) != 0;
    if (plain) {
      key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (key.back() != '-') {
      key += '-';
    }
  }
  while (key.back() == '-') key.pop_back();
  // DecodeGhost refuses a longer key, so a ghost saved under one could not be read back.
  return key.substr(0, kMaxKey);
}

std::filesystem::path GhostFile(const std::filesystem::path& folder, const std::string& level) {
  return folder / kGhostFolder / (level + ".ghost");
}

std::string EncodeGhost(const GhostDrive& ghost) {
  ByteWriter body;
  body.Text(ghost.level);
  body.U8(ghost.stars);
  body.F32(ghost.secondsLeft);
  body.U8(ghost.collisions);
  body.U32(static_cast<std::uint32_t>(ghost.poses.size()));
  for (const GhostPose& pose : ghost.poses) {
    for (const float value : pose.position) body.F32(value);
    for (const float value : pose.rotation) body.F32(value);
  }
  return FramedFile({kMagic.data(), kMagic.size()}, kGhostVersion, body.bytes());
}

std::variant<GhostDrive, std::string> DecodeGhost(const std::string& bytes) {
  if (bytes.size() < kMagic.size() ||
      std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
    return std::string("not a ghost (it does not begin with the ghost mark)");
  }
  ByteReader head(bytes, kMagic.size(), bytes.size());
  const auto version = static_cast<std::uint16_t>(head.Little(2, "the header"));
  const auto flags = static_cast<std::uint16_t>(head.Little(2, "the header"));
  const std::uint32_t size = head.U32("the header");
  if (!head.ok()) return "damaged: " + head.fault();
  // Tested before the body is read, because the body's fields depend on the version.
  if (version < 1 || version > kGhostVersion) {
    return fmt::format("a ghost of version {}; this build reads versions 1 to {}", version,
                       kGhostVersion);
  }
  // The sum is made in 64 bits so that a huge size cannot wrap round. The match must be exact: a
  // body of 50 bytes needs a file of 16 + 50 + 4 = 70. It also keeps the checksum's range below
  // within the file.
  if (flags != 0 || std::uint64_t{size} + kHeaderBytes + kChecksumBytes != bytes.size()) {
    return std::string("damaged: the header does not fit the file");
  }
  ByteReader tail(bytes, kHeaderBytes + size, bytes.size());
  if (tail.U32("the checksum") != Crc32(bytes.data() + kHeaderBytes, size)) {
    return std::string("damaged: the checksum does not match its contents");
  }
  // Ends where the body ends, so the checksum can't be taken for pose data.
  ByteReader in(bytes, kHeaderBytes, kHeaderBytes + size);
  GhostDrive ghost;
  ghost.level = in.Text("the level", kMaxKey);
  if (in.ok() && ghost.level.empty()) in.Fail("the level is empty");
  ghost.stars = in.U8("the stars");
  if (in.ok() && ghost.stars > kMaxStars) in.Fail(fmt::format("{} stars", ghost.stars));
  ghost.secondsLeft = in.F32In("the time left", 0.0f, 1e6f);
  // Version 1 has no such byte; its ghosts keep the default collision count.
  if (version >= 2) ghost.collisions = in.U8("the collisions");
  const std::uint32_t count = in.Count("the pose count", kPoseBytes);
  for (std::uint32_t i = 0; i < count && in.ok(); ++i) {
    GhostPose pose;
    const std::string name = fmt::format("pose {}", i + 1);
    for (float& value : pose.position) value = in.F32(name + "'s position");
    float length = 0.0f;
    for (float& value : pose.rotation) {
      value = in.F32(name + "'s rotation");
      length += value * value;
    }
    // The length is the root of the summed squares, so rotations from 0.999 to 1.001 long pass.
    if (in.ok() && std::abs(std::sqrt(length) - 1.0f) > kUnitTolerance) {
      in.Fail(name + "'s rotation is not a unit quaternion");
    }
    ghost.poses.push_back(pose);
  }
  // Bytes left over mean that the pose count and the body disagree.
  if (in.ok() && in.left() != 0) in.Fail(fmt::format("{} bytes follow the poses", in.left()));
  if (!in.ok()) return "damaged: " + in.fault();
  return ghost;
}

std::variant<GhostDrive, std::string> ReadGhost(const std::filesystem::path& folder,
                                                const std::string& level) {
  const std::filesystem::path file = GhostFile(folder, level);
  const auto named = [&file](const std::string& fault) { return file.string() + ": " + fault; };
  auto bytes = ReadRecordFile(file, kMaxGhostBytes, "a ghost");
  // This fault already names the file; those of DecodeGhost do not, hence `named` below.
  if (bytes.index() == 1) return std::get<1>(bytes);
  auto decoded = DecodeGhost(std::get<0>(bytes));
  if (auto* fault = std::get_if<std::string>(&decoded)) return named(*fault);
  // Refuses a ghost file copied or renamed to another level's name.
  if (std::get<GhostDrive>(decoded).level != level) return named("the ghost of another level");
  return decoded;
}

bool OfferGhost(const std::filesystem::path& folder, const GhostDrive& ghost, std::string& fault) {
  const auto kept = ReadGhost(folder, ghost.level);
  // A ghost that is missing, damaged or of another level counts as none, so the new drive replaces
  // it. Returning false here leaves `fault` untouched, which tells "not better" from a failed
  // write.
  if (const auto* old = std::get_if<GhostDrive>(&kept); old && !Better(ghost, *old)) return false;
  const std::filesystem::path file = GhostFile(folder, ghost.level);
  std::error_code error;
  // The error is not tested here: without the folder, the write below fails and gives the reason.
  std::filesystem::create_directories(file.parent_path(), error);
  const std::string bytes = EncodeGhost(ghost);
  if (auto failed = ReplaceRecordFile(file, bytes, "the ghost")) {
    fault = *failed;
    return false;
  }
  return true;
}

}  // namespace busdrive
