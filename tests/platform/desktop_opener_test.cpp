#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/app/desktop_opener.hpp"
#include "platform/app/files.hpp"
#include "platform/core/debug_log.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

/// An opener that writes its arguments, one a line, to `seen`.
fs::path FakeOpener(const testing_support::TempFolder& folder, const fs::path& seen) {
  const fs::path script = folder / "opener";
  // The script writes to a .part file and renames it when done, so the waiting test never reads a
  // half-written one.
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                        << seen.string() << ".part'\nmv '" << seen.string() << ".part' '"
                        << seen.string() << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  return script;
}

std::string WaitForFile(const fs::path& file) {
  // Polls for up to 500 * 10 ms, about 5 s, since the script may still be running when Open
  // returns.
  for (int i = 0; i < 500 && !fs::exists(file); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return engine::File::ReadAllText(file).value_or("(never written)");
}

// The link reaches the opener as one argument, exactly as given: no shell
// reads it, so its characters cannot become commands.
TEST(DesktopOpenerTest, PassesTheLinkAsOneArgumentWithoutAShell) {
  testing_support::TempFolder folder{"opener"};
  const fs::path seen = folder / "seen";
  const engine::DesktopOpener opener(FakeOpener(folder, seen).string());
  const std::string link = "https://example.com/a?b=1&c=$(touch${IFS}pwned)`x`;y|z";
  ASSERT_TRUE(opener.Open(link));
  EXPECT_EQ(WaitForFile(seen), link + "\n");
  // Had a shell read the link, its touch command would have left this file.
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST(DesktopOpenerTest, AMissingOpenerIsAnErrorNamingIt) {
  engine::LogCapture log;
  engine::Debug::SetConsoleEnabled(false);
  const engine::DesktopOpener opener("/nonexistent/opener");
  EXPECT_FALSE(opener.Open("https://example.com"));
  EXPECT_TRUE(log.Contains("Could not start /nonexistent/opener to open a link"));
  engine::Debug::SetConsoleEnabled(true);
}

}  // namespace
