#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string>

#include "app/demo_command.hpp"
#include "app/play_command.hpp"
#include "app/save_commands.hpp"
#include "app/validate_command.hpp"

int main(int argc, char** argv) {
  CLI::App app{"busdrive: drive the bus route, park in the bay, earn stars and coins."};
  int exitCode = 0;

  std::optional<std::string> saveDir;
  app.add_option("--save-dir", saveDir,
                 "Save folder (default $BUSDRIVE_SAVE_DIR, else $XDG_DATA_HOME/busdrive;\n"
                 "the demo plays in a fresh temporary folder unless given)");

  RegisterSaveCommands(app, exitCode);
  RegisterDemoCommand(app, exitCode);
  RegisterPlayCommand(app, exitCode);
  RegisterValidateCommand(app, exitCode);
  app.require_subcommand(0, 1);
  CLI11_PARSE(app, argc, argv);

  // The main job: the demo of numbered level 1 from a fresh save.
  if (app.get_subcommands().empty()) {
    busdrive::DemoOptions demo;
    demo.saveDir = saveDir;
    exitCode = busdrive::RunDemo(demo, std::cout);
  }
  return exitCode;
}
