#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace busdrive {

/// The program's version, as `busdrive --version` prints it.
[[nodiscard]] const char* Version();

/// Runs the busdrive command line `args` (without the program's own name):
/// help and `--version` print to `out` and give 0; a usage error (an unknown
/// command or option, a value out of range, a missing command) is told on
/// `err` and gives 2 without running anything; otherwise the command's exit
/// code, 0 or 1. No command runs the demo of numbered level 1.
/// The `play` command prints to stdout and stderr whatever `out` and `err` are.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace busdrive
