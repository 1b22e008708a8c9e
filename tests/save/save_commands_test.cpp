/*
 * Runs the dump and check commands in process and compares their exit code, output and error text.
 * A save is made either as the game does it, through PlayerPrefs, or row by row with WriteRawSave;
 * an argument list is then parsed by a fresh CLI app. The default cipher key material and the
 * environment variable belong to the whole process, so they have to suit the save at the moment of
 * a run and are put back afterwards.
 */
#include "app/save_commands.hpp"

#include <gtest/gtest.h>
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/prefs/player_prefs_binding.hpp"
#include "platform/prefs/preference_store.hpp"
#include "save/cipher_key_material.hpp"
#include "save/player_prefs_util.hpp"
#include "save/string_cipher_util.hpp"
#include "tests/save/raw_save.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using Korvane::Utils::PlayerPrefsUtil;
using Korvane::Utils::StringCipherUtil;
using save_tests::RawRow;

struct CommandRun {
  int exitCode;
  std::string out;
  std::string err;
};

std::string Enciphered(const std::string& text) {
  return *StringCipherUtil::Instance().Encrypt(text);
}
// Needs no quote doubling, since cipher text consists of hex digits and hyphens.
std::string EncipheredSql(const std::string& text) { return "'" + Enciphered(text) + "'"; }

// Every file of a folder with a hash of its bytes (short to print on failure).
std::map<std::string, std::size_t> Snapshot(const std::filesystem::path& folder) {
  // Keyed by file name, so a file that appears or vanishes changes the result just as altered
  // bytes do.
  std::map<std::string, std::size_t> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] =
        std::hash<std::string>{}(testing_support::ReadFileBytes(entry.path()));
  }
  return files;
}

class SaveCommandsTest : public ::testing::Test {
 protected:
  // Both settings outlive the fixture object. Left in place, they would make later tests in the
  // same process encipher and read under the wrong key. TearDown also runs after a failed
  // expectation.
  void TearDown() override {
    unsetenv("BUSDRIVE_CIPHER_CONFIG");
    Korvane::Utils::ApplyCipherKeyMaterial(Korvane::Utils::BuiltInCipherKeyMaterial());
  }

  // Parses `args` as a command line and returns what the command left behind. With
  // `programSaveDir`, the program itself also gets a --save-dir option that fills the caller's
  // optional. Parse errors are not caught here; they reach the caller as CLI exceptions.
  static CommandRun RunCommand(const std::vector<std::string>& args,
                               std::optional<std::string>* programSaveDir = nullptr) {
    CLI::App app("busdrive");
    if (programSaveDir != nullptr) app.add_option("--save-dir", *programSaveDir);
    // Stays -1 if no command sets it, which no test accepts as a result.
    int exitCode = -1;
    std::ostringstream out;
    std::ostringstream err;
    RegisterSaveCommands(app, exitCode, out, err);
    // The first element stands for the program name, which the parser skips. The other pointers
    // borrow from `args`, which outlives the parse.
    std::vector<const char*> argv = {"busdrive"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    app.parse(static_cast<int>(argv.size()), argv.data());
    return {exitCode, out.str(), err.str()};
  }
  CommandRun Save(const char* command) {
    return RunCommand({"save", command, "--save-dir", dir()});
  }

  // A save as the game writes it: through the store and PlayerPrefsUtil.
  void WriteGameSave() {
    // Four plain and five enciphered entries, nine in all, which is the count that check reports.
    // Coins exists in both forms, as 80 and as 1500, so a mix-up between the two would show.
    engine::PreferenceStore store(file());
    const engine::PlayerPrefsBinding bound(store);
    engine::PlayerPrefs::SetInt("Coins", 80);
    engine::PlayerPrefs::SetInt("TruckID", 2);
    // The literal is split because a hex escape takes in every hex digit that follows, and 'e' is
    // one.
    engine::PlayerPrefs::SetString("PlayerName",
                                   "Ay\xC5\x9F"
                                   "e");
    engine::PlayerPrefs::SetInt("WalletMoney", 5);
    PlayerPrefsUtil::SetCoins(1500);
    PlayerPrefsUtil::SetActiveLevel(4);
    PlayerPrefsUtil::SetLevelStars(3, 2);
    PlayerPrefsUtil::SetTruckFuelLeft("bus_1", 42.5f);
    PlayerPrefsUtil::SetStringEncrypted("Game_1_0_Note", "hello");
    // The commands read the file and not this store, so the entries have to be on disk before the
    // store goes away.
    EXPECT_TRUE(store.Save());
  }

  std::string dir() const { return folder.path().string(); }
  std::filesystem::path file() const { return folder / engine::kPrefsFileName; }

  testing_support::TempFolder folder{"save-tool"};
};

// The plain entries come first, sorted by key. The enciphered ones follow in the order of their
// plain names, which differs from the order of the cipher text they are stored under. Names
// outside the catalogue are marked but do not change the exit code.
TEST_F(SaveCommandsTest, DumpShowsPlainEntriesThenDecipheredOnesByPlainName) {
  WriteGameSave();
  const CommandRun run = Save("dump");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "Coins = 80 (int)\n"
            "PlayerName = \"Ay\xC5\x9F"
            "e\" (string)\n"
            "TruckID = 2 (int)\n"
            "WalletMoney = 5 (int, not in the catalogue)\n"
            "Game_1_0_ActiveLevelNum = 4 (enciphered int)\n"
            "Game_1_0_Coins = 1500 (enciphered int)\n"
            "Game_1_0_Note = \"hello\" (enciphered string, not in the catalogue)\n"
            "Game_1_0_Stars3 = 2 (enciphered int)\n"
            "Game_1_0_TruckFuelLeftbus_1 = 42.5 (enciphered float)\n");
}

