/*
 * Checks both directions of the key names: the builders that put a number or vehicle name into a
 * key, and FindPrefKey, which recognises a name again and tells its type and whether it is
 * enciphered. The two must agree, or a saved entry would not be recognised by its name.
 */
#include "save/pref_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "save/pref_key_info.hpp"

namespace {

namespace K = Korvane::Utils::PrefKeys;
using Korvane::Utils::FindPrefKey;
using Korvane::Utils::PrefKeyInfo;
using Korvane::Utils::PrefType;

struct KeyText {
  std::string built;
  const char* expected;
};

TEST(PrefKeysTest, NumberedKeysPutTheNumberWhereTheGameDoes) {
  // Part keys start with a number, and an owned part has a second one at the end: 2, Horn and 1
  // give "2Horn1".
  const std::vector<KeyText> keys = {
      {K::Star(4), "Star4"},
      {K::Truck(2), "Truck2"},
      {K::TruckColor(0), "TruckColor0"},
      {K::TruckMinutes(11), "TruckMinutes11"},
      {K::TruckSeconds(11), "TruckSeconds11"},
      {K::Engine(0), "Engine0"},
      {K::Speed(3), "Speed3"},
      {K::Brake(9), "Brake9"},
      {K::FittedPart(0, K::PartKind::Exhaust), "0ExhaustID"},
      {K::FittedPart(2, K::PartKind::Horn), "2HornID"},
      {K::OwnedPart(2, K::PartKind::Horn, 1), "2Horn1"},
      {K::OwnedPart(10, K::PartKind::Ring, 0), "10Ring0"},
      {K::LevelStars(3), "Game_1_0_Stars3"},
      {K::TruckFuelLeft("bus_1"), "Game_1_0_TruckFuelLeftbus_1"},
  };
  for (const KeyText& key : keys) EXPECT_EQ(key.built, key.expected);
}

struct Lookup {
  std::string name;
  std::optional<PrefKeyInfo> info;
};

TEST(PrefKeysTest, CatalogueLookupKnowsFixedAndNumberedNamesOnly) {
  const PrefKeyInfo plainInt{PrefType::Int, false};
  const PrefKeyInfo plainFloat{PrefType::Float, false};
  // A number counts only as an int would be printed, so "Star-1" is known while "Star-0", a
  // leading zero as in "Game_1_0_Stars03" and the too large "Star99999999999" are not.
  // "TruckColor3" also starts with "Truck", but "Color3" is no number. Free text may follow
  // TruckFuelLeft, and case matters: "coins" is unknown.
  const std::vector<Lookup> lookups = {
      {"Game_1_0_Coins", PrefKeyInfo{PrefType::Int, true}},
      {"Game_1_0_GameMode", PrefKeyInfo{PrefType::Int, true}},
      {"Game_1_0_Stars12", PrefKeyInfo{PrefType::Int, true}},
      {"Game_1_0_TruckFuelLeftanything at all", PrefKeyInfo{PrefType::Float, true}},
      {"Coins", plainInt},
      {"PlayerName", PrefKeyInfo{PrefType::String, false}},
      {"DragIconPosX", plainFloat},
      {"TruckMinutes0", plainFloat},
      {"TruckColor3", plainInt},
      {"Truck3", plainInt},
      {"Star-1", plainInt},
      {"0ExhaustID", plainInt},
      {"12Roof4", plainInt},
      {"Sea", plainInt},
      {"Game_1_0_Stars", std::nullopt},
      {"Game_1_0_Stars03", std::nullopt},
      {"Star", std::nullopt},
      {"Star-0", std::nullopt},
      {"Star99999999999", std::nullopt},
      {"TruckColor", std::nullopt},
      {"2Hornid", std::nullopt},
      {"02HornID", std::nullopt},
      {"HornID", std::nullopt},
      {"2Wing1", std::nullopt},
      {"WalletMoney", std::nullopt},
      {"coins", std::nullopt},
  };
  for (const Lookup& lookup : lookups) {
    SCOPED_TRACE(lookup.name);
    EXPECT_EQ(FindPrefKey(lookup.name), lookup.info);
  }
}

}  // namespace
