#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/headless_session.hpp"
#include "platform/core/debug_log.hpp"
#include "scenes/day_scene.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/window/offscreen_window.hpp"

namespace window_tests {
namespace {

/// The process's resident memory in kB, from /proc/self/status; 0 when unknown.
long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// A regression guard, not a measurement: frames on SDL's offscreen driver at
// 1280 x 720 once grew the process by about 0.6 MB each, without bound. Once
// every cache is warm, hundreds of frames more must stay within a margin
// far below that and far above the allocator's noise.
TEST(OffscreenMemory, ManyFramesOfDaySceneStayWithinABound) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer holds freed memory in its quarantine, so the resident "
                  "size measures the quarantine, not what the program keeps";
#endif
  engine::Debug::SetConsoleEnabled(false);
  testing_support::TempFolder folder{"memory"};
  busdrive::HeadlessSession session(folder.path());
  OffscreenWindow view(session.engine(), 1280, 720);
  ASSERT_TRUE(view.open());
  busdrive::scenes::RegisterDayScene(session.engine());
  session.engine().LoadScene(busdrive::scenes::kDaySceneName);
  view.Frames(50);
  const long warm = ResidentKilobytes();
  ASSERT_GT(warm, 0) << "no VmRSS in /proc/self/status";
  constexpr int kFrames = 400;
  view.Frames(kFrames);
  const long growth = ResidentKilobytes() - warm;
  constexpr long kBoundKilobytes = 40 * 1024;
  EXPECT_LT(growth, kBoundKilobytes)
      << "the process grew by " << growth << " kB in " << kFrames << " frames";
  engine::Debug::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace window_tests