// WalletMoney and Game_1_0_Note are not in the catalogue, yet they count among the nine entries
// and not as problems.
TEST_F(SaveCommandsTest, CheckPassesASaveMadeByTheGame) {
  WriteGameSave();
  const CommandRun run = Save("check");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "9 entries, 0 with problems\n");
}

TEST_F(SaveCommandsTest, CheckListsEveryEntryTheGameCannotReadAndFails) {
  // A lower-case key still deciphers, but it is a different string from the one the game looks up,
  // so the entry can never be found.
  std::string lowered = Enciphered("Game_1_0_GameMode");
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Of the nine rows only Sea is in order, which leaves eight problems for check. Dump counts just
  // two: the value 00-11-22 and the key AB-CD. The text "four" deciphers well and fails only when
  // it is read as an int.
  save_tests::WriteRawSave(
      file(), {
                  {"Sea", "int", "1"},
                  {"TruckID", "string", "'two'"},
                  {"Game_1_0_Coins", "int", "300"},
                  {"DragIconPosX", "int", "12"},
                  {Enciphered("Game_1_0_Coins"), "string", "'00-11-22'"},
                  {Enciphered("Game_1_0_ActiveLevelNum"), "string", EncipheredSql("four")},
                  {Enciphered("Game_1_0_Stars1"), "int", "3"},
                  {lowered, "string", EncipheredSql("1")},
                  {"AB-CD", "string", EncipheredSql("1")},
              });
  const CommandRun dump = Save("dump");
  EXPECT_EQ(dump.exitCode, 1) << "a key and a value did not decipher";
  EXPECT_TRUE(dump.out.ends_with("\n2 of 9 entries did not decipher\n")) << dump.out;
  const CommandRun run = Save("check");
  EXPECT_EQ(run.exitCode, 1);
  const std::vector<std::string> expected = {
      "DragIconPosX: stored as int; the game reads it as float\n",
      "Game_1_0_Coins: stored in clear; the game reads this name only enciphered\n",
      "TruckID: stored as string; the game reads it as int\n",
      "AB-CD: key does not decipher: ",
      "Game_1_0_ActiveLevelNum: value does not parse as int\n",
      "Game_1_0_Coins: value does not decipher: ",
      "Game_1_0_GameMode: key is not in the exact form the game looks up; never read\n",
      "Game_1_0_Stars1: holds a int where the game stores enciphered text\n",
      "9 entries, 8 with problems\n",
  };
  // Each search starts where the last match ended, so the order of the lines is tested too. After
  // a miss the position stays put, and the remaining lines are still looked for. Lines that end in
  // a colon and a space leave the reason after them open.
  std::size_t at = 0;
  for (const std::string& line : expected) {
    const std::size_t found = run.out.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << "in\n" << run.out;
    if (found != std::string::npos) at = found + line.size();
  }
  // An entry without a problem must not be listed at all.
  EXPECT_EQ(run.out.find("Sea"), std::string::npos);
}

