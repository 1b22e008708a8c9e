#pragma once

#include <limits>

namespace Korvane::Utils {

/// `total` + `amount`, held at the int's bounds instead of wrapping round: a
/// wrapped sum turns a balance near the top into a large debt.
[[nodiscard]] constexpr int SaturatingAdd(int total, int amount) {
  int sum = 0;
  if (__builtin_add_overflow(total, amount, &sum)) {
    return amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  }
  return sum;
}

}  // namespace Korvane::Utils
