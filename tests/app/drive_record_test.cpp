/*
 * Checks that a drive record comes back unchanged from encoding and from a file, and that a faulty
 * one is refused with a message naming the fault. The cases are built on one small record. Bytes
 * are damaged after encoding, so the checks of mark, header and checksum have to catch them;
 * fields are spoilt before encoding, so the checksum is right and the field's own check has to.
 * Reading gives a variant of the record or the fault's text, while writing gives an optional that
 * is empty on success.
 */
#include "app/drive_record.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <variant>

#include "app/record_bytes.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using busdrive::DriveEvent;
using busdrive::DriveEventKind;
using busdrive::DriveRecord;

/// A small record with something in every section.
DriveRecord SmallRecord() {
  // The messages expected further down count on these sizes: five frames, four steps, three saved
  // entries, seven events and two checkpoints. Adding a frame, for example, would make "beyond the
  // 5 frames" wrong.
  DriveRecord record;
  record.scene = "Day_Scene";
  record.level = 2;
  record.levels = 1;
  record.vehicle = 1;
  // All 64 bits are set, so a seed cut to fewer bits on the way would not compare equal.
  record.seed = 0xFFFFFFFFFFFFFFFFull;
  record.screenWidth = 1280;
  record.screenHeight = 720;
  // A whole number, a float and a string, so that each of these kinds of value goes through the
  // encoder.
  record.entries = {{"Coins", 500}, {"Volume", 0.5f}, {"AB-CD", std::string("EF-01")}};
  // Equal lengths next to each other form one run, and the messages name the run, not the frame.
  // These are three runs: 0.02 three times, 0.016 once, 0.02 once. A fault in frameSeconds[3] is
  // therefore reported for run 2.
  record.frameSeconds = {0.02f, 0.02f, 0.02f, 0.016f, 0.02f};
  // One sample for each driving step. The first keeps its defaults, and the others vary the values
  // and flags so that mixed-up fields show.
  record.samples = {{},
                    {0.5f, 0.0f, -0.25f, 0.0f, false, 0.0f, 0.0f, false},
                    {0.5f, 0.0f, -0.25f, 0.0f, true, -1.0f, 0.3f, true},
                    {0.0f, 1.0f, 1.0f, 1.0f, true, -1.0f, 0.3f, false}};
  // Events are in order of frame, and several may share one. Frames count from 0, so 4 is the last
  // that an event can name with five frames.
  record.events = {{0, DriveEventKind::KeyDown, 22, 0.0f, 0.0f, ""},
                   {1, DriveEventKind::MouseMove, 0, 10.5f, -3.0f, ""},
                   {1, DriveEventKind::Click, 0, 0.0f, 0.0f, "Canvas/Picker/Play Button"},
                   {3, DriveEventKind::TouchBegin, 4, 1.0f, 2.0f, ""},
                   {3, DriveEventKind::Resize, 0, 1600.0f, 900.0f, ""},
                   {4, DriveEventKind::Text, 0, 0.0f, 0.0f, "ab\n"},
                   {4, DriveEventKind::NextLevel, 0, 0.0f, 0.0f, ""}};
  // Steps must rise from one checkpoint to the next and stay below the number of samples, so 0 and
  // 3 are the first and last possible here.
  record.checkpoints = {{0, {1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f}},
                        {3, {1.5f, 2.0f, 3.5f}, {-1.0f, 0.0f, 2.0f}}};
  record.result = {3, 2, 1.0f, 28.5f, 650, 12.5f, 2};
  return record;
}

TEST(DriveRecord, ReadsBackWhatItWrote) {
  // A field lost on the way is noticed only if its value here differs from its default, so a new
  // field needs such a value in SmallRecord to be covered.
  const DriveRecord record = SmallRecord();
  const auto decoded = busdrive::DecodeDriveRecord(busdrive::EncodeDriveRecord(record));
  // The text after << is evaluated only when the assertion fails. The variant then holds the
  // string, so std::get does not throw.
  ASSERT_TRUE(std::holds_alternative<DriveRecord>(decoded)) << std::get<std::string>(decoded);
  EXPECT_EQ(std::get<DriveRecord>(decoded), record);
}

