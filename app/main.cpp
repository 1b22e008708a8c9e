#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "app/countdown_scene.hpp"
#include "app/save_commands.hpp"
#include "platform/prefs/preference_store.hpp"

int main(int argc, char** argv) {
  CLI::App app{"busdrive: drive the bus route, park in the bay, earn stars and coins."};
  int exitCode = 0;

  std::optional<std::string> saveDir;
  app.add_option("--save-dir", saveDir,
                 "Save folder (default $BUSDRIVE_SAVE_DIR, else $XDG_DATA_HOME/busdrive)");

  RegisterSaveCommands(app, exitCode);
  app.require_subcommand(0, 1);
  CLI11_PARSE(app, argc, argv);

  if (app.get_subcommands().empty()) {
    exitCode = busdrive::RunCountdown(engine::ResolveSaveFolder(saveDir));
  }
  return exitCode;
}
