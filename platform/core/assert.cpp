#include "platform/core/assert.hpp"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void AssertionFailed(const char* condition, const char* message, const char* file, int line) {
  // Straight to stderr: the log may be the thing being torn down.
  std::fprintf(stderr, "%s:%d: programmer error: %s (%s)\n", file, line, message, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace engine::detail