// Version 1 ended the result with the damage: its records read with no collisions.
TEST(DriveRecord, ReadsAVersionOneRecordWithNoCollisions) {
  const std::string bytes = busdrive::EncodeDriveRecord(SmallRecord());
  constexpr std::size_t kHeader = 16;
  constexpr std::size_t kCollisions = 4;
  // A file is a 16-byte header, the body and a 4-byte checksum, and the body ends with the 4-byte
  // collision count. Cutting off the last two leaves a version 1 body: a file of 300 bytes would
  // give 300 - 16 - 4 - 4 = 276.
  const std::string oldBody = bytes.substr(kHeader, bytes.size() - kHeader - 4 - kCollisions);
  // FramedFile puts a header and checksum round the shortened body, so neither the size nor the
  // checksum gives the cut away. The first eight bytes passed on are the file's mark.
  const auto decoded =
      busdrive::DecodeDriveRecord(busdrive::FramedFile(bytes.substr(0, 8), 1, oldBody));
  ASSERT_TRUE(std::holds_alternative<DriveRecord>(decoded)) << std::get<std::string>(decoded);
  DriveRecord expected = SmallRecord();
  expected.result.collisions = 0;
  EXPECT_EQ(std::get<DriveRecord>(decoded), expected);
  // A version 2 record cut the same way lacks its collisions.
  const auto cut =
      busdrive::DecodeDriveRecord(busdrive::FramedFile(bytes.substr(0, 8), 2, oldBody));
  // The same body must fail under version 2: the count may be absent only where the version says
  // so, and is not quietly read as 0.
  ASSERT_TRUE(std::holds_alternative<std::string>(cut));
  EXPECT_NE(std::get<std::string>(cut).find("collisions"), std::string::npos)
      << std::get<std::string>(cut);
}

TEST(DriveRecord, WritesAFileThatReadsBackAndLeavesNoPartialFile) {
  const testing_support::TempFolder folder("record");
  const auto file = folder / "drive.bdrv";
  // An empty optional means the file was written, so success is the false case; otherwise it holds
  // the fault's text.
  ASSERT_FALSE(busdrive::WriteDriveRecord(file, SmallRecord()));
  const auto read = busdrive::ReadDriveRecord(file);
  ASSERT_TRUE(std::holds_alternative<DriveRecord>(read)) << std::get<std::string>(read);
  EXPECT_EQ(std::get<DriveRecord>(read), SmallRecord());
  EXPECT_FALSE(std::filesystem::exists(folder / "drive.bdrv.partial"));
  // The folder "missing" is never created, so the write has to fail, and the message must say for
  // which file.
  const auto refused = busdrive::WriteDriveRecord(folder / "missing" / "drive.bdrv", SmallRecord());
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->find("missing/drive.bdrv"), std::string::npos) << *refused;
}

// Offsets into the file: the eight-byte mark, version, reserved, body size.
constexpr std::size_t kVersionAt = 8;
// The version lies in the two bytes before this one.
constexpr std::size_t kReservedAt = 10;
// The header ends here; it is the same 16 bytes that the version 1 test cuts off.
constexpr std::size_t kBodyAt = 16;

// `damage` gets its own copy of a good file's bytes and returns what is to be stored, so no case
// affects another.
struct BadBytesCase {
  const char* name;
  std::function<std::string(std::string)> damage;
  const char* fault;  // part of the message
};

// Keeps failure output readable: the parameter is shown by name instead of as the raw bytes of a
// struct that holds a std::function.
void PrintTo(const BadBytesCase& test, std::ostream* out) { *out << test.name; }

class DamagedDriveRecord : public ::testing::TestWithParam<BadBytesCase> {};

// Goes through a real file and not just the decoder, because the message has to name the file as
// well as the fault.
TEST_P(DamagedDriveRecord, IsRefusedWithTheFileAndTheFaultNamed) {
  const testing_support::TempFolder folder("record");
  const auto file = folder / "drive.bdrv";
  testing_support::WriteFileBytes(file,
                                  GetParam().damage(busdrive::EncodeDriveRecord(SmallRecord())));
  const auto read = busdrive::ReadDriveRecord(file);
  ASSERT_TRUE(std::holds_alternative<std::string>(read));
  const std::string& fault = std::get<std::string>(read);
  // With position 0, rfind can match only at the very start, so it gives 0 exactly when the
  // message begins with the path and ": ".
  EXPECT_EQ(fault.rfind(file.string() + ": ", 0), 0u) << fault;
  EXPECT_NE(fault.find(GetParam().fault), std::string::npos) << fault;
}

