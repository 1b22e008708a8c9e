/*
 * Turns a drive record into bytes and back, and writes or reads it as a file. The body is a fixed
 * sequence of sections (head, saved entries, frame lengths, driving steps, events, checkpoints,
 * result), framed by a header and a checksum. Frame lengths are stored as runs and steps as
 * changes from the step before. Reading follows the writing order exactly, and later sections are
 * checked against earlier ones: steps and events against the frames, checkpoints against the
 * steps. Writing decodes its own bytes first, so the reader's limits also decide what may be
 * saved.
 */
#include "app/drive_record.hpp"

#include <fmt/format.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "app/record_bytes.hpp"
#include "app/record_file.hpp"
#include "platform/input/key_code.hpp"

namespace busdrive {
namespace {

// The first eight bytes: a name, then a line end and an end-of-file mark, so a
// file mangled by a text-mode copy is told from a damaged one.
constexpr std::array<char, 8> kMagic = {'B', 'D', 'R', 'V', '\r', '\n', '\x1a', '\n'};
// 16 bytes: the mark, then the version (2), a reserved field (2) and the body's size (4).
constexpr std::size_t kHeaderBytes = kMagic.size() + 2 + 2 + 4;
constexpr std::size_t kChecksumBytes = 4;
constexpr std::size_t kMaxText = 4096;
constexpr std::size_t kMaxSceneName = 64;
constexpr std::uint32_t kMaxStepsPerFrame = 8;
constexpr float kMaxFrameSeconds = 1.0f;
constexpr std::int32_t kMaxScreenSide = 16384;
constexpr std::int32_t kMouseButtons = 3;
// A result's state that is accepted beside 0 to kLastState.
constexpr std::uint8_t kNoController = 255;
constexpr std::uint8_t kLastState = 3;
constexpr std::uint8_t kMaxStars = 3;
constexpr int kFloatCount = 6;
// The mask's bits 0 to 5 belong to the six floats, which leaves bits 6 and 7 for the two switches.
// A seventh float would need a wider mask.
constexpr std::uint8_t kReverseBit = 1u << 6;
constexpr std::uint8_t kTruckHandbrakeBit = 1u << 7;

void WriteEntry(ByteWriter& out, const RecordedEntry& entry) {
  out.Text(entry.key);
  // The variant's index is the type stored in the file, and ReadEntries takes 0 as int, 1 as float
  // and 2 as string. Reordering the variant's alternatives would therefore change the format.
  out.U8(static_cast<std::uint8_t>(entry.value.index()));
  if (const int* number = std::get_if<int>(&entry.value)) out.I32(*number);
  if (const float* real = std::get_if<float>(&entry.value)) out.F32(*real);
  if (const std::string* text = std::get_if<std::string>(&entry.value)) out.Text(*text);
}

// The position here is the float's bit in the mask. ReadSamples relies on the same order for its
// ranges and for rebuilding the sample, so all three must change together.
std::array<float, kFloatCount> Floats(const DriveSample& sample) {
  return {sample.throttle,  sample.brake,         sample.steering,
          sample.handbrake, sample.truckThrottle, sample.truckSteer};
}

/// A mask of the floats that changed since `previous`, the two switches,
/// then the changed floats.
void WriteSample(ByteWriter& out, const DriveSample& sample, const DriveSample& previous) {
  const auto now = Floats(sample);
  const auto before = Floats(previous);
  std::uint8_t mask = 0;
  for (int i = 0; i < kFloatCount; ++i) {
    // Compares bits, not numbers: 0.0 and -0.0 are equal as numbers but count as a change here, so
    // the replayed value is exactly the recorded one.
    if (std::bit_cast<std::uint32_t>(now[i]) != std::bit_cast<std::uint32_t>(before[i])) {
      mask |= static_cast<std::uint8_t>(1u << i);
    }
  }
  // The switches are stored as they stand in each step, not as changes. If just the brake (bit 1)
  // changed while reverse is on, the mask is 2 + 64 = 66 and one float follows.
  if (sample.reverse) mask |= kReverseBit;
  if (sample.truckHandbrake) mask |= kTruckHandbrakeBit;
  out.U8(mask);
  for (int i = 0; i < kFloatCount; ++i) {
    if (mask & (1u << i)) out.F32(now[i]);
  }
}

// HasText, HasCode and HasPoint decide which fields an event has in the file. WriteEvent and
// ReadEventFields both ask them, so a changed answer for a kind makes older records of that kind
// unreadable.
bool HasText(DriveEventKind kind) {
  return kind == DriveEventKind::Click || kind == DriveEventKind::Text;
}
bool HasCode(DriveEventKind kind) {
  switch (kind) {
    case DriveEventKind::KeyDown:
    case DriveEventKind::KeyUp:
    case DriveEventKind::ButtonDown:
    case DriveEventKind::ButtonUp:
    case DriveEventKind::TouchBegin:
    case DriveEventKind::TouchMove:
    case DriveEventKind::TouchEnd:
    case DriveEventKind::TouchCancel:
      return true;
    default:
      return false;
  }
}
// Resize carries the new width and height in x and y.
bool HasPoint(DriveEventKind kind) {
  return kind == DriveEventKind::MouseMove || kind == DriveEventKind::Scroll ||
         kind == DriveEventKind::TouchBegin || kind == DriveEventKind::TouchMove ||
         kind == DriveEventKind::Resize;
}

void WriteEvent(ByteWriter& out, const DriveEvent& event) {
  out.U32(event.frame);
  out.U8(static_cast<std::uint8_t>(event.kind));
  if (HasCode(event.kind)) out.I32(event.code);
  if (HasPoint(event.kind)) {
    out.F32(event.x);
    out.F32(event.y);
  }
  if (HasText(event.kind)) out.Text(event.text);
}

// Reads the fields in the order EncodeDriveRecord writes them. The range checks ask in.ok() first,
// so a value from a failed read is not judged and the first fault is the one told.
void ReadHead(ByteReader& in, DriveRecord& record) {
  const std::uint8_t source = in.U8("the source");
  if (in.ok() && source > static_cast<std::uint8_t>(DriveSource::Play)) {
    in.Fail(fmt::format("the source is {}, neither 0 (demo) nor 1 (play)", source));
  }
  record.source = static_cast<DriveSource>(source);
  record.scene = in.Text("the scene name", kMaxSceneName);
  if (in.ok() && record.scene.empty()) in.Fail("the scene name is empty");
  record.level = in.I32("the level");
  if (in.ok() && record.level < 0) in.Fail(fmt::format("the level is {}", record.level));
  record.levels = in.I32("the level count");
  if (in.ok() && record.levels < 1) {
    in.Fail(fmt::format("the level count is {}, not at least 1", record.levels));
  }
  record.vehicle = in.I32("the vehicle");
  record.seed = in.U64("the seed");
  record.screenWidth = in.I32("the screen width");
  record.screenHeight = in.I32("the screen height");
  // A side of 0 is accepted here, while a resize event needs at least 1.
  for (const std::int32_t side : {record.screenWidth, record.screenHeight}) {
    if (in.ok() && (side < 0 || side > kMaxScreenSide)) {
      in.Fail(fmt::format("the screen size {}x{} is outside 0 to {} pixels", record.screenWidth,
                          record.screenHeight, kMaxScreenSide));
    }
  }
}

void ReadEntries(ByteReader& in, DriveRecord& record) {
  // The last argument is a lower bound on an entry's bytes: the key's two-byte length, the type
  // byte, and the two-byte length of a string, the shortest kind of value.
  const std::uint32_t count = in.Count("the entry count", 2 + 1 + 2);
  for (std::uint32_t i = 0; i < count && in.ok(); ++i) {
    const std::string name = fmt::format("saved entry {}", i + 1);
    RecordedEntry entry;
    entry.key = in.Text(name + "'s key", kMaxText);
    if (in.ok() && entry.key.empty()) in.Fail(name + " has an empty key");
    const std::uint8_t type = in.U8("a saved entry's type");
    if (type == 0) entry.value = in.I32("a saved entry's value");
    if (type == 1) entry.value = in.F32(name + "'s value");
    if (type == 2) entry.value = in.Text(name + "'s value", kMaxText);
    if (in.ok() && type > 2) {
      in.Fail(fmt::format("{} has type {}, not 0 (int), 1 (float) or 2 (string)", name, type));
    }
    if (in.ok()) record.entries.push_back(std::move(entry));
  }
}

void ReadFrames(ByteReader& in, DriveRecord& record) {
  // A run takes 8 bytes: a four-byte count and a four-byte frame length.
  const std::uint32_t runs = in.Count("the frame run count", 8);
  std::uint64_t total = 0;
  for (std::uint32_t i = 0; i < runs && in.ok(); ++i) {
    const std::uint32_t count = in.U32("a frame run's length");
    const float seconds =
        in.F32In(fmt::format("frame run {}'s frame length", i + 1), 0.0f, kMaxFrameSeconds);
    // The sum is 64 bits wide, so adding 32-bit counts cannot wrap past the limit. It is checked
    // before the insert below, because a run of a few bytes could otherwise ask for billions of
    // frames.
    total += count;
    if (in.ok() && (count == 0 || total > kMaxDriveFrames)) {
      in.Fail(fmt::format("frame run {} holds {} frames; a record holds 1 to {} in all", i + 1,
                          count, kMaxDriveFrames));
    }
    if (in.ok()) record.frameSeconds.insert(record.frameSeconds.end(), count, seconds);
  }
}

void ReadSamples(ByteReader& in, DriveRecord& record) {
  const std::uint32_t count = in.Count("the step count", 1);
  // Needs the frames read before it: 100 frames allow at most 800 steps. Zero steps are accepted.
  if (in.ok() && count > record.frameSeconds.size() * kMaxStepsPerFrame) {
    in.Fail(fmt::format("the step count {} is more than {} frames can take", count,
                        record.frameSeconds.size()));
  }
  // Starts from a default sample, as EncodeDriveRecord does. The first step's unchanged floats are
  // not in the file, so both sides must begin with the same values.
  DriveSample previous;
  for (std::uint32_t i = 0; i < count && in.ok(); ++i) {
    const std::uint8_t mask = in.U8("a step's mask");
    auto values = Floats(previous);
    // Lowest and highest value for each float in the order of Floats: throttle, brake, steering,
    // handbrake, then the truck's throttle and steering.
    const std::array<std::pair<float, float>, kFloatCount> ranges = {
        {{0.0f, 1.0f}, {0.0f, 1.0f}, {-1.0f, 1.0f}, {0.0f, 1.0f}, {-1e6f, 1e6f}, {-1e6f, 1e6f}}};
    for (int f = 0; f < kFloatCount && in.ok(); ++f) {
      if (mask & (1u << f)) {
        values[f] = in.F32In(fmt::format("step {}'s driving value {}", i, f + 1), ranges[f].first,
                             ranges[f].second);
      }
    }
    // The list follows the order of DriveSample's members, where reverse stands between the
    // handbrake and the truck's throttle. So values[4] fills the sixth member, not the fifth.
    DriveSample sample{values[0],
                       values[1],
                       values[2],
                       values[3],
                       (mask & kReverseBit) != 0,
                       values[4],
                       values[5],
                       (mask & kTruckHandbrakeBit) != 0};
    record.samples.push_back(sample);
    previous = sample;
  }
}

// Takes the code, the point and the text in the order WriteEvent puts them. The event's kind must
// be set and checked before the call, since it decides which of these are read.
void ReadEventFields(ByteReader& in, DriveEvent& event, const std::string& name) {
  if (HasCode(event.kind)) event.code = in.I32("an event's code");
  const bool key = event.kind == DriveEventKind::KeyDown || event.kind == DriveEventKind::KeyUp;
  const bool button =
      event.kind == DriveEventKind::ButtonDown || event.kind == DriveEventKind::ButtonUp;
  if (in.ok() && key && (event.code < 0 || event.code >= static_cast<int>(engine::kKeyCodeCount))) {
    in.Fail(fmt::format("{} names key {}, which does not exist", name, event.code));
  }
  if (in.ok() && button && (event.code < 0 || event.code >= kMouseButtons)) {
    in.Fail(
        fmt::format("{} names mouse button {}, not 0 to {}", name, event.code, kMouseButtons - 1));
  }
  if (HasPoint(event.kind)) {
    event.x = in.F32(name + "'s x");
    event.y = in.F32(name + "'s y");
  }
  // Kinds without a point keep the event's default x and y here; the result matters for Resize
  // alone.
  const bool whole = event.x == std::floor(event.x) && event.y == std::floor(event.y);
  const auto side = static_cast<float>(kMaxScreenSide);
  if (in.ok() && event.kind == DriveEventKind::Resize &&
      (!whole || event.x < 1.0f || event.y < 1.0f || event.x > side || event.y > side)) {
    in.Fail(fmt::format("{} resizes the screen to {}x{}, not whole pixels from 1 to {}", name,
                        event.x, event.y, kMaxScreenSide));
  }
  if (HasText(event.kind)) event.text = in.Text(name + "'s text", kMaxText);
  if (in.ok() && event.kind == DriveEventKind::Click && event.text.empty()) {
    in.Fail(name + " clicks no button (an empty path)");
  }
}

void ReadEvents(ByteReader& in, DriveRecord& record) {
  const std::uint32_t count = in.Count("the event count", 5);
  for (std::uint32_t i = 0; i < count && in.ok(); ++i) {
    const std::string name = fmt::format("event {}", i + 1);
    DriveEvent event;
    event.frame = in.U32("an event's frame");
    const std::uint8_t kind = in.U8("an event's kind");
    // Kinds start at 1, so a zero byte is refused.
    if (in.ok() && (kind < 1 || kind > kLastDriveEventKind)) {
      in.Fail(fmt::format("{} is of kind {}, not 1 to {}", name, kind, kLastDriveEventKind));
    }
    // An event belongs before a frame that exists: with 100 frames the last one it can name is 99.
    // A record without frames can hold no events.
    if (in.ok() && event.frame >= record.frameSeconds.size()) {
      in.Fail(fmt::format("{} comes before frame {}, beyond the {} frames", name, event.frame,
                          record.frameSeconds.size()));
    }
    // Several events may share a frame, and they keep their order in the file; just a step back to
    // an earlier frame is refused.
    if (in.ok() && !record.events.empty() && event.frame < record.events.back().frame) {
      in.Fail(fmt::format("{} (frame {}) comes before the event ahead of it (frame {})", name,
                          event.frame, record.events.back().frame));
    }
    event.kind = static_cast<DriveEventKind>(kind);
    if (in.ok()) ReadEventFields(in, event, name);
    if (in.ok()) record.events.push_back(std::move(event));
  }
}

void ReadCheckpoints(ByteReader& in, DriveRecord& record) {
  // 28 bytes: the step, then six floats for position and velocity.
  const std::uint32_t count = in.Count("the checkpoint count", 4 + 6 * 4);
  for (std::uint32_t i = 0; i < count && in.ok(); ++i) {
    const std::string name = fmt::format("checkpoint {}", i + 1);
    DriveCheckpoint checkpoint;
    checkpoint.step = in.U32("a checkpoint's step");
    if (in.ok() && checkpoint.step >= record.samples.size()) {
      in.Fail(fmt::format("{} is at step {}, beyond the {} steps", name, checkpoint.step,
                          record.samples.size()));
    }
    // Steps must rise strictly, unlike the events' frames, so a step has at most one checkpoint.
    if (in.ok() && !record.checkpoints.empty() &&
        checkpoint.step <= record.checkpoints.back().step) {
      in.Fail(fmt::format("{} (step {}) is not after the one ahead of it (step {})", name,
                          checkpoint.step, record.checkpoints.back().step));
    }
    for (float& value : checkpoint.position) value = in.F32(name + "'s position");
    for (float& value : checkpoint.velocity) value = in.F32(name + "'s velocity");
    if (in.ok()) record.checkpoints.push_back(checkpoint);
  }
}

void ReadResult(ByteReader& in, DriveResult& result, std::uint16_t version) {
  result.state = in.U8("the result's state");
  if (in.ok() && result.state > kLastState && result.state != kNoController) {
    in.Fail(fmt::format("the result's state is {}, not 0 to {} or {}", result.state, kLastState,
                        kNoController));
  }
  result.stars = in.U8("the result's stars");
  if (in.ok() && result.stars > kMaxStars) {
    in.Fail(fmt::format("the result has {} stars, more than {}", result.stars, kMaxStars));
  }
  result.minutes = in.F32("the result's minutes");
  result.seconds = in.F32("the result's seconds");
  result.coins = in.I32("the result's coins");
  result.damage = in.F32("the result's damage");
  // Version 1 ends at the damage, so its collisions keep their default. Another field added at the
  // end needs a new version and its own early return like this one.
  if (version < 2) return;
  result.collisions = in.I32("the result's collisions");
  if (in.ok() && result.collisions < 0) {
    in.Fail(fmt::format("the result has {} collisions", result.collisions));
  }
}

/// The first text longer than its two-byte length can say (the reader would
/// take the rest for the next fields), named and bounded as the reader does.
std::optional<std::string> TextBeyondItsLength(const DriveRecord& record) {
  std::optional<std::string> fault;
  // Takes the name as a function, so the text is put together just for the fault that is told, not
  // for each string checked.
  const auto check = [&fault](const std::string& text, std::size_t longest, const auto& what) {
    // Lets lengths between the reader's limit and 65535 through: a key of 5000 bytes passes here,
    // and DecodeDriveRecord refuses it when WriteDriveRecord reads the bytes back.
    if (!fault && text.size() > std::numeric_limits<std::uint16_t>::max()) {
      fault = fmt::format("{} is {} bytes long, more than {}", what(), text.size(), longest);
    }
  };
  check(record.scene, kMaxSceneName, [] { return std::string("the scene name"); });
  for (std::size_t i = 0; i < record.entries.size(); ++i) {
    const RecordedEntry& entry = record.entries[i];
    const auto name = [i](const char* part) {
      return fmt::format("saved entry {}'s {}", i + 1, part);
    };
    check(entry.key, kMaxText, [&] { return name("key"); });
    if (const auto* text = std::get_if<std::string>(&entry.value)) {
      check(*text, kMaxText, [&] { return name("value"); });
    }
  }
  for (std::size_t i = 0; i < record.events.size(); ++i) {
    check(record.events[i].text, kMaxText, [i] { return fmt::format("event {}'s text", i + 1); });
  }
  return fault;
}

}  // namespace

// The order of writes is the format, and the Read functions above must match it. Nothing is
// checked here; WriteDriveRecord does that before a file is written.
std::string EncodeDriveRecord(const DriveRecord& record) {
  ByteWriter body;
  body.U8(static_cast<std::uint8_t>(record.source));
  body.Text(record.scene);
  body.I32(record.level);
  body.I32(record.levels);
  body.I32(record.vehicle);
  body.U64(record.seed);
  body.I32(record.screenWidth);
  body.I32(record.screenHeight);
  body.U32(static_cast<std::uint32_t>(record.entries.size()));
  for (const RecordedEntry& entry : record.entries) WriteEntry(body, entry);
  // Runs of frames of one length: the demo's frames are all 0.02 s.
  std::vector<std::pair<std::uint32_t, float>> runs;
  // Compares with the last run alone: 0.02, 0.02, 0.03, 0.02 become the runs (2, 0.02), (1, 0.03),
  // (1, 0.02). The order of frames is kept, and equality of bits keeps their lengths exact.
  for (const float seconds : record.frameSeconds) {
    if (!runs.empty() &&
        std::bit_cast<std::uint32_t>(runs.back().second) == std::bit_cast<std::uint32_t>(seconds)) {
      ++runs.back().first;
    } else {
      runs.emplace_back(1, seconds);
    }
  }
  body.U32(static_cast<std::uint32_t>(runs.size()));
  for (const auto& [count, seconds] : runs) {
    body.U32(count);
    body.F32(seconds);
  }
  body.U32(static_cast<std::uint32_t>(record.samples.size()));
  DriveSample previous;
  for (const DriveSample& sample : record.samples) {
    WriteSample(body, sample, previous);
    previous = sample;
  }
  body.U32(static_cast<std::uint32_t>(record.events.size()));
  for (const DriveEvent& event : record.events) WriteEvent(body, event);
  body.U32(static_cast<std::uint32_t>(record.checkpoints.size()));
  for (const DriveCheckpoint& checkpoint : record.checkpoints) {
    body.U32(checkpoint.step);
    for (const float value : checkpoint.position) body.F32(value);
    for (const float value : checkpoint.velocity) body.F32(value);
  }
  const DriveResult& result = record.result;
  body.U8(result.state);
  body.U8(result.stars);
  body.F32(result.minutes);
  body.F32(result.seconds);
  body.I32(result.coins);
  body.F32(result.damage);
  // Present since version 2, and written for every record, as the frame below carries the current
  // version.
  body.I32(result.collisions);

  return FramedFile({kMagic.data(), kMagic.size()}, kDriveRecordVersion, body.bytes());
}

// Checks from the outside in: the mark, the version, the reserved field, the size, the checksum,
// then the body. The version comes before size and checksum, so a record of another version is
// reported as such and not as damaged.
std::variant<DriveRecord, std::string> DecodeDriveRecord(const std::string& bytes) {
  if (bytes.size() < kMagic.size() ||
      std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
    return std::string("not a drive record (it does not begin with the drive record mark)");
  }
  ByteReader head(bytes, kMagic.size(), bytes.size());
  const auto version = static_cast<std::uint16_t>(head.Little(2, "the header"));
  const auto flags = static_cast<std::uint16_t>(head.Little(2, "the header"));
  const std::uint32_t size = head.U32("the header");
  // A file that has the mark but ends inside the 16-byte header stops here, before its version or
  // size is used.
  if (!head.ok()) return "damaged: " + head.fault();
  if (version < kOldestDriveRecordVersion || version > kDriveRecordVersion) {
    return fmt::format("a drive record of version {}; this build reads versions {} to {}", version,
                       kOldestDriveRecordVersion, kDriveRecordVersion);
  }
  if (flags != 0) return fmt::format("damaged: the header's reserved field is {}, not 0", flags);
  // Added up in 64 bits, so a size near the 32-bit maximum cannot wrap round to match. A body of
  // 100 bytes needs a file of exactly 120. The checksum's place and the range it covers below rely
  // on this equality.
  if (std::uint64_t{size} + kHeaderBytes + kChecksumBytes != bytes.size()) {
    return fmt::format("damaged: the header says {} bytes of drive, the file holds {}", size,
                       bytes.size() < kHeaderBytes + kChecksumBytes
                           ? 0
                           : bytes.size() - kHeaderBytes - kChecksumBytes);
  }
  ByteReader tail(bytes, kHeaderBytes + size, bytes.size());
  // The checksum covers the body and not the header.
  if (tail.U32("the checksum") != Crc32(bytes.data() + kHeaderBytes, size)) {
    return std::string("damaged: the checksum does not match its contents");
  }
  DriveRecord record;
  ByteReader in(bytes, kHeaderBytes, kHeaderBytes + size);
  ReadHead(in, record);
  // The order matters beyond the layout: ReadSamples and ReadEvents use the number of frames, and
  // ReadCheckpoints the number of steps.
  if (in.ok()) ReadEntries(in, record);
  if (in.ok()) ReadFrames(in, record);
  if (in.ok()) ReadSamples(in, record);
  if (in.ok()) ReadEvents(in, record);
  if (in.ok()) ReadCheckpoints(in, record);
  if (in.ok()) ReadResult(in, record.result, version);
  // Bytes left over mean the body does not fit its version, for instance a version 1 header over a
  // body that has collisions.
  if (in.ok() && in.left() != 0) in.Fail(fmt::format("{} bytes follow the result", in.left()));
  if (!in.ok()) return "damaged: " + in.fault();
  return record;
}

std::optional<std::string> WriteDriveRecord(const std::filesystem::path& file,
                                            const DriveRecord& record) {
  const std::string bytes = EncodeDriveRecord(record);
  // A file the replay refuses is no record: say so now rather than write it.
  std::optional<std::string> fault = TextBeyondItsLength(record);
  if (!fault && bytes.size() > kMaxDriveRecordBytes) {
    fault = fmt::format("{} bytes, more than a drive record may hold ({} bytes)", bytes.size(),
                        kMaxDriveRecordBytes);
  }
  if (!fault) {
    // Decoding applies all the reader's limits at once: a throttle of 1.5 is refused here, before
    // the file is touched. Overlong texts had to be ruled out first, as they could shift the
    // fields after them.
    auto decoded = DecodeDriveRecord(bytes);
    if (auto* unreadable = std::get_if<std::string>(&decoded)) fault = std::move(*unreadable);
  }
  if (fault) {
    return fmt::format("the drive was not recorded in {}: it would not read back ({})",
                       file.string(), *fault);
  }
  return ReplaceRecordFile(file, bytes, "the drive record");
}

std::variant<DriveRecord, std::string> ReadDriveRecord(const std::filesystem::path& file) {
  auto bytes = ReadRecordFile(file, kMaxDriveRecordBytes, "a drive record");
  // Index 1 holds the reason the file could not be read, which is passed on as it is. Faults found
  // in decoding get the file's name put in front.
  if (bytes.index() == 1) return std::get<1>(bytes);
  auto decoded = DecodeDriveRecord(std::get<0>(bytes));
  if (auto* fault = std::get_if<std::string>(&decoded)) return file.string() + ": " + *fault;
  return decoded;
}

}  // namespace busdrive
