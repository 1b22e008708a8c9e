#pragma once

#include <ostream>

namespace CLI {
class App;
}  // namespace CLI

/// Adds to `app`:
/// - `save dump [--save-dir DIR]`: prints every entry of a save folder,
///   enciphered entries deciphered under their plain key names; when any
///   does not decipher, says how many and sets `exitCode` to 1;
/// - `save check [--save-dir DIR]`: judges the file as the game's store does
///   when it opens it (engine::ReadStoreFile), lists entries the game cannot
///   read as intended, and sets `exitCode` to 1 when there is any or when the
///   game would move the file aside or refuse to start on it;
/// - the program-wide option `--cipher-config FILE` (or $BUSDRIVE_CIPHER_CONFIG):
///   key material for the save cipher in place of the built-in one. A file
///   that cannot be used stops the parse with an error naming the fault.
/// Neither command writes to, moves or creates anything in the save folder (a
/// file with a write-ahead log or an interrupted save is read from a private
/// copy), and neither takes the folder's lock: both read while the game plays.
/// `exitCode` (and the streams) must outlive `app`.
void RegisterSaveCommands(CLI::App& app, int& exitCode);

/// As above, printing to `out` and `err` instead of stdout and stderr.
void RegisterSaveCommands(CLI::App& app, int& exitCode, std::ostream& out, std::ostream& err);
