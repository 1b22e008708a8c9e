/*
 * Drives the application, quality, screen and file services through their public calls and checks
 * return values, events and log entries. The static calls and the state objects the tests hold,
 * such as `app`, act on the same engine state, so a change made through one is read back through
 * the other. Listeners count or collect events as long as their connection is in scope. The
 * temporary folder tests at the end need no engine world and work on the real file system and
 * environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/application.hpp"
#include "platform/app/files.hpp"
#include "platform/app/quality_settings.hpp"
#include "platform/app/screen.hpp"
#include "platform/app/temporary_folder.hpp"
#include "platform/prefs/player_prefs_binding.hpp"
#include "platform/prefs/preference_store.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::Application;
using engine::LogLevel;
using engine::QualitySettings;

class ApplicationTest : public testing_support::TestWorld {
 protected:
  engine::ApplicationState& app = engine.System<engine::ApplicationState>();
};

TEST_F(ApplicationTest, OpenURLHandsOnlyWebLinksToTheHost) {
  struct Case {
    std::string url;
    bool accepted;
    const char* reason;  // the refusal's reason
  };
  // The first address must be an accepted one: each pass ends by reading expectedHandedOn.back(),
  // which is undefined while that list is empty.
  const Case cases[] = {
      {"https://example.com/games/busdrive?from=menu", true, ""},
      {"http://example.com/more", true, ""},
      {"market://busdrive", false, "only http and https links are opened"},
      {"HTTPS://EXAMPLE.COM", true, ""},
      {"", false, "the address is empty"},
      {"https://", false, "the address names no place"},
      {"file:///etc/passwd", false, "only http and https links are opened"},
      {"javascript:alert(1)", false, "only http and https links are opened"},
      {"xdg-open https://example.com", false, "spaces or control characters"},
      {"https://example.com\n; rm -rf ~", false, "spaces or control characters"},
      {"https://example.com/" + std::string(3000, 'a'), false, "the address is too long"},
  };
  std::vector<std::string> handedOn;
  // The connection has to stay in scope for the whole loop, because its destruction ends the
  // subscription.
  engine::Connection host =
      app.urlOpened.Subscribe([&](const std::string& url) { handedOn.push_back(url); });
  std::vector<std::string> expectedHandedOn;
  for (const Case& c : cases) {
    // Keeps the 3020-character address from flooding a failure message.
    SCOPED_TRACE(c.url.substr(0, 60));
    // Starting each pass with an empty log makes the counts below concern this address alone.
    log.Clear();
    EXPECT_EQ(Application::OpenURL(c.url), c.accepted);
    if (c.accepted) {
      expectedHandedOn.push_back(c.url);
      EXPECT_EQ(log.Texts(LogLevel::Info),
                std::vector<std::string>{"Application.OpenURL: " + c.url});
    } else {
      // An assertion rather than an expectation, since the next lines index the first warning.
      ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
      EXPECT_NE(log.Texts(LogLevel::Warning)[0].find(c.reason), std::string::npos);
      // The warning has to stay on one line even for the address that contains a newline.
      EXPECT_EQ(log.Texts(LogLevel::Warning)[0].find('\n'), std::string::npos);
    }
    EXPECT_EQ(app.lastOpenedURL(), expectedHandedOn.back());
  }
  EXPECT_EQ(handedOn, expectedHandedOn);
}

TEST_F(ApplicationTest, QuitAsksTheHostOnce) {
  int asked = 0;
  engine::Connection host = app.quitRequested.Subscribe([&] { ++asked; });
  EXPECT_FALSE(app.isQuitRequested());
  Application::Quit();
  // The second call finds the request already made and raises no further event.
  Application::Quit();
  EXPECT_TRUE(app.isQuitRequested());
  EXPECT_EQ(asked, 1);
}

TEST_F(ApplicationTest, PackageIdentifierIsAReverseDomainName) {
  EXPECT_EQ(Application::identifier(), "com.korvane.busdrive");
  struct Case {
    const char* identifier;
    bool accepted;
  };
  const Case cases[] = {{"com.example.game_2", true}, {"game", false},      {"com..game", false},
                        {"com.2game", false},         {"com.game.", false}, {"com.ga me", false},
                        {"com.game&x=1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.identifier);
    // Taken before the call, because a refused identifier must leave the current one untouched:
    // once com.example.game_2 is accepted, it stays through the six bad ones that follow.
    const std::string before = app.identifier();
    EXPECT_EQ(app.SetIdentifier(c.identifier), c.accepted);
    EXPECT_EQ(app.identifier(), c.accepted ? std::string(c.identifier) : before);
  }
}

TEST_F(ApplicationTest, PauseAndQuitReachComponentsAndSaveThePreferences) {
  testing_support::TempFolder folder("app");
  engine::PreferenceStore store(folder / "prefs.sqlite");
  // PlayerPrefs reaches `store` through this binding, so the store is declared first and outlives
  // it.
  const engine::PlayerPrefsBinding bound(store);
  testing_support::Journal journal;
  engine::GameObject& listener = Create("listener");
  listener.AddComponent<testing_support::Recorder>(journal, "listener");
  // Drops whatever was recorded while the component was added, so that the expected list can begin
  // with the pause.
  journal.Take();

  engine::PlayerPrefs::SetInt("Coins", 5);
  // Pausing has to write the preferences out, so the coins set just above no longer count as
  // unsaved.
  app.NotifyPause(true);
  EXPECT_FALSE(store.HasUnsavedChanges());
  app.NotifyPause(true);  // no change: nothing sent
  app.NotifyPause(false);
  engine::PlayerPrefs::SetInt("Coins", 6);
  app.NotifyQuit();
  // A repeated quit notice is not passed on, so the journal holds a single listener.Quit.
  app.NotifyQuit();
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(journal.lines(),
            (std::vector<std::string>{"listener.Pause", "listener.Resume", "listener.Quit"}));
  // A second store opened on the same file shows that the 6 reached the disk and not just the
  // first store's memory.
  EXPECT_EQ(engine::PreferenceStore(folder / "prefs.sqlite").GetInt("Coins"), 6);
  engine::DestroyImmediate(listener);  // its last callbacks still reach the journal
}

TEST_F(ApplicationTest, QualityLevelIsClampedToThePresets) {
  EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
  struct Case {
    int set;
    int level;
    int pixelLights;
    bool warned;
  };
  // Valid levels are 0 to 2. Below them -1 becomes 0 and above them 7 becomes 2, each with one
  // warning; levels in range log none.
  const Case cases[] = {
      {0, 0, 0, false}, {1, 1, 1, false}, {2, 2, 2, false}, {-1, 0, 0, true}, {7, 2, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    log.Clear();
    QualitySettings::SetQualityLevel(c.set);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
    EXPECT_EQ(QualitySettings::pixelLightCount(), c.pixelLights);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), c.warned ? 1u : 0u);
  }
}

TEST_F(ApplicationTest, PixelLightOverrideLastsUntilTheNextLevelAndCheapChangesKeepEdgeSmoothing) {
  engine::QualityState& quality = QualitySettings::State();
  QualitySettings::SetQualityLevel(2);
  QualitySettings::SetPixelLightCount(0);  // as a mirror does while it renders
  EXPECT_EQ(QualitySettings::pixelLightCount(), 0);
  QualitySettings::SetPixelLightCount(-3);
  EXPECT_EQ(QualitySettings::pixelLightCount(), 0);
  // Choosing a level ends the override of 0 and brings back the level's own count, which is 1
  // here.
  QualitySettings::SetQualityLevel(1, false);
  EXPECT_EQ(QualitySettings::pixelLightCount(), 1);
  EXPECT_TRUE(quality.edgeSmoothing());  // High's, untouched without the expensive changes
  // Without the second argument the expensive changes are applied too, so edge smoothing now
  // follows level 0.
  QualitySettings::SetQualityLevel(0);
  EXPECT_FALSE(quality.edgeSmoothing());

  // An empty list is refused with a log entry, and the three presets stay.
  quality.SetLevels({});
  EXPECT_TRUE(log.Contains("cannot be empty"));
  EXPECT_EQ(QualitySettings::names().size(), 3u);
}

TEST_F(ApplicationTest, ScreenResolutionChangesOnlyToSensibleSizes) {
  int changes = 0;
  engine::Connection watching =
      engine::Screen::State().resolutionChanged.Subscribe([&] { ++changes; });
  EXPECT_TRUE(engine::Screen::SetResolution(900, 506, true));
  EXPECT_EQ(engine::Screen::width(), 900);
  EXPECT_EQ(engine::Screen::height(), 506);
  EXPECT_TRUE(engine::Screen::fullScreen());
  EXPECT_TRUE(engine::Screen::SetResolution(900, 506, false));  // same size: no change event
  EXPECT_FALSE(engine::Screen::fullScreen());
  // A width of 0 and a height of 100000 are both refused, and a refusal leaves the size at 900 by
  // 506.
  EXPECT_FALSE(engine::Screen::SetResolution(0, 720, true));
  EXPECT_FALSE(engine::Screen::SetResolution(1280, 100000, true));
  EXPECT_EQ(engine::Screen::width(), 900);
  // Of the four calls only the first altered the size, so there is one event.
  EXPECT_EQ(changes, 1);

  // The 0 by 0 entry is dropped, and the others keep their order.
  engine::Screen::State().SetResolutions({{1280, 720, 60}, {0, 0, 60}, {1920, 1080, 60}});
  EXPECT_EQ(engine::Screen::resolutions(),
            (std::vector<engine::Resolution>{{1280, 720, 60}, {1920, 1080, 60}}));
}

// ---------------------------------------------------------------------------
// Files and folders

class FilesTest : public testing_support::TestWorld {
 protected:
  testing_support::TempFolder folder{"files"};
};

TEST_F(FilesTest, FolderListingIsSortedFullPathsOfFilesOnly) {
  const auto pictures = folder / "busdrive/pictures/Avatar";
  EXPECT_FALSE(engine::Directory::Exists(pictures));
  // One call also creates the parents, busdrive and pictures.
  EXPECT_TRUE(engine::Directory::CreateDirectory(pictures));
  EXPECT_TRUE(engine::Directory::Exists(pictures));
  EXPECT_TRUE(engine::Directory::CreateDirectory(pictures));  // already there
  for (const char* name : {"b.PNG", "a.png", "c.txt"}) {
    ASSERT_TRUE(engine::File::WriteAllText(pictures / name, name));
  }
  // A folder with a picture's extension, which must appear in neither listing below.
  engine::Directory::CreateDirectory(pictures / "sub.png");

  EXPECT_EQ(engine::Directory::GetFiles(pictures),
            (std::vector<std::string>{(pictures / "a.png").string(), (pictures / "b.PNG").string(),
                                      (pictures / "c.txt").string()}));
  // The extension is compared without regard to case, so .png also finds b.PNG.
  EXPECT_EQ(
      engine::Directory::GetFiles(pictures, ".png"),
      (std::vector<std::string>{(pictures / "a.png").string(), (pictures / "b.PNG").string()}));
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(FilesTest, FileBytesAndTextRoundTrip) {
  // A zero byte and a line ending are included because they would not survive handling as a C
  // string or line-ending conversion.
  const std::vector<std::uint8_t> bytes{0, 1, 2, 255, '\r', '\n'};
  ASSERT_TRUE(engine::File::WriteAllBytes(folder / "data.bin", bytes));
  EXPECT_TRUE(engine::File::Exists(folder / "data.bin"));
  EXPECT_EQ(engine::File::ReadAllBytes(folder / "data.bin"), bytes);
  ASSERT_TRUE(engine::File::WriteAllText(folder / "note.txt", "line\r\nnext"));
  EXPECT_EQ(engine::File::ReadAllText(folder / "note.txt"), "line\r\nnext");
  // The shorter text must replace the file entirely. Writing over the start alone would leave
  // "short\nnext".
  ASSERT_TRUE(engine::File::WriteAllText(folder / "note.txt", "short"));
  EXPECT_EQ(engine::File::ReadAllText(folder / "note.txt"), "short");
}

TEST_F(FilesTest, FailuresAreLoggedAndNeverThrow) {
  struct Case {
    const char* name;
    std::function<bool()> attempt;  // true when it failed as it should
    const char* message;
  };
  // Nothing creates this path, and the checks after the loop confirm that no failed attempt did so
  // either.
  const auto missing = folder / "missing";
  ASSERT_TRUE(engine::File::WriteAllText(folder / "plain", "x"));
  const Case cases[] = {
      {"reading a missing file", [&] { return !engine::File::ReadAllBytes(missing); }, "Reading"},
      {"reading a folder as text", [&] { return !engine::File::ReadAllText(folder.path()); },
       "not a file"},
      {"writing into a missing folder",
       [&] { return !engine::File::WriteAllText(missing / "x.txt", "x"); }, "Writing"},
      {"listing a missing folder", [&] { return engine::Directory::GetFiles(missing).empty(); },
       "Listing folder"},
      {"creating a folder where a file is",
       [&] { return !engine::Directory::CreateDirectory(folder / "plain" / "sub"); },
       "Creating folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    EXPECT_TRUE(c.attempt());
    // Each failure is reported exactly once, and the assertion guards the index on the next line.
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find(c.message), std::string::npos);
  }
  EXPECT_FALSE(engine::Directory::Exists(missing));
  EXPECT_FALSE(engine::File::Exists(missing));
}

}  // namespace

TEST(TemporaryFolderTest, EachCallMakesANewEmptyFolderOfItsOwn) {
  const auto first = engine::Directory::CreateTemporary("busdrive-test-");
  const auto second = engine::Directory::CreateTemporary("busdrive-test-");
  // Both results are optional and are dereferenced below, so the test cannot go on without them.
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  for (const auto& folder : {*first, *second}) {
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_TRUE(folder.filename().string().starts_with("busdrive-test-"));
    const auto permissions = std::filesystem::status(folder).permissions();
    // Masking with others_all leaves only the rights of other users, and none may remain.
    EXPECT_EQ(permissions & std::filesystem::perms::others_all, std::filesystem::perms::none);
    // CreateTemporary leaves removal to its caller, unlike the scoped folder in the next test.
    std::filesystem::remove_all(folder);
  }
}

TEST(TemporaryFolderTest, ScopedFolderGoesWithEverythingInIt) {
  // Declared outside the block so that the path can still be checked after the folder object is
  // destroyed.
  std::filesystem::path made;
  {
    const engine::TemporaryFolder folder("busdrive-test-");
    made = folder.path();
    ASSERT_TRUE(engine::Directory::Exists(made));
    // A filled subfolder means that the removal has to be recursive.
    ASSERT_TRUE(engine::Directory::CreateDirectory(folder / "sub"));
    ASSERT_TRUE(engine::File::WriteAllText(folder / "sub" / "a.txt", "a"));
  }
  EXPECT_FALSE(std::filesystem::exists(made));
}

TEST(TemporaryFolderTest, ScopedFolderThatCannotBeMadeIsEmptyAndRemovesNothing) {
  const testing_support::TempFolder scratch("tmpdir");
  // With a plain file as TMPDIR, no folder can be created beneath it.
  const std::filesystem::path notAFolder = scratch / "file";
  ASSERT_TRUE(engine::File::WriteAllText(notAFolder, "x"));
  // The variable belongs to the whole process, so it is restored afterwards for later tests. The
  // value is copied into a string because setenv may invalidate the pointer that getenv returned.
  const char* before = std::getenv("TMPDIR");
  const std::optional<std::string> previous =
      before ? std::optional<std::string>(before) : std::nullopt;
  ::setenv("TMPDIR", notAFolder.c_str(), 1);
  const engine::QuietConsole quiet;
  engine::LogCapture log;
  {
    // The inner block makes the destructor run before the checks below, which then show that it
    // logged no second error and left the file alone.
    const engine::TemporaryFolder folder("busdrive-test-");
    EXPECT_TRUE(folder.path().empty());
  }
  if (previous) {
    ::setenv("TMPDIR", previous->c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  EXPECT_TRUE(engine::File::Exists(notAFolder));
}
