#include "app/save_commands.hpp"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/preference_store.hpp"
#include "platform/prefs/store_file.hpp"
#include "save/cipher_key_material.hpp"
#include "save/save_entries.hpp"

namespace {

using Korvane::Utils::InspectedEntry;

constexpr const char* kCipherConfigEnv = "BUSDRIVE_CIPHER_CONFIG";

struct SaveOptions {
  /// Empty for the game's own save folder.
  std::string saveDir;
};

// Key names straight from a file may hold anything; odd ones are quoted.
std::string ShownName(const std::string& name) {
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
  });
  return plain
             ? name
             : nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// "Name = value (enciphered int, not in the catalogue)".
std::string Describe(const InspectedEntry& entry) {
  std::string notes = entry.type ? std::string(PrefTypeName(*entry.type)) : "unreadable";
  if (entry.enciphered) notes = "enciphered " + notes;
  if (!entry.inCatalogue) notes += ", not in the catalogue";
  return ShownName(entry.name) + " = " + (entry.value.empty() ? "?" : entry.value) + " (" + notes +
         ")";
}

// The folder named on the command itself, else one named on the program
// (`busdrive --save-dir DIR save dump`), else the game's default.
std::filesystem::path SaveFolder(const CLI::App& program, const SaveOptions& options) {
  std::optional<std::string> folder;
  if (!options.saveDir.empty()) {
    folder = options.saveDir;
  } else if (const CLI::Option* global = program.get_option_no_throw("--save-dir");
             global != nullptr && global->count() > 0) {
    folder = global->as<std::string>();
  }
  return engine::ResolveSaveFolder(folder);
}

std::string Quoted(const std::filesystem::path& path) {
  std::string quoted = "\"";
  quoted += path.string();
  quoted += '"';
  return quoted;
}

// The save in `folder` as the game reads it, touching nothing; nullopt (told
// on `err`) when the game would not read it as a store at all.
std::optional<engine::StoreFileReading> Read(const std::filesystem::path& folder, std::ostream& err,
                                             const char* command) {
  using Verdict = engine::StoreFileReading::Verdict;
  const std::filesystem::path file = folder / engine::kPrefsFileName;
  engine::StoreFileReading reading =
      engine::ReadStoreFile(file, engine::StoreFileAccess::LeaveUntouched);
  const std::string prefix = std::string("save ") + command + ": ";
  switch (reading.verdict) {
    case Verdict::Missing:
      err << prefix << reading.reason << '\n';
      return std::nullopt;
    case Verdict::Unreadable:
      err << prefix << Quoted(file) << " could not be read (" << reading.reason
          << "); the game would not start on it\n";
      return std::nullopt;
    case Verdict::NotAStore:
      if (!reading.rows.empty()) break;  // damaged rows: shown with the others
      err << prefix << Quoted(file) << " is not a preference store (" << reading.reason
          << "); the game moves it aside when it starts and begins with empty preferences\n";
      return std::nullopt;
    case Verdict::Store:
      break;
  }
  return reading;
}

// Said once after the entries when any row is damaged.
void NoteDamagedRows(const std::vector<InspectedEntry>& entries, std::ostream& out) {
  if (std::any_of(entries.begin(), entries.end(),
                  [](const InspectedEntry& entry) { return entry.damagedRow; })) {
    out << "note: the game sets a file with damaged rows aside at start and begins with empty "
           "preferences\n";
  }
}

// Said once at the end when the file holds an interrupted save.
void NoteRollBack(const engine::StoreFileReading& reading, std::ostream& out) {
  if (reading.rolledBack) {
    out << "note: a save was interrupted; the game rolls it back when it starts, as shown here\n";
  }
}

void Dump(const std::filesystem::path& folder, int& exitCode, std::ostream& out,
          std::ostream& err) {
  const auto reading = Read(folder, err, "dump");
  if (!reading) {
    exitCode = 1;
    return;
  }
  const std::vector<InspectedEntry> entries = Korvane::Utils::InspectSave(reading->rows);
  std::size_t undeciphered = 0;
  for (const InspectedEntry& entry : entries) {
    out << Describe(entry) << '\n';
    for (const std::string& problem : entry.problems) out << "  problem: " << problem << '\n';
    undeciphered +=
        std::any_of(entry.problems.begin(), entry.problems.end(), [](const std::string& problem) {
          return problem.find("does not decipher") != std::string::npos;
        });
  }
  NoteDamagedRows(entries, out);
  NoteRollBack(*reading, out);
  // Shown in part only: the dump failed to do its job for these.
  if (undeciphered > 0) {
    out << undeciphered << " of " << entries.size() << " entries did not decipher\n";
  }
  exitCode = undeciphered == 0 ? 0 : 1;
}

void Check(const std::filesystem::path& folder, int& exitCode, std::ostream& out,
           std::ostream& err) {
  const auto reading = Read(folder, err, "check");
  if (!reading) {
    exitCode = 1;
    return;
  }
  const std::vector<InspectedEntry> entries = Korvane::Utils::InspectSave(reading->rows);
  std::size_t faulty = 0;
  for (const InspectedEntry& entry : entries) {
    if (entry.problems.empty()) continue;
    ++faulty;
    for (const std::string& problem : entry.problems) {
      out << ShownName(entry.name) << ": " << problem << '\n';
    }
  }
  NoteDamagedRows(entries, out);
  NoteRollBack(*reading, out);
  out << entries.size() << " entries, " << faulty << " with problems\n";
  // The game's verdict first: a file it moves aside fails even without a faulty entry.
  exitCode = faulty == 0 && reading->verdict == engine::StoreFileReading::Verdict::Store ? 0 : 1;
}

void AddCipherConfigOption(CLI::App& app) {
  app.add_option_function<std::string>(
         "--cipher-config",
         [](const std::string& file) {
           try {
             Korvane::Utils::ApplyCipherKeyMaterial(Korvane::Utils::LoadCipherKeyMaterial(file));
           } catch (const Korvane::Utils::CipherConfigError& error) {
             // Other keys would leave every enciphered save entry unreadable:
             // refuse to run rather than fall back to the built-in ones.
             throw CLI::ValidationError("--cipher-config", error.what());
           }
         },
         "JSON file with the save cipher's passPhrase, initVector and salt")
      ->envname(kCipherConfigEnv);
}

}  // namespace

void RegisterSaveCommands(CLI::App& app, int& exitCode) {
  RegisterSaveCommands(app, exitCode, std::cout, std::cerr);
}

void RegisterSaveCommands(CLI::App& app, int& exitCode, std::ostream& out, std::ostream& err) {
  AddCipherConfigOption(app);
  CLI::App* save = app.add_subcommand("save", "Inspect a save folder without changing it");
  save->require_subcommand(1);
  save->fallthrough();
  const auto options = std::make_shared<SaveOptions>();
  const auto addFolderOption = [&](CLI::App* command) {
    command->add_option("--save-dir", options->saveDir,
                        "Save folder (default: the game's save folder)");
    command->fallthrough();
  };
  CLI::App* dump = save->add_subcommand("dump", "Print every entry, enciphered ones deciphered");
  addFolderOption(dump);
  dump->callback([&app, options, &exitCode, &out, &err] {
    Dump(SaveFolder(app, *options), exitCode, out, err);
  });
  CLI::App* check =
      save->add_subcommand("check", "Report entries that do not decipher or do not parse");
  addFolderOption(check);
  check->callback([&app, options, &exitCode, &out, &err] {
    Check(SaveFolder(app, *options), exitCode, out, err);
  });
}
