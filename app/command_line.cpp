/*
 * Builds the command tree, parses the arguments and turns the outcome into an exit code. A command
 * such as the demo runs in a callback inside the parse and leaves its result in the shared
 * exitCode, so it is already done when parse returns. Parse errors, including those a callback
 * throws, end in a usage message naming the deepest command reached. Without a command, the demo
 * runs after the parse.
 */
#include "app/command_line.hpp"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "app/demo_command.hpp"
#include "app/exit_codes.hpp"
#include "app/play_command.hpp"
#include "app/replay_command.hpp"
#include "app/save_commands.hpp"
#include "app/validate_command.hpp"

namespace busdrive {
namespace {

constexpr const char* kProgram = "busdrive";

/// Every command names the values of the program-wide options alike in help.
void NameValues(CLI::App& command) {
  for (CLI::Option* option : command.get_options()) {
    if (option->get_name() == "--save-dir") option->type_name("DIR");
    if (option->get_name() == "--cipher-config") option->type_name("FILE");
  }
  // With a filter, get_subcommands lists the registered commands; without one it would list only
  // those already parsed, and nothing has been parsed yet.
  for (CLI::App* sub : command.get_subcommands([](const CLI::App*) { return true; })) {
    NameValues(*sub);
  }
}

/// "busdrive save" for the deepest command the parse had reached.
const CLI::App& DeepestCommand(const CLI::App& app, std::string& path) {
  path = kProgram;
  const CLI::App* at = &app;
  // Without a filter this gives the parsed commands only, so the walk follows the words that were
  // recognised.
  while (!at->get_subcommands().empty()) {
    at = at->get_subcommands().front();
    path += " " + at->get_name();
  }
  return *at;
}

/// For a word where a command was expected, or none: which one it is and which there are.
std::optional<std::string> UnknownCommand(const CLI::App& app) {
  std::string path;
  const CLI::App& at = DeepestCommand(app, path);
  const auto commands = at.get_subcommands([](const CLI::App*) { return true; });
  const std::vector<std::string> left = app.remaining(true);
  // A leftover such as "--sped" is an unknown option, not a command, and a command without
  // subcommands cannot lack one; both keep CLI11's own message.
  if (commands.empty() || (!left.empty() && left.front().starts_with("-"))) return std::nullopt;
  std::string names;
  for (const CLI::App* command : commands) {
    names += (names.empty() ? "" : ", ") + command->get_name();
  }
  if (left.empty()) return fmt::format("{}: a command is needed: {}", path, names);
  return fmt::format("{}: unknown command \"{}\"; the commands are {}", path, left.front(), names);
}

int UsageError(const CLI::App& app, const CLI::ParseError& error, std::ostream& err) {
  // Only these two error types are looked at for a wrong or missing command word; a bad value, for
  // one, keeps its own message.
  const bool wordsLeft = dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr ||
                         dynamic_cast<const CLI::RequiredError*>(&error) != nullptr;
  std::string path;
  DeepestCommand(app, path);
  const auto unknown = wordsLeft ? UnknownCommand(app) : std::nullopt;
  err << (unknown ? *unknown : fmt::format("{}: {}", path, error.what())) << '\n'
      << fmt::format("Run \"{} --help\" for more information.\n", path);
  return kExitUsage;
}

}  // namespace

const char* Version() { return BUSDRIVE_VERSION; }

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{"busdrive: drive the bus route, park in the bay, earn stars and coins.", kProgram};
  app.set_version_flag("--version", fmt::format("{} {}", kProgram, Version()));
  int exitCode = kExitSuccess;

  std::optional<std::string> saveDir;
  // DemoSaveFolder finds this option by its name, so the two must change together.
  app.add_option("--save-dir", saveDir,
                 "Save folder (default $BUSDRIVE_SAVE_DIR, else $XDG_DATA_HOME/busdrive;\n"
                 "the demo plays in a fresh temporary folder unless one is given)");

  RegisterSaveCommands(app, exitCode, out, err);
  RegisterDemoCommand(app, exitCode, out);
  RegisterPlayCommand(app, exitCode);
  RegisterReplayCommand(app, exitCode, out);
  RegisterValidateCommand(app, exitCode, out);
  // Comes after the registrations, since it reaches only the options and commands that exist by
  // now.
  NameValues(app);
  app.require_subcommand(0, 1);

  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
  try {
    // Help and version requests are thrown too, as types derived from ParseError, so they are
    // caught before it; otherwise they would end as usage errors.
    app.parse(reversed);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help, out, err);
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help, out, err);
  } catch (const CLI::CallForVersion& version) {
    return app.exit(version, out, err);
  } catch (const CLI::ParseError& error) {
    return UsageError(app, error, err);
  }

  // The main job: the demo of numbered level 1.
  if (app.get_subcommands().empty()) {
    DemoOptions demo;
    demo.saveDir = DemoSaveFolder(app, std::nullopt);
    exitCode = RunDemo(demo, out);
  }
  return exitCode;
}

}  // namespace busdrive