// The expected faults also fix which check speaks first. A file cut short by nine bytes no longer
// ends in its checksum either, yet the size is what must be reported. Erasing byte 4 shifts the
// rest of the mark, as happens when a text-mode copy drops a carriage return. "OnlyTheMark" keeps
// nine bytes, the mark and one more, so it passes as a drive record but ends inside the header.
INSTANTIATE_TEST_SUITE_P(
    Bytes, DamagedDriveRecord,
    ::testing::Values(
        BadBytesCase{"Empty", [](std::string) { return std::string(); }, "not a drive record"},
        BadBytesCase{"Text",
                     [](std::string) { return std::string("{\"scene\": \"Day_Scene\"}\n"); },
                     "not a drive record"},
        BadBytesCase{"TextModeLineEnds", [](std::string bytes) { return bytes.erase(4, 1); },
                     "not a drive record"},
        BadBytesCase{"OnlyTheMark", [](std::string bytes) { return bytes.substr(0, 9); },
                     "cut short"},
        BadBytesCase{"NewerVersion",
                     [](std::string bytes) {
                       // This is the version's low byte, so 3 here gives version 3, the first
                       // above the range that is read.
                       bytes[kVersionAt] = 3;
                       return bytes;
                     },
                     "version 3; this build reads versions 1 to 2"},
        BadBytesCase{"VersionZero",
                     [](std::string bytes) {
                       bytes[kVersionAt] = 0;
                       return bytes;
                     },
                     "version 0; this build reads versions 1 to 2"},
        BadBytesCase{"ReservedFieldSet",
                     [](std::string bytes) {
                       // The reserved field has to be zero; any use of it is refused and not
                       // ignored.
                       bytes[kReservedAt] = 1;
                       return bytes;
                     },
                     "reserved field"},
        BadBytesCase{"CutShort",
                     [](std::string bytes) { return bytes.substr(0, bytes.size() - 9); },
                     "the header says"},
        BadBytesCase{"BytesAppended", [](std::string bytes) { return bytes + "more"; },
                     "the header says"},
        BadBytesCase{"OneBitFlipped",
                     [](std::string bytes) {
                       // Flips a single bit of the body's byte 20 and leaves the length alone, so
                       // the size check passes. The checksum must be what is reported, even if the
                       // flip also makes a field invalid. The cast is needed because ^ works on
                       // int.
                       bytes[kBodyAt + 20] = static_cast<char>(bytes[kBodyAt + 20] ^ 0x10);
                       return bytes;
                     },
                     "checksum does not match"},
        BadBytesCase{"ChecksumDamaged",
                     [](std::string bytes) {
                       // The last byte belongs to the checksum, so a record is refused even when
                       // its body is intact.
                       bytes.back() = static_cast<char>(bytes.back() ^ 0x01);
                       return bytes;
                     },
                     "checksum does not match"}));

/// Records whose checksum is right but a field is not.
struct BadFieldCase {
  const char* name;
  // Changes the record in place. The result must still be something the encoder can write, since
  // it is encoded before the decoder sees it.
  std::function<void(DriveRecord&)> spoil;
  const char* fault;
};

void PrintTo(const BadFieldCase& test, std::ostream* out) { *out << test.name; }

class DriveRecordField : public ::testing::TestWithParam<BadFieldCase> {};

// Relies on the encoder writing the spoilt value as it stands. If it refused or corrected values,
// the decoder's checks would no longer be reached from here.
TEST_P(DriveRecordField, IsCheckedAndTheFaultNamed) {
  DriveRecord record = SmallRecord();
  GetParam().spoil(record);
  const auto decoded = busdrive::DecodeDriveRecord(busdrive::EncodeDriveRecord(record));
  ASSERT_TRUE(std::holds_alternative<std::string>(decoded));
  EXPECT_NE(std::get<std::string>(decoded).find(GetParam().fault), std::string::npos)
      << std::get<std::string>(decoded);
}

