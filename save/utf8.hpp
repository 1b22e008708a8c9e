#pragma once

#include <string>
#include <string_view>

namespace Korvane::Utils {

/// Returns `bytes` as well-formed UTF-8: every maximal ill-formed subsequence
/// (stray continuation byte, overlong form, surrogate, value above U+10FFFF,
/// truncated sequence) becomes one U+FFFD; well-formed sequences are kept.
[[nodiscard]] std::string ReplaceInvalidUtf8(std::string_view bytes);

}  // namespace Korvane::Utils
