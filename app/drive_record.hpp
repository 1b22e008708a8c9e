#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace busdrive {

/// Who drove a recorded drive: the demo's autopilot, or a player in the window.
enum class DriveSource : std::uint8_t { Demo = 0, Play = 1 };

/// One saved entry as the store held it when the drive started (enciphered
/// entries as cipher text, so the replay needs no key of its own).
struct RecordedEntry {
  std::string key;
  std::variant<int, float, std::string> value;
  friend bool operator==(const RecordedEntry&, const RecordedEntry&) = default;
};

/// The driving values that reach the vehicles in one fixed step: the car
/// controller's pedals, steering and gear direction, and the truck
/// controller's `Move` values.
struct DriveSample {
  float throttle = 0.0f;
  float brake = 0.0f;
  float steering = 0.0f;
  float handbrake = 0.0f;
  bool reverse = false;
  float truckThrottle = 0.0f;
  float truckSteer = 0.0f;
  bool truckHandbrake = false;
  friend bool operator==(const DriveSample&, const DriveSample&) = default;
};

/// What reaches the game between two frames besides the driving values.
enum class DriveEventKind : std::uint8_t {
  Click = 1,      ///< a button's click, by the button's path from its root object (`text`)
  NextLevel = 2,  ///< the game's next-level operation
  KeyDown = 3,    ///< `code` is the key
  KeyUp = 4,
  ButtonDown = 5,  ///< `code` is the mouse button
  ButtonUp = 6,
  MouseMove = 7,   ///< to `x`, `y`
  Scroll = 8,      ///< by `x`, `y` notches
  TouchBegin = 9,  ///< finger `code` at `x`, `y`
  TouchMove = 10,
  TouchEnd = 11,
  TouchCancel = 12,
  Text = 13,    ///< typed `text`
  Resize = 14,  ///< the screen became `x` by `y` pixels
};
inline constexpr int kLastDriveEventKind = 14;

/// One event, fed before frame `frame` (0-based: before the first frame is 0).
struct DriveEvent {
  std::uint32_t frame = 0;
  DriveEventKind kind = DriveEventKind::Click;
  std::int32_t code = 0;
  float x = 0.0f;
  float y = 0.0f;
  std::string text;
  friend bool operator==(const DriveEvent&, const DriveEvent&) = default;
};

/// The player's vehicle at the start of fixed step `step`.
struct DriveCheckpoint {
  std::uint32_t step = 0;
  float position[3] = {0.0f, 0.0f, 0.0f};
  float velocity[3] = {0.0f, 0.0f, 0.0f};
  friend bool operator==(const DriveCheckpoint&, const DriveCheckpoint&) = default;
};

/// How the drive ended, when it was recorded or replayed.
struct DriveResult {
  /// The game state at the end (0 Starting, 1 Started, 2 Failed, 3 Finished),
  /// 255 when the scene had no game controller.
  std::uint8_t state = 255;
  std::uint8_t stars = 0;
  /// The level clock left: whole minutes and seconds within the minute.
  float minutes = 0.0f;
  float seconds = 0.0f;
  std::int32_t coins = 0;
  /// The player's vehicle's damage points, taken in collisions.
  float damage = 0.0f;
  /// A parking level's collisions (0 elsewhere, and in records of version 1).
  std::int32_t collisions = 0;
  friend bool operator==(const DriveResult&, const DriveResult&) = default;
};

/// A drive as it was played: where it started and everything that reached
/// the game, frame by frame and step by step. Replaying it on the same build
/// gives the same drive.
struct DriveRecord {
  DriveSource source = DriveSource::Demo;
  std::string scene;
  /// The numbered level (1-based) it started at, 0 for endless mode; in the
  /// truck yard the parking level.
  std::int32_t level = 1;
  /// Numbered levels played in a row (the demo's --levels).
  std::int32_t levels = 1;
  /// The stored vehicle number it drove.
  std::int32_t vehicle = 0;
  std::uint64_t seed = 0;
  /// The screen's size in pixels (the UI's layout depends on it).
  std::int32_t screenWidth = 0;
  std::int32_t screenHeight = 0;
  /// The save's entries when the scene loaded; the fitted parts, paint and
  /// upgrades are among them.
  std::vector<RecordedEntry> entries;
  /// Each frame's length in seconds.
  std::vector<float> frameSeconds;
  /// One per fixed step, in order.
  std::vector<DriveSample> samples;
  /// In frame order.
  std::vector<DriveEvent> events;
  /// Every second of fixed steps, in step order.
  std::vector<DriveCheckpoint> checkpoints;
  DriveResult result;
  friend bool operator==(const DriveRecord&, const DriveRecord&) = default;
};

/// Fixed steps between checkpoints: one second of 0.02 s steps.
inline constexpr std::uint32_t kCheckpointSteps = 50;
/// A record file larger than this is refused unread.
inline constexpr std::uintmax_t kMaxDriveRecordBytes = 64u << 20;
/// Version 2 added the result's collisions; version 1 files are still read.
inline constexpr std::uint16_t kDriveRecordVersion = 2;
inline constexpr std::uint16_t kOldestDriveRecordVersion = 1;
/// Frames a record holds at most (over four hours at 60 frames a second).
inline constexpr std::uint32_t kMaxDriveFrames = 1'000'000;

/// The file's bytes (see the README's "Drive records" for the layout).
[[nodiscard]] std::string EncodeDriveRecord(const DriveRecord& record);
/// The record in `bytes`, or the first fault found.
[[nodiscard]] std::variant<DriveRecord, std::string> DecodeDriveRecord(const std::string& bytes);

/// Writes the record to `file` (through a temporary file beside it, renamed
/// into place); the fault with the file's name, or none.
[[nodiscard]] std::optional<std::string> WriteDriveRecord(const std::filesystem::path& file,
                                                          const DriveRecord& record);
/// Reads a record; a file that is missing, not a regular file, larger than
/// kMaxDriveRecordBytes, damaged or of another kind gives the fault with the
/// file's name.
[[nodiscard]] std::variant<DriveRecord, std::string> ReadDriveRecord(
    const std::filesystem::path& file);

}  // namespace busdrive