// Covers text in an int row, a type the table's CHECK would refuse, and 4294967296, which is 2 to
// the power 32 and too large for a 32-bit int.
TEST_F(SaveCommandsTest, RowsThatDoNotFitTheirTypeAreReported) {
  save_tests::WriteRawSave(
      file(),
      {{"TruckID", "int", "'abc'"}, {"Quality", "bool", "1"}, {"Resolution", "int", "4294967296"}});
  const CommandRun check = Save("check");
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_NE(check.out.find("TruckID: type 'int' with a text value"), std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("Quality: the unknown type 'bool'"), std::string::npos);
  EXPECT_NE(check.out.find("Resolution: an int out of range"), std::string::npos);
  EXPECT_NE(check.out.find("note: the game sets a file with damaged rows aside"),
            std::string::npos);
  const CommandRun dump = Save("dump");
  // Dump still succeeds here, unlike with entries that do not decipher: an unreadable row is shown
  // as a question mark with its problem on the next line.
  EXPECT_EQ(dump.exitCode, 0);
  EXPECT_NE(dump.out.find("TruckID = ? (unreadable)\n  problem: type 'int' with a text value"),
            std::string::npos)
      << dump.out;
}

TEST_F(SaveCommandsTest, FolderMayBeNamedOnTheProgramInstead) {
  WriteGameSave();
  std::optional<std::string> programSaveDir;
  // The option stands before the subcommand, so the program's own --save-dir takes it and the
  // subcommand gets none.
  const CommandRun run = RunCommand({"--save-dir", dir(), "save", "check"}, &programSaveDir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "9 entries, 0 with problems\n");
}

struct UnreadableFile {
  const char* name;
  std::string bytes;  // empty: no file at all
  const char* message;
};

// A missing file must not be created by the attempt to read it, and a foreign file must keep its
// bytes. The snapshots around each run show both; for the missing file they are empty maps.
TEST_F(SaveCommandsTest, UnreadableFileIsReportedAndLeftAsItIs) {
  const std::vector<UnreadableFile> files = {
      {"missing", "", "there is no save file"},
      {"not a database", std::string(4096, 'x'), "is not a preference store"},
  };
  for (const UnreadableFile& unreadable : files) {
    for (const char* command : {"dump", "check"}) {
      SCOPED_TRACE(std::string(unreadable.name) + " " + command);
      std::filesystem::remove(file());
      if (!unreadable.bytes.empty()) testing_support::WriteFileBytes(file(), unreadable.bytes);
      const auto before = Snapshot(folder.path());
      const CommandRun run = Save(command);
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.out, "");
      EXPECT_NE(run.err.find(unreadable.message), std::string::npos) << run.err;
      EXPECT_EQ(Snapshot(folder.path()), before);
    }
  }
}

