#pragma once

#include <ostream>

namespace CLI {
class App;
}  // namespace CLI

/// Adds `validate [FILE]`: reads a Day_Scene data file (default: the shipped
/// scenes/data/day_scene.json, as compiled into the program), checks it in
/// full as a scene load does, and prints one line per fault ("<file>:
/// <entry>: <fault>") or a summary of its content when it has none. Sets
/// `exitCode` to 0 for a file without faults, else 1. `exitCode` (and the
/// stream) must outlive `app`. With `--garage` the file is the menu's and
/// garage's data (default: the shipped scenes/data/garage.json), checked
/// against the shipped vehicle catalogue.
void RegisterValidateCommand(CLI::App& app, int& exitCode);

/// As above, printing to `out`.
void RegisterValidateCommand(CLI::App& app, int& exitCode, std::ostream& out);
