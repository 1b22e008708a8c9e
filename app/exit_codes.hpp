#pragma once

namespace busdrive {

/// The program's exit codes: every command ends with one of these.
inline constexpr int kExitSuccess = 0;
/// The command ran and what it did failed: a level not finished, a fault found.
inline constexpr int kExitFailure = 1;
/// The command line itself is wrong; nothing was run.
inline constexpr int kExitUsage = 2;

}  // namespace busdrive
