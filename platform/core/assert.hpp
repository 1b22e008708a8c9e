#pragma once

namespace engine {

/// True in builds that check programmer errors (debug and the sanitizer build).
#ifdef NDEBUG
inline constexpr bool kAssertionsEnabled = false;
#else
inline constexpr bool kAssertionsEnabled = true;
#endif

namespace detail {
/// Prints the failed check and where it is, then aborts.
[[noreturn]] void AssertionFailed(const char* condition, const char* message, const char* file,
                                  int line);
}  // namespace detail

}  // namespace engine

/// Stops a debug build at a programmer error (a null handle dereferenced, the
/// frame loop re-entered). Release builds neither evaluate nor check it, so the
/// code after it must stay safe on its own.
#ifdef NDEBUG
#define ENGINE_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#else
#define ENGINE_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0)     \
               : ::engine::detail::AssertionFailed(#condition, message, __FILE__, __LINE__))
#endif