// NaN compares false with every number, so a range check of the form "below the least or above the
// largest" lets it through. The cases using it show that a check for finite numbers is there as
// well.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The messages count entries, frame runs, events and checkpoints from 1 but steps from 0:
// events[2] is "event 3", while samples[1] is "step 1". The step limit is eight for each frame, so
// "TooManySteps" asks for 5 * 8 + 1 = 41, one more than five frames allow.
INSTANTIATE_TEST_SUITE_P(
    Fields, DriveRecordField,
    ::testing::Values(
        BadFieldCase{"UnknownSource",
                     [](DriveRecord& r) { r.source = static_cast<busdrive::DriveSource>(7); },
                     "the source is 7"},
        BadFieldCase{"NoScene", [](DriveRecord& r) { r.scene.clear(); }, "scene name is empty"},
        BadFieldCase{"LongSceneName", [](DriveRecord& r) { r.scene.assign(65, 'x'); },
                     "scene name is 65 bytes long"},
        BadFieldCase{"NegativeLevel", [](DriveRecord& r) { r.level = -1; }, "the level is -1"},
        BadFieldCase{"NoLevels", [](DriveRecord& r) { r.levels = 0; }, "level count is 0"},
        BadFieldCase{"HugeScreen", [](DriveRecord& r) { r.screenWidth = 20000; },
                     "screen size 20000x720"},
        BadFieldCase{"EmptyKey", [](DriveRecord& r) { r.entries[1].key.clear(); },
                     "saved entry 2 has an empty key"},
        BadFieldCase{"NaNEntry", [](DriveRecord& r) { r.entries[1].value = kNaN; },
                     "saved entry 2's value is not a finite number"},
        BadFieldCase{"NegativeFrame", [](DriveRecord& r) { r.frameSeconds[3] = -0.02f; },
                     "frame run 2's frame length is -0.02"},
        BadFieldCase{
            "InfiniteFrame",
            [](DriveRecord& r) { r.frameSeconds[0] = std::numeric_limits<float>::infinity(); },
            "frame run 1's frame length is not a finite number"},
        BadFieldCase{"TooManySteps", [](DriveRecord& r) { r.samples.resize(5 * 8 + 1); },
                     "step count 41 is more than 5 frames can take"},
        BadFieldCase{"ThrottleBeyondFull", [](DriveRecord& r) { r.samples[1].throttle = 1.5f; },
                     "step 1's driving value 1 is 1.5"},
        BadFieldCase{"NaNSteering", [](DriveRecord& r) { r.samples[2].steering = kNaN; },
                     "step 2's driving value 3 is not a finite number"},
        BadFieldCase{"EventKindUnknown",
                     [](DriveRecord& r) { r.events[2].kind = static_cast<DriveEventKind>(99); },
                     "event 3 is of kind 99"},
        BadFieldCase{"EventAfterTheLastFrame", [](DriveRecord& r) { r.events.back().frame = 5; },
                     "event 7 comes before frame 5, beyond the 5 frames"},
        BadFieldCase{"EventsOutOfOrder",
                     [](DriveRecord& r) {
                       // Together the two lines swap the frames of the first two events, which
                       // were 0 and 1. Both frames exist, so the order is the only fault, and it
                       // is reported for the later event.
                       r.events[1].frame = 0;
                       r.events[0].frame = 1;
                     },
                     "event 2 (frame 0) comes before the event ahead of it (frame 1)"},
        BadFieldCase{"NoSuchKey", [](DriveRecord& r) { r.events[0].code = 100000; },
                     "event 1 names key 100000"},
        BadFieldCase{"NoSuchMouseButton",
                     [](DriveRecord& r) {
                       // The kind has to change too: the first event is a key press, for which 3
                       // would be taken as a key and not as a mouse button.
                       r.events[0].kind = DriveEventKind::ButtonDown;
                       r.events[0].code = 3;
                     },
                     "event 1 names mouse button 3"},
        BadFieldCase{"ResizeToHalfAPixel", [](DriveRecord& r) { r.events[4].x = 1600.5f; },
                     "event 5 resizes the screen to 1600.5x900, not whole pixels"},
        BadFieldCase{"ResizeToNothing", [](DriveRecord& r) { r.events[4].y = 0.0f; },
                     "event 5 resizes the screen to 1600x0"},
        BadFieldCase{"ClickOnNothing", [](DriveRecord& r) { r.events[2].text.clear(); },
                     "event 3 clicks no button"},
        BadFieldCase{"CheckpointBeyondTheSteps",
                     [](DriveRecord& r) { r.checkpoints.back().step = 4; },
                     "checkpoint 2 is at step 4, beyond the 4 steps"},
        BadFieldCase{"CheckpointsOutOfOrder", [](DriveRecord& r) { r.checkpoints.back().step = 0; },
                     "checkpoint 2 (step 0) is not after"},
        BadFieldCase{"CheckpointNaN", [](DriveRecord& r) { r.checkpoints[0].velocity[1] = kNaN; },
                     "checkpoint 1's velocity is not a finite number"},
        BadFieldCase{"UnknownState", [](DriveRecord& r) { r.result.state = 9; },
                     "the result's state is 9"},
        BadFieldCase{"FourStars", [](DriveRecord& r) { r.result.stars = 4; },
                     "the result has 4 stars"}));

