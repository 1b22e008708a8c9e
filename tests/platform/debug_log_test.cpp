#include "platform/core/debug_log.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A quiet section inside another leaves the console off; the outer one turns
// it back on.
TEST(QuietConsoleTest, NestedQuietSectionsRestoreTheConsoleAsItWas) {
  {
    const QuietConsole outer;
    { const QuietConsole inner; }
    EXPECT_FALSE(Debug::SetConsoleEnabled(false));
    LogCapture capture;
    Debug::Log("still captured");
    EXPECT_TRUE(capture.Contains("still captured"));
  }
  EXPECT_TRUE(Debug::SetConsoleEnabled(true));
}

}  // namespace
}  // namespace engine
