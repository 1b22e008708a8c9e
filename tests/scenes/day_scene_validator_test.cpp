/*
 * Pins down which Day_Scene data the loader accepts and the exact wording of its complaints. Most
 * tests take the shipped JSON, spoil it in one place, turn it back into text and load that, so
 * text parsing and validation both take part. A large table pairs each spoiling step with a
 * message that must appear among the errors. Tests outside the table cover broken JSON, numbers
 * too big to read, an absent file, a file without scenery, and the order of several faults in one
 * file. Many messages quote shipped names and values, so changing the shipped data can mean
 * changing the expected texts.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "scenes/day_scene_loader.hpp"

namespace {

using busdrive::scenes::DaySceneLoad;
using nlohmann::json;

// The loader puts this name in front of its messages; no such file is opened.
constexpr const char* kFile = "fixture.json";

// Parses afresh at each call, so one test's changes cannot reach the next.
json Shipped() { return json::parse(busdrive::scenes::BuiltInDaySceneText()); }

// The change is made on the parsed tree and the result written out as text again, because the
// loader takes text. Take care with keys when adding a mutation: indexing a JSON object with an
// unknown key quietly adds it, so a misspelt key spoils nothing and the expected message does not
// appear.
DaySceneLoad LoadMutated(const std::function<void(json&)>& mutate) {
  json data = Shipped();
  mutate(data);
  return busdrive::scenes::LoadDaySceneData(data.dump(2), kFile);
}

// An empty list gives an empty string. Comparing the joined text with "" thus checks that there
// are no errors and prints them all if there are.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

TEST(DaySceneData, ShippedFileHasNoFault) {
  const DaySceneLoad load = busdrive::scenes::LoadBuiltInDayScene();
  // Data present and errors absent are checked separately, since a load could get just one of them
  // right.
  EXPECT_TRUE(load.data.has_value());
  EXPECT_EQ(Joined(load.errors), "");
}

// One row of the table: a name for the test, the change to make, and the expected message. The
// change is a std::function so that each row can carry its own lambda.
struct FaultCase {
  const char* name;
  std::function<void(json&)> mutate;
  /// One of the messages, in full.
  std::string message;
};

// Prints the row's name in test output, as the function inside cannot be printed usefully.
void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }

class DaySceneFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DaySceneFaults, AreRejectedWithFileEntryAndFault) {
  const DaySceneLoad load = LoadMutated(GetParam().mutate);
  EXPECT_FALSE(load.data.has_value()) << "a file with a fault is never used";
  // One change can cause further faults, such as a removed stop that levels still refer to. The
  // message only has to be among the errors, but it must match in full.
  EXPECT_NE(std::find(load.errors.begin(), load.errors.end(), GetParam().message),
            load.errors.end())
      << "expected: " << GetParam().message << "\nfound:\n"
      << Joined(load.errors);
}

// Indices in the changes count from 0 while the messages count from 1, so stopGroups[2] is
// reported as "stop group 3". Some messages contain computed values: the first route is about 186
// m long, so a spacing of 1e-7 m gives 1.86e+09 checkpoints. When a row is added, its change
// should keep clear of other limits, so that the fault it names is the one being tested.
const FaultCase kFaults[] = {
    {"GroupOfOneStop", [](json& d) { d["stopGroups"][2]["stops"].erase(1); },
     "fixture.json: stop group 3 \"Park\": has 1 stop; a group needs at least two"},
    {"GroupWithoutStops", [](json& d) { d["stopGroups"][5]["stops"] = json::array(); },
     "fixture.json: stop group 6 \"School\": has 0 stops; a group needs at least two"},
    {"UnknownStartStop", [](json& d) { d["levels"][0]["start"] = "Nowhere"; },
     "fixture.json: level 1: its start stop \"Nowhere\" does not exist"},
    {"UnknownEndStop", [](json& d) { d["levels"][3]["end"] = "Airport"; },
     "fixture.json: level 4: its end stop \"Airport\" does not exist"},
    {"UnknownRoute", [](json& d) { d["levels"][1]["route"] = "Ring Road"; },
     "fixture.json: level 2: its route \"Ring Road\" does not exist"},
    {"RouteWithoutPoint", [](json& d) { d["routes"][0]["checkpointSpacing"] = 500; },
     "fixture.json: route 1 \"Market to Station\": has no Point checkpoint: no leg is as long "
     "as its \"checkpointSpacing\" of 500 m"},
    {"TimeLimitOfZero",
     [](json& d) {
       // The limit is made of both fields, so both must be zeroed; either one alone could leave a
       // valid time.
       d["levels"][2]["minutes"] = 0;
       d["levels"][2]["seconds"] = 0;
     },
     "fixture.json: level 3: time limit is zero (0 minutes, 0 seconds)"},
    {"EndlessTimeLimitOfZero",
     [](json& d) {
       // The same rule for endless levels, which are checked under their own label.
       d["endlessLevels"][6]["minutes"] = 0;
       d["endlessLevels"][6]["seconds"] = 0;
     },
     "fixture.json: endless level 7: time limit is zero (0 minutes, 0 seconds)"},
    {"NegativeTimeLimit",
     [](json& d) {
       // Two minutes less ten seconds would still leave 110 s, but a negative part is refused even
       // when the total is positive.
       d["levels"][4]["minutes"] = 2;
       d["levels"][4]["seconds"] = -10;
     },
     "fixture.json: level 5: time limit below zero (2 minutes, -10 seconds)"},
    {"CoinsBelowZero", [](json& d) { d["levels"][1]["coins"] = -5; },
     "fixture.json: level 2: coin reward below zero (-5)"},
    {"EndlessCoinsBelowZero", [](json& d) { d["endlessLevels"][0]["coins"] = -1; },
     "fixture.json: endless level 1: coin reward below zero (-1)"},
    {"StartAndEndTheSame", [](json& d) { d["levels"][0]["end"] = "Market Northbound"; },
     "fixture.json: level 1: starts and ends at the same stop \"Market Northbound\""},
    {"RouteAwayFromStartStop", [](json& d) { d["levels"][0]["start"] = "Market Southbound"; },
     "fixture.json: level 1: route \"Market to Station\" begins 7.0 m away from the bay of its "
     "start stop \"Market Southbound\" (at most 3 m)"},
    {"UnknownEndlessGroup", [](json& d) { d["endlessLevels"][2]["group"] = "Airport"; },
     "fixture.json: endless level 3: its stop group \"Airport\" does not exist"},
    {"EndlessStartOutsideItsGroup", [](json& d) { d["endlessLevels"][0]["group"] = "Station"; },
     "fixture.json: endless level 1: its start stop \"Market Southbound\" is not a stop of its "
     "group \"Station\""},
    {"StopNameUsedTwice",
     [](json& d) { d["stopGroups"][1]["stops"][0]["name"] = "Market Northbound"; },
     "fixture.json: stop 3 \"Market Northbound\": the name is already used by another stop"},
    {"NoLevels", [](json& d) { d["levels"] = json::array(); },
     "fixture.json: top level: \"levels\" is empty"},
    {"NoBuses", [](json& d) { d["buses"] = json::array(); },
     "fixture.json: top level: \"buses\" is empty"},
    {"BusTooLongForTheBays",
     [](json& d) {
       // The last of the three numbers is the length. At 16 m the coach fills the bay so fully
       // that it has 0.00 m of play along it, where 0.5 m is needed.
       d["buses"][1]["bodySize"] = {2.55, 3.2, 16.0};
     },
     "fixture.json: bus 2 \"Coach\": cannot park in the bays: it would have to stand within "
     "0.00 m of a bay's centre along the bay (at least 0.5 m is needed)"},
    {"RoadsOutOfOrder",
     [](json& d) {
       // The same four avenues with the first two swapped, so their order is the only thing wrong.
       d["town"]["avenues"] = {-50, -150, 50, 150};
     },
     "fixture.json: town: \"avenues\" must be in ascending order"},
    {"NegativeStartingBalance", [](json& d) { d["wallet"]["coinsToStart"] = -1; },
     "fixture.json: wallet: \"coinsToStart\" below zero (-1)"},
    {"EndlessSpawnInTheStartBay",
     [](json& d) {
       // Puts the spawn right in the bay of the level's own start stop, where the first bus in the
       // list already touches it.
       d["endlessLevels"][2]["spawn"]["position"] = {46.5, 0};
     },
     "fixture.json: endless level 3: its spawn puts bus \"City Bus\" in the bay of stop "
     "\"Station Southbound\"; an endless level must start clear of every bay"},
    {"EndlessSpawnTouchingAnotherBay",
     [](json& d) {
       // Only the longer coach reaches the volumes of the bay ahead.
       d["endlessLevels"][2]["spawn"]["position"] = {-53.5, 12.9};
     },
     "fixture.json: endless level 3: its spawn puts bus \"Coach\" in the bay of stop "
     "\"Market Southbound\"; an endless level must start clear of every bay"},
    {"MinimapLimitsReversed", [](json& d) { d["minimap"]["minSize"] = 300; },
     "fixture.json: minimap: \"minSize\" 300 must be below \"maxSize\" 225"},
    {"MinimapDefaultBeyondTheLimits", [](json& d) { d["minimap"]["defaultSize"] = 90; },
     "fixture.json: minimap: \"defaultSize\" 90 is outside the zoom limits 100 to 225"},
    {"MapCameraAmongTheRoofs", [](json& d) { d["picker"]["height"] = 26; },
     "fixture.json: picker: \"height\" 26 m is not above the tallest building (26 m)"},
    // Faults of form: missing, mistyped and out-of-range fields.
    {"MissingField", [](json& d) { d["levels"][0].erase("coins"); },
     "fixture.json: level 1: \"coins\" is missing"},
    {"MissingSection", [](json& d) { d.erase("routes"); },
     "fixture.json: top level: \"routes\" is missing"},
    {"MissingMapField", [](json& d) { d["minimap"].erase("zoomStep"); },
     "fixture.json: minimap: \"zoomStep\" is missing"},
    {"WaypointLengthOfZero", [](json& d) { d["picker"]["metresPerWaypoint"] = 0; },
     "fixture.json: picker: \"metresPerWaypoint\" must be above zero, not 0"},
    {"NumberAsText", [](json& d) { d["levels"][0]["minutes"] = "two"; },
     "fixture.json: level 1: \"minutes\" must be a number, not a string"},
    {"FractionalCoins", [](json& d) { d["levels"][0]["coins"] = 2.5; },
     "fixture.json: level 1: \"coins\" must be a whole number, not the number 2.5"},
    {"EmptyName", [](json& d) { d["routes"][3]["name"] = ""; },
     "fixture.json: route 4: \"name\" is empty"},
    {"NameNotAString", [](json& d) { d["stopGroups"][3]["name"] = 4; },
     "fixture.json: stop group 4: \"name\" must be a string, not the number 4"},
    {"PositionNotAPair", [](json& d) { d["stopGroups"][0]["stops"][1]["bay"]["position"] = {1}; },
     "fixture.json: stop group 1 \"Market\", stop 2 \"Market Southbound\", \"bay\": \"position\" "
     "must be an array of two numbers, not an array of 1"},
    {"PathOfOnePoint",
     [](json& d) {
       // The outer braces form an array that holds a single [x, z] pair. The JSON library makes an
       // object out of nested braces only if each inner list is a pair starting with a string, so
       // this stays an array.
       d["routes"][2]["path"] = {{0, -53.5}};
     },
     "fixture.json: route 3 \"Harbour to Park, east side\": \"path\" needs at least two points, "
     "not 1"},
    {"PathPointNotAPair", [](json& d) { d["routes"][1]["path"][1] = "north"; },
     "fixture.json: route 2 \"Station to Hospital\": \"path\" must hold [x, z] pairs; item 2 is "
     "a string"},
    {"LevelNotAnObject", [](json& d) { d["levels"][1] = 7; },
     "fixture.json: level 2: must be an object, not the number 7"},
    {"SizeOfZero", [](json& d) { d["town"]["roadWidth"] = 0; },
     "fixture.json: town: \"roadWidth\" must be above zero, not 0"},
    {"ColourOutOfRange",
     [](json& d) {
       // The number of components is right and only the 2.0 is out of range. The message states
       // the permitted form in full but describes the value just by its length, 3.
       d["buses"][0]["paint"] = {1.0, 2.0, 0.0};
     },
     "fixture.json: bus 1 \"City Bus\": \"paint\" must be an array of three or four numbers "
     "from 0 to 1, not an array of 3"},
    {"TopLevelNotAnObject", [](json& d) { d = json::array(); },
     "fixture.json: top level: must be an object, not an empty array"},
    // Limits: values that would overflow a count or build beyond the town.
    {"SpacingBeyondTheCount", [](json& d) { d["routes"][0]["checkpointSpacing"] = 1e-30; },
     "fixture.json: route 1 \"Market to Station\": its \"checkpointSpacing\" of 1e-30 m gives "
     "1.86e+32 checkpoints; a route may have at most 500"},
    {"SpacingOfTooManyCheckpoints", [](json& d) { d["routes"][0]["checkpointSpacing"] = 1e-7; },
     "fixture.json: route 1 \"Market to Station\": its \"checkpointSpacing\" of 1e-07 m gives "
     "1.86e+09 checkpoints; a route may have at most 500"},
    {"PathPointOutsideTheTown",
     [](json& d) {
       // 1e30 is a perfectly readable number, so parsing lets it through and the town's bounds
       // have to stop it.
       d["routes"][1]["path"][1] = {53.5, 1e30};
     },
     "fixture.json: route 2 \"Station to Hospital\": \"path\" point 2 (53.5, 1e+30) lies "
     "outside the town: x must be within 180 m and z within 180 m of 0"},
    {"StopOutsideTheTown",
     [](json& d) {
       // One metre past the limit of 180 m, which pins the boundary closely. The stop is named by
       // its number over all groups, not within its own group.
       d["stopGroups"][0]["stops"][1]["bay"]["position"] = {-181, 0};
     },
     "fixture.json: stop 2 \"Market Southbound\": its bay (-181, 0) lies outside the town: x "
     "must be within 180 m and z within 180 m of 0"},
    {"SpawnOutsideTheTown",
     [](json& d) {
       // Only z is out of bounds; one coordinate is enough for the position to be refused.
       d["endlessLevels"][1]["spawn"]["position"] = {0, 400};
     },
     "fixture.json: endless level 2: its spawn (0, 400) lies outside the town: x must be within "
     "180 m and z within 180 m of 0"},
    {"RoadOutsideTheTown",
     [](json& d) {
       // The list stays in ascending order, so the road at 250 m breaks the bounds and not the
       // rule on order.
       d["town"]["streets"] = {-150, -50, 50, 250};
     },
     "fixture.json: town: \"streets\" has a road at 250 m, outside the town (within 180 m of 0)"},
    {"TownTooBig",
     [](json& d) {
       // 3e38 still fits in a float, whose largest value is about 3.4e38, so no overflow gives it
       // away and an explicit limit is needed.
       d["town"]["groundSize"] = {3e38, 360};
     },
     "fixture.json: town: \"groundSize\" 3e+38 x 360 m is bigger than 10000 m a side"},
    {"TooManyRoutes",
     [](json& d) {
       while (d["routes"].size() <= 256) d["routes"].push_back(d["routes"][0]);
     },
     "fixture.json: top level: \"routes\" has 257 items; at most 256"},
    {"TooManyRoads",
     [](json& d) {
       // Adds 61 avenues to the shipped 4, which makes 65, one more than allowed. They run from
       // 151 to 157 m, ascending and inside the town, so that neither of those rules is broken as
       // well.
       for (int i = 0; i < 61; ++i) d["town"]["avenues"].push_back(151 + i * 0.1);
     },
     "fixture.json: town: \"avenues\" has 65 items; at most 64"},
    {"TooManyBuildingsPerSide", [](json& d) { d["town"]["buildingsPerSide"] = 2000000000; },
     "fixture.json: town: \"buildingsPerSide\" is 2000000000; at most 16"},
    {"TooManyPassengers", [](json& d) { d["bay"]["passengers"] = 17; },
     "fixture.json: bay: \"passengers\" is 17; at most 16"},
    {"TimeLimitTooLong", [](json& d) { d["levels"][0]["minutes"] = 1e30; },
     "fixture.json: level 1: time limit of 1e+30 minutes, 0 seconds is above 600 minutes"},
    {"CoinRewardTooLarge", [](json& d) { d["endlessLevels"][0]["coins"] = 2147483647; },
     "fixture.json: endless level 1: coin reward of 2147483647 is above 1000000"},
    {"StartingBalanceTooLarge", [](json& d) { d["wallet"]["coinsToStart"] = 2000000; },
     "fixture.json: wallet: \"coinsToStart\" is 2000000; at most 1000000"},
    {"WaypointLengthTooLarge", [](json& d) { d["picker"]["metresPerWaypoint"] = 5000000; },
     "fixture.json: picker: \"metresPerWaypoint\" is 5000000; at most 1000"},
    // The scenery effects.
    {"SceneryNotAnObject", [](json& d) { d["scenery"] = 3; },
     "fixture.json: scenery: must be an object, not the number 3"},
    {"SceneryFieldMissing", [](json& d) { d["scenery"]["lamps"].erase("height"); },
     "fixture.json: scenery, \"lamps\": \"height\" is missing"},
    {"PropOfUnknownKind", [](json& d) { d["scenery"]["props"][1]["kind"] = "carousel"; },
     "fixture.json: scenery, prop 2: \"kind\" \"carousel\" is not \"windmill\", \"fan\" or "
     "\"sign\""},
    {"PropSpinningTooFast", [](json& d) { d["scenery"]["props"][0]["degreesPerSecond"] = -1e9; },
     "fixture.json: scenery, prop 1: \"degreesPerSecond\" of -1000000000 is beyond 3600"},
    {"LampOutsideTheTown",
     [](json& d) {
       // The fourth lamp by index 3. Unlike the messages for stops and spawns, this one ends
       // without spelling out the bounds.
       d["scenery"]["lamps"]["places"][3]["position"] = {0, 500};
     },
     "fixture.json: scenery, lamp 4: its position (0, 500) lies outside the town"},
    {"TooManyLamps",
     [](json& d) {
       // Taken by reference, so the additions land in the document and not in a copy. The loop
       // stops at 257 entries, one above the limit, however many the shipped file holds.
       auto& places = d["scenery"]["lamps"]["places"];
       while (places.size() <= 256) places.push_back(places[0]);
     },
     "fixture.json: scenery, \"lamps\": \"places\" has 257 items; at most 256"},
    {"WaterScrollingTooFast",
     [](json& d) {
       // A single component beyond the limit is enough, although the other is zero.
       d["scenery"]["water"][0]["scrollSpeed"] = {0, 50};
     },
     "fixture.json: scenery, water 1: \"scrollSpeed\" of 50 is beyond 10"},
    {"FlareTooLarge", [](json& d) { d["scenery"]["sunFlare"]["size"] = 3; },
     "fixture.json: scenery, \"sunFlare\": \"size\" of 3 is beyond 1"},
    {"WindowLargerThanItsCell",
     [](json& d) {
       // Only the first of the two numbers exceeds its spacing, and the message does not say which
       // of them it was.
       d["scenery"]["facades"]["windowSize"] = {5, 1};
     },
     "fixture.json: scenery, \"facades\": a \"windowSize\" is larger than its \"windowSpacing\""},
    {"QualityLevelBelowZero", [](json& d) { d["scenery"]["quality"]["facades"] = -1; },
     "fixture.json: scenery, \"quality\": \"facades\" is -1; it must be 0 to 16"},
    {"RoadOfUnknownAsphalt", [](json& d) { d["scenery"]["roads"]["pieces"][1]["asphalt"] = "tar"; },
     "fixture.json: scenery, road piece 2: its asphalt \"tar\" does not exist"},
    {"RoadOfUnknownMarkings",
     [](json& d) { d["scenery"]["roads"]["default"]["markings"] = "zigzag"; },
     "fixture.json: scenery, \"roads\", \"default\": \"markings\" \"zigzag\" is not "
     "\"none\", \"dashed\", \"solid\" or \"edges\""},
    {"RoadPieceNotInTheTown", [](json& d) { d["scenery"]["roads"]["pieces"][0]["at"] = -100; },
     "fixture.json: scenery, road piece 1: the town has no avenue at -100 m"},
    {"RoadPieceListedTwice",
     [](json& d) {
       // A copy of the first piece goes to the end, so the fault is reported for the later entry:
       // three shipped pieces make the copy number 4.
       auto& pieces = d["scenery"]["roads"]["pieces"];
       pieces.push_back(pieces[0]);
     },
     "fixture.json: scenery, road piece 4: the avenue at -150 m is already listed"},
    {"AsphaltNamedTwice",
     [](json& d) {
       // As with the road pieces, the repeated entry is blamed and not the first one, so the copy
       // at the end is asphalt 4.
       auto& asphalts = d["scenery"]["roads"]["asphalts"];
       asphalts.push_back(asphalts[0]);
     },
     "fixture.json: scenery, asphalt 4: the name \"asphalt\" is already used by another asphalt"},
    {"LinesWiderThanAQuarterOfTheRoad", [](json& d) { d["scenery"]["roads"]["lineWidth"] = 4; },
     "fixture.json: scenery, \"roads\": \"lineWidth\" of 4 is beyond 3.5"},
};

// The row's name becomes the end of the test's name, so it must be unique in the table and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Validator, DaySceneFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DaySceneData, AFileWithoutSceneryHasNoEffects) {
  // Scenery is the optional section: leaving it out is valid and yields an empty optional. Scenery
  // that is present but malformed is a fault, as the table shows, and so is a missing "routes"
  // section.
  const DaySceneLoad load = LoadMutated([](json& d) { d.erase("scenery"); });
  ASSERT_TRUE(load.data.has_value()) << Joined(load.errors);
  EXPECT_FALSE(load.data->scenery.has_value());
}

TEST(DaySceneData, MalformedJsonNamesTheFileAndWhere) {
  std::string text(busdrive::scenes::BuiltInDaySceneText());
  // Cutting the text in half leaves objects and arrays unclosed, so it cannot be valid JSON.
  text.resize(text.size() / 2);
  const DaySceneLoad load = busdrive::scenes::LoadDaySceneData(text, kFile);
  EXPECT_FALSE(load.data.has_value());
  // Nothing can be validated without a parsed document, so there must be exactly one error. Only
  // its beginning is compared, because the line and the rest depend on where the shipped text
  // happens to be cut.
  ASSERT_EQ(load.errors.size(), 1u);
  EXPECT_TRUE(
      load.errors[0].starts_with("fixture.json: file: malformed JSON: parse error at line "))
      << load.errors[0];
}

// One piece of the shipped text and its replacement, which holds a number no double can store. The
// text to replace must match the shipped file character for character, spaces included.
struct UnreadableNumber {
  const char* from;  // replaced at its first occurrence
  const char* to;
  std::string message;
};

// These cases edit the text directly, because a parsed JSON value could not carry the number: a
// double ends near 1.8e308, and 1e400 lies beyond it. The place is given as a path counted from 0,
// such as routes[0], unlike the entry numbers from 1 in the validation messages.
TEST(DaySceneData, ANumberBeyondADoubleNamesTheFileAndWhereItStands) {
  const UnreadableNumber cases[] = {
      {"\"checkpointSpacing\": 12", "\"checkpointSpacing\": 1e400",
       "fixture.json: routes[0].checkpointSpacing: unreadable JSON: number overflow parsing "
       "'1e400'"},
      {"[-150, -50, 50, 150]", "[-150, -50, 1e400, 150]",
       "fixture.json: town.avenues[2]: unreadable JSON: number overflow parsing '1e400'"},
      {"\"position\": [-53.5, 0]", "\"position\": [-53.5, -1e400]",
       "fixture.json: stopGroups[0].stops[1].bay.position[1]: unreadable JSON: number overflow "
       "parsing '-1e400'"},
  };
  for (const UnreadableNumber& test : cases) {
    SCOPED_TRACE(test.to);
    std::string text(busdrive::scenes::BuiltInDaySceneText());
    const std::size_t at = text.find(test.from);
    // Stops the test if the shipped file no longer contains the text to replace; the replacement
    // below needs a valid position.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string_view(test.from).size(), test.to);
    const DaySceneLoad load = busdrive::scenes::LoadDaySceneData(text, kFile);
    EXPECT_FALSE(load.data.has_value());
    // The whole error list is compared, so the unreadable number must be the only thing reported.
    EXPECT_EQ(Joined(load.errors), test.message + "\n");
  }
}

TEST(DaySceneData, EveryFaultOfAFileIsReportedInOnePass) {
  // Three things are spoiled: a reward, a time limit and a stop group. Removing the second Market
  // stop also leaves two endless levels pointing at a stop that is gone, so five messages are
  // expected.
  const DaySceneLoad load = LoadMutated([](json& d) {
    d["levels"][0]["coins"] = -1;
    d["levels"][1]["minutes"] = 0;
    d["levels"][1]["seconds"] = 0;
    d["stopGroups"][0]["stops"].erase(1);
  });
  // The order is part of the check. Stop groups come first, then levels, then endless levels,
  // although the changes above were made in a different order.
  EXPECT_EQ(Joined(load.errors),
            "fixture.json: stop group 1 \"Market\": has 1 stop; a group needs at least two\n"
            "fixture.json: level 1: coin reward below zero (-1)\n"
            "fixture.json: level 2: time limit is zero (0 minutes, 0 seconds)\n"
            "fixture.json: endless level 1: its start stop \"Market Southbound\" does not exist\n"
            "fixture.json: endless level 6: its end stop \"Market Southbound\" does not exist\n");
}

TEST(DaySceneData, FileThatCannotBeReadIsOneFault) {
  // The given path takes the place of the file name in the message, and the absent file is
  // reported as an error in the list, like any other fault.
  const DaySceneLoad load = busdrive::scenes::LoadDaySceneFile("/nonexistent/day_scene.json");
  EXPECT_FALSE(load.data.has_value());
  EXPECT_EQ(Joined(load.errors), "/nonexistent/day_scene.json: file: does not exist\n");
}

}  // namespace