/// Records the reader refuses: writing one would leave a file that cannot be replayed.
class UnreadableDriveRecord : public ::testing::TestWithParam<BadFieldCase> {};

// Here the writer must find the fault, not the reader, and its message must name the file too.
TEST_P(UnreadableDriveRecord, IsNotWrittenAndTheFaultIsNamed) {
  const testing_support::TempFolder folder("record");
  const auto file = folder / "drive.bdrv";
  DriveRecord record = SmallRecord();
  GetParam().spoil(record);
  const auto refused = busdrive::WriteDriveRecord(file, record);
  ASSERT_TRUE(refused) << "written, though it does not read back";
  EXPECT_NE(refused->find(file.string()), std::string::npos) << *refused;
  EXPECT_NE(refused->find(GetParam().fault), std::string::npos) << *refused;
  // Neither the finished file nor the partial one may remain, so a refused write leaves the folder
  // as it was.
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(folder / "drive.bdrv.partial"));
}

// A two-byte length holds at most 65535, so 70000 would be stored as 70000 - 65536 = 4464, which
// is less than the 5000 refused in the first case. The check must therefore use the text's real
// length, before it is narrowed. A text of 5000 bytes fits the length field and is refused for its
// size alone.
INSTANTIATE_TEST_SUITE_P(
    Fields, UnreadableDriveRecord,
    ::testing::Values(
        BadFieldCase{"LongSavedText",
                     [](DriveRecord& r) { r.entries[2].value = std::string(5000, 'n'); },
                     "saved entry 3's value is 5000 bytes long"},
        // More than the two-byte length says: the rest would be read as the next fields.
        BadFieldCase{"SavedTextBeyondItsLengthField",
                     [](DriveRecord& r) { r.entries[2].value = std::string(70000, 'n'); },
                     "saved entry 3's value is 70000 bytes long"},
        BadFieldCase{"LongTypedText",
                     [](DriveRecord& r) { r.events[5].text = std::string(5000, 't'); },
                     "event 6's text is 5000 bytes long"},
        BadFieldCase{"LongSceneName", [](DriveRecord& r) { r.scene.assign(65, 'x'); },
                     "scene name is 65 bytes long"},
        // The preference store keeps NaN floats; a record does not.
        BadFieldCase{"NaNSavedFloat", [](DriveRecord& r) { r.entries[1].value = kNaN; },
                     "saved entry 2's value is not a finite number"}));

// Three refusals that depend on the file itself and not on its content. The first two messages are
// compared in full, so the wording after the path is fixed too.
TEST(DriveRecordFile, ThatIsMissingOrAFolderOrTooLargeIsRefusedUnread) {
  const testing_support::TempFolder folder("record");
  const auto missing = busdrive::ReadDriveRecord(folder / "none.bdrv");
  ASSERT_TRUE(std::holds_alternative<std::string>(missing));
  EXPECT_EQ(std::get<std::string>(missing), (folder / "none.bdrv").string() + ": no such file");

  // A folder does exist, so it passes a check for missing files and needs a refusal of its own.
  const auto directory = busdrive::ReadDriveRecord(folder.path());
  ASSERT_TRUE(std::holds_alternative<std::string>(directory));
  EXPECT_EQ(std::get<std::string>(directory), folder.path().string() + ": not a regular file");

  // Sparse: the size is checked before a byte is read.
  const auto large = folder / "large.bdrv";
  // Starting from a good record makes sure that the refusal comes from the size and not from a
  // wrong mark.
  testing_support::WriteFileBytes(large, busdrive::EncodeDriveRecord(SmallRecord()));
  // One byte above the limit, the smallest size that must be refused. Growing a file with
  // resize_file fills the new part with zeros, so nothing has to be built in memory.
  std::filesystem::resize_file(large, busdrive::kMaxDriveRecordBytes + 1);
  const auto refused = busdrive::ReadDriveRecord(large);
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  EXPECT_NE(std::get<std::string>(refused).find("more than a drive record may hold"),
            std::string::npos)
      << std::get<std::string>(refused);
}

}  // namespace