TEST_F(SaveCommandsTest, ReadingLeavesTheFolderUntouchedInEitherJournalMode) {
  for (const char* mode : {"DELETE", "WAL"}) {
    SCOPED_TRACE(mode);
    // WriteRawSave creates its table without checking for an old one, so the file of the previous
    // mode has to go first.
    std::filesystem::remove(file());
    save_tests::WriteRawSave(file(), {{Enciphered("Game_1_0_Coins"), "string", EncipheredSql("9")}},
                             mode);
    const auto before = Snapshot(folder.path());
    // Closing the writer's last connection folds the write-ahead log into the main file and
    // removes the side files, while the file stays marked as WAL. An ordinary reader would create
    // side files again, which the later snapshot would catch.
    EXPECT_EQ(before.size(), 1u);
    EXPECT_EQ(Save("dump").out, "Game_1_0_Coins = 9 (enciphered int)\n");
    EXPECT_EQ(Save("check").exitCode, 0);
    EXPECT_EQ(Snapshot(folder.path()), before);
  }
}

// Adds a save whose keys and values are enciphered under a config file that lies in the same
// folder.
class CipherConfigOptionTest : public SaveCommandsTest {
 protected:
  // A save written under the key material of `config`, which is then set back.
  void WriteSaveUnderConfig() {
    testing_support::WriteFileBytes(
        config(),
        R"({"passPhrase": "Fixture0Pass9Key", "initVector": "Fixture1Vector23", "salt": "pepper!s"})");
    // Has to come before WriteGameSave, because entries are enciphered with the material in force
    // when they are set.
    Korvane::Utils::ApplyCipherKeyMaterial(Korvane::Utils::LoadCipherKeyMaterial(config()));
    WriteGameSave();
    Korvane::Utils::ApplyCipherKeyMaterial(Korvane::Utils::BuiltInCipherKeyMaterial());
  }
  std::filesystem::path config() const { return folder / "cipher.json"; }
};

TEST_F(CipherConfigOptionTest, OptionOrEnvironmentSelectsTheKeyMaterial) {
  WriteSaveUnderConfig();
  // Without the config the keys themselves do not decipher, which proves that the successes below
  // come from the option or the variable.
  const CommandRun builtIn = Save("check");
  EXPECT_EQ(builtIn.exitCode, 1);
  EXPECT_NE(builtIn.out.find("key does not decipher"), std::string::npos);

  const CommandRun option =
      RunCommand({"--cipher-config", config().string(), "save", "check", "--save-dir", dir()});
  EXPECT_EQ(option.exitCode, 0) << option.out;
  // The run above leaves its key material applied. Without this reset the next run would pass even
  // if it ignored its own option.
  Korvane::Utils::ApplyCipherKeyMaterial(Korvane::Utils::BuiltInCipherKeyMaterial());

  // The same option is accepted after the subcommand as well as before it.
  const CommandRun optionAfter =
      RunCommand({"save", "dump", "--save-dir", dir(), "--cipher-config", config().string()});
  EXPECT_NE(optionAfter.out.find("Game_1_0_Coins = 1500 (enciphered int)"), std::string::npos)
      << optionAfter.out;
  Korvane::Utils::ApplyCipherKeyMaterial(Korvane::Utils::BuiltInCipherKeyMaterial());

  setenv("BUSDRIVE_CIPHER_CONFIG", config().c_str(), 1);
  EXPECT_EQ(Save("check").exitCode, 0);
}

// The vector "short" has 5 characters instead of 16, so parsing throws before a command can run.
// The message may name the field but must show neither the pass phrase nor the vector, and the key
// material in force has to stay as it was.
TEST_F(CipherConfigOptionTest, UnusableFileStopsTheParseWithoutShowingValues) {
  testing_support::WriteFileBytes(
      config(), R"({"passPhrase": "Sec0retPhrase", "initVector": "short", "salt": "pepper!s"})");
  const std::string before = Enciphered("1500");
  try {
    RunCommand({"--cipher-config", config().string(), "save", "check", "--save-dir", dir()});
    ADD_FAILURE() << "accepted";
  } catch (const CLI::ValidationError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("initVector must be exactly 16 characters"), std::string::npos)
        << message;
    EXPECT_EQ(message.find("Sec0ret"), std::string::npos) << message;
    EXPECT_EQ(message.find("short"), std::string::npos) << message;
  }
  // Equal cipher text for the same input shows that no part of the refused file was applied.
  EXPECT_EQ(Enciphered("1500"), before);
}

}  // namespace
