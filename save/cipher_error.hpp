#pragma once

#include <stdexcept>

namespace Korvane::Utils {

/// A cipher text that cannot be deciphered: damaged, not in the hyphenated
/// hexadecimal form, or enciphered with other key material. The message
/// describes the fault only; it never holds the text or any key material.
class CipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Korvane::Utils
