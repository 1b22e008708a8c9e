/*
 * Finds the first journal line that equals the whole given text, or gives -1.
 */
#include "tests/support/test_world.hpp"

#include <algorithm>

namespace testing_support {

long Journal::IndexOf(const std::string& line) const {
  auto found = std::find(lines_.begin(), lines_.end(), line);
  return found == lines_.end() ? -1 : static_cast<long>(found - lines_.begin());
}

}  // namespace testing_support
