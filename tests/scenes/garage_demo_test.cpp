/*
 * Plays the whole garage demo in a temporary save folder and checks the report it prints, then
 * checks that --garage is refused together with level choices. The first test judges only the exit
 * code and text, not the garage's objects. The refusal is tested both in the command-line parser
 * and in PlayGarageDemo, since options can be filled in without the parser.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/demo_command.hpp"
#include "app/garage_demo.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

TEST(GarageDemo, GoesFromTheMenuThroughTheGarageToAFinishedLevelWithTheCustomisedTruck) {
  testing_support::TempFolder save("garage-demo");
  busdrive::DemoOptions options;
  options.garage = true;
  options.saveDir = save.path().string();
  std::ostringstream out;
  const busdrive::DemoRun run = busdrive::PlayGarageDemo(options, out);
  EXPECT_EQ(run.exitCode, 0) << out.str();
  // In the order they happen.
  std::size_t at = 0;
  // Short entries such as " %" and "level 1 loaded: " pin only the fixed part of a line. The
  // amounts depend on each other: 500 coins plus the 2000 given make 2,500, exactly the price of
  // truck 1, which leaves 0.
  for (const char* fragment : {
           "main menu \"Giris\": first-run defaults written (\"Coins\" = 1000",
           "garage: the stand shows truck 0 \"Hauler\" (owned), price 0 $; coins 500 $ (trucks), "
           "garage money 1,000 $ (parts and upgrades)",
           "next: truck 1 \"Tipper\", locked, price 2500 $",
           "the coin wallet is given 2000 coins (GiveCoins): 2,500 $",
           "bought truck 1 for 2500 coins: coins 0 $",
           "Exhaust: bought and fitted \"Tall Stack\" for 400",
           "Rings: bought and fitted \"Chrome Rings\" for 200",
           "painted truck 1 with palette colour 5",
           "upgrades: engine 1 /10, top speed 1 /10, brakes 1 /10",
           "driving truck 1 to \"Day_Scene\"",
           " %",
           "level 1 loaded: ",
           "Day_Scene: the player's \"Coach\" carries exhaust Tall Stack (1); guard Bull Bar (1); "
           "horn Air Horn (1); roof Light Bar (1); rings Chrome Rings (1); paint (0.12, 0.12, "
           "0.14)",
           "level 1 finished: ",
           "truck yard \"drift\": the truck carries exhaust Tall Stack (1)",
           "its tuning: engine power 3570 (stock 3400), top speed 76 mph (stock 74), brake power "
           "3432 (stock 3300)",
           "saved entries that changed:\n",
           "  1ExhaustID = 1 (int, new)\n",
           "  Engine1 = 1 (int, new)\n",
           "  Truck1 = 3 (int, new)\n",
           "  TruckColor1 = 5 (int, new)\n",
           "  TruckID = 1 (int, new)\n",
           "the garage run and level 1 were finished\n",
       }) {
    // Searching from the last match enforces the order. A missing fragment leaves `at` where it
    // was, so the later ones are still checked.
    const std::size_t found = out.str().find(fragment, at);
    EXPECT_NE(found, std::string::npos) << fragment << "\n" << out.str();
    if (found != std::string::npos) at = found;
  }
}

TEST(GarageDemo, GoesWithoutTheLevelChoices) {
  CLI::App app;
  int exitCode = -1;
  std::ostringstream out;
  RegisterDemoCommand(app, exitCode, out);
  // CLI11 takes a vector of arguments in reverse order, so this is `demo --garage --level 2`.
  EXPECT_THROW(app.parse(std::vector<std::string>{"2", "--level", "--garage", "demo"}),
               CLI::ExcludesError);
  busdrive::DemoOptions options;
  options.garage = true;
  options.levels = 2;
  EXPECT_EQ(busdrive::PlayGarageDemo(options, out).exitCode, 2);
  // `out` was also given to the registered command, so equality shows that the rejected parse
  // printed nothing.
  EXPECT_EQ(out.str(),
            "demo: --garage plays level 1 after the garage; it goes without --level, --levels "
            "and --endless\n");
}

}  // namespace
