/*
 * Turns the garage's JSON text into a GarageData and notes faults in the DataReader instead of
 * stopping at the first bad value. ParseGarageData parses the text, then passes the root object to
 * one function per section, and those fetch nested objects through Object and walk arrays through
 * ReadEach. Each function writes straight into the caller's structure, so after a false return it
 * can hold a mix of newly read and earlier values. The verdict comes from the reader's fault
 * count, not from the results of the single reads.
 */
#include <fmt/format.h>

#include <string>

#include <nlohmann/json.hpp>

#include "scenes/garage_loader.hpp"

namespace busdrive::scenes {
namespace {

using nlohmann::json;

// Returns a pointer into `parent`, so the parsed document must outlive it. Null tells the caller
// to skip the whole section: with "menu": 5 the fault is noted here and none of the menu's fields
// are looked up.
const json* Object(DataReader& reader, const json& parent, std::string_view key,
                   std::string_view entry) {
  const json* member = reader.Member(parent, key, entry);
  if (member && !member->is_object()) {
    reader.Fault(entry,
                 fmt::format("\"{}\" must be an object, not {}", key, DescribeJson(*member)));
    return nullptr;
  }
  return member;
}

// Each item of the array `key` through `read(item, itemLabel, out)`, which
// reports its own faults and returns whether the item was read.
template <class Item, class ReadItem>
void ReadEach(DataReader& reader, const json& object, std::string_view key, std::string_view entry,
              std::vector<Item>& out, ReadItem read) {
  const json* items = reader.Array(object, key, entry);
  if (!items) return;
  // Cleared only once the array is in hand, so when it can't be had the caller's vector keeps what
  // it held.
  out.clear();
  for (std::size_t i = 0; i < items->size(); ++i) {
    // Labels count from 1 for people reading the faults: index 0 of the horn's prices becomes:
    // parts, "horn", "prices" item 1.
    const std::string label = fmt::format("{}, \"{}\" item {}", entry, key, i + 1);
    Item value{};
    // A refused item leaves no gap, so later ones move down: [10, "x", 30] gives {10, 30}, with 30
    // at index 1. Its fault still fails the parse as a whole, so such a list never comes with a
    // true result.
    if (read((*items)[i], label, value)) out.push_back(std::move(value));
  }
}

void ReadInts(DataReader& reader, const json& object, std::string_view key, std::string_view entry,
              std::vector<std::int32_t>& out) {
  ReadEach(reader, object, key, entry, out,
           [&](const json& item, const std::string& label, std::int32_t& value) {
             // The range is tested on the wide type before narrowing: 3000000000 fits a long long
             // but exceeds INT32_MAX, so it is refused rather than wrapped. 5.0 is refused too,
             // because JSON numbers written with a fraction are not integers here.
             if (item.is_number_integer() && item.get<long long>() >= INT32_MIN &&
                 item.get<long long>() <= INT32_MAX) {
               value = item.get<std::int32_t>();
               return true;
             }
             reader.Fault(label, fmt::format("must be a whole number, not {}", DescribeJson(item)));
             return false;
           });
}

void ReadStrings(DataReader& reader, const json& object, std::string_view key,
                 std::string_view entry, std::vector<std::string>& out) {
  ReadEach(reader, object, key, entry, out,
           [&](const json& item, const std::string& label, std::string& value) {
             // An empty text counts as a fault, so it can't serve as a placeholder in a list such
             // as "locks".
             if (item.is_string() && !item.get<std::string>().empty()) {
               value = item.get<std::string>();
               return true;
             }
             reader.Fault(label, fmt::format("must be a text, not {}", DescribeJson(item)));
             return false;
           });
}

void ReadColors(DataReader& reader, const json& object, std::string_view key,
                std::string_view entry, std::vector<engine::Color>& out) {
  ReadEach(reader, object, key, entry, out,
           [&](const json& item, const std::string& label, engine::Color& value) {
             // The reader looks values up by key, but an array item has none, so the item is
             // copied into a one-member object and read back from there under its own label.
             const json wrapped{{"color", item}};
             return reader.Read(wrapped, "color", label, value);
           });
}

// The names are matched exactly, so "Box" is refused. On failure `out` keeps its earlier value.
bool ReadMesh(DataReader& reader, const json& piece, const std::string& entry,
              engine::MeshKind& out) {
  std::string mesh;
  if (!reader.Read(piece, "mesh", entry, mesh)) return false;
  if (mesh == "box") {
    out = engine::MeshKind::Box;
  } else if (mesh == "cylinder") {
    out = engine::MeshKind::Cylinder;
  } else if (mesh == "sphere") {
    out = engine::MeshKind::Sphere;
  } else {
    reader.Fault(
        entry,
        fmt::format("\"mesh\" must be \"box\", \"cylinder\" or \"sphere\", not \"{}\"", mesh));
    return false;
  }
  return true;
}

// Items, prices, locks and price labels are separate lists, and each is read even when another one
// had faults, so a single run can report them all.
void ReadKind(DataReader& reader, const json& parts, std::string_view key, PartKindData& out) {
  const json* kind = Object(reader, parts, key, "parts");
  if (!kind) return;
  const std::string entry = fmt::format("parts, \"{}\"", key);
  ReadEach(reader, *kind, "items", entry, out.items,
           [&](const json& item, const std::string& label, PartItemData& value) {
             if (!item.is_object()) {
               reader.Fault(label, fmt::format("must be an object, not {}", DescribeJson(item)));
               return false;
             }
             // The results of the field reads are ignored on purpose of position: an object with a
             // bad field stays in the list with that field's default, and the noted fault fails
             // the parse. Only an item that is no object at all is dropped.
             reader.Read(item, "name", label, value.name);
             ReadEach(reader, item, "pieces", label, value.pieces,
                      [&](const json& piece, const std::string& pieceLabel, PartPieceData& made) {
                        if (!piece.is_object()) {
                          reader.Fault(pieceLabel, fmt::format("must be an object, not {}",
                                                               DescribeJson(piece)));
                          return false;
                        }
                        ReadMesh(reader, piece, pieceLabel, made.mesh);
                        reader.Read(piece, "position", pieceLabel, made.position);
                        reader.ReadPositive(piece, "size", pieceLabel, made.size);
                        // Rotation is the one optional field of a piece. Without this test its
                        // absence would go to Read like that of a required field.
                        if (piece.contains("rotation")) {
                          reader.Read(piece, "rotation", pieceLabel, made.rotation);
                        }
                        reader.Read(piece, "color", pieceLabel, made.color);
                        return true;
                      });
             return true;
           });
  ReadInts(reader, *kind, "prices", entry, out.prices);
  ReadStrings(reader, *kind, "locks", entry, out.locks);
  ReadColors(reader, *kind, "priceLabels", entry, out.priceLabels);
}

void ReadMenu(DataReader& reader, const json& root, MenuData& out) {
  const json* menu = Object(reader, root, "menu", "top level");
  if (!menu) return;
  reader.Read(*menu, "startingScore", "menu", out.startingScore);
  reader.ReadPositive(*menu, "screen", "menu", out.screen);
  reader.Read(*menu, "storePage", "menu", out.storePage);
  reader.Read(*menu, "identifier", "menu", out.identifier);
}

void ReadGarage(DataReader& reader, const json& root, GarageSceneData& out) {
  const json* garage = Object(reader, root, "garage", "top level");
  if (!garage) return;
  reader.Read(*garage, "startingScore", "garage", out.startingScore);
  ReadEach(reader, *garage, "drivingScenes", "garage", out.drivingScenes,
           [&](const json& item, const std::string& label, DrivingSceneChoice& value) {
             if (!item.is_object()) {
               reader.Fault(label, fmt::format("must be an object, not {}", DescribeJson(item)));
               return false;
             }
             reader.Read(item, "label", label, value.label);
             reader.Read(item, "scene", label, value.scene);
             return true;
           });
  // The stand and the camera are read independently, so trouble in one doesn't hide faults in the
  // other.
  if (const json* stand = Object(reader, *garage, "stand", "garage")) {
    reader.Read(*stand, "position", "garage, \"stand\"", out.stand.position);
    reader.Read(*stand, "heading", "garage, \"stand\"", out.stand.heading);
  }
  if (const json* orbit = Object(reader, *garage, "orbitCamera", "garage")) {
    const char* label = "garage, \"orbitCamera\"";
    reader.ReadPositive(*orbit, "distance", label, out.orbitCamera.distance);
    reader.ReadPositive(*orbit, "minDistance", label, out.orbitCamera.minDistance);
    reader.ReadPositive(*orbit, "maxDistance", label, out.orbitCamera.maxDistance);
    reader.Read(*orbit, "yOffset", label, out.orbitCamera.yOffset);
    reader.Read(*orbit, "pinchSpeed", label, out.orbitCamera.pinchSpeed);
  }
}

void ReadUpgrades(DataReader& reader, const json& root, UpgradePricesData& out) {
  const json* upgrades = Object(reader, root, "upgrades", "top level");
  if (!upgrades) return;
  reader.ReadPositive(*upgrades, "maxUpgradeLevel", "upgrades", out.maxUpgradeLevel);
  ReadInts(reader, *upgrades, "enginePrice", "upgrades", out.enginePrice);
  ReadInts(reader, *upgrades, "speedPrice", "upgrades", out.speedPrice);
  ReadInts(reader, *upgrades, "brakePrice", "upgrades", out.brakePrice);
}

}  // namespace

bool ParseGarageData(std::string_view text, DataReader& reader, GarageData& out) {
  // The reader may already hold faults from earlier work, so success means that none were added: 2
  // before and 2 after is still a success.
  const std::size_t faultsBefore = reader.errors().size();
  json root;
  try {
    // The parser throws on malformed text. Catching it here turns that into a fault and a false
    // result, with `out` not yet touched.
    root = json::parse(text);
  } catch (const json::exception& error) {
    reader.Fault("file", fmt::format("malformed JSON: {}", error.what()));
    return false;
  }
  // Text such as [] or 5 is valid JSON and gets past the parser, but the key lookups below need an
  // object.
  if (!root.is_object()) {
    reader.Fault("top level", fmt::format("must be an object, not {}", DescribeJson(root)));
    return false;
  }
  ReadMenu(reader, root, out.menu);
  ReadGarage(reader, root, out.garage);
  // This pointer refers into `root`, which stays alive until the function returns. The five kinds
  // share one layout and differ only in key and target.
  if (const json* parts = Object(reader, root, "parts", "top level")) {
    ReadKind(reader, *parts, "exhaust", out.parts.exhaust);
    ReadKind(reader, *parts, "guard", out.parts.guard);
    ReadKind(reader, *parts, "horn", out.parts.horn);
    ReadKind(reader, *parts, "roof", out.parts.roof);
    ReadKind(reader, *parts, "ring", out.parts.ring);
  }
  ReadColors(reader, root, "palette", "top level", out.palette);
  ReadUpgrades(reader, root, out.upgrades);
  ReadEach(reader, root, "vehicles", "top level", out.vehicles,
           [&](const json& item, const std::string& label, VehicleUpgradeData& value) {
             if (!item.is_object()) {
               reader.Fault(label, fmt::format("must be an object, not {}", DescribeJson(item)));
               return false;
             }
             reader.Read(item, "enginePower", label, value.enginePower);
             reader.Read(item, "maxSpeed", label, value.maxSpeed);
             reader.Read(item, "brakeUpgrade", label, value.brakeUpgrade);
             return true;
           });
  return reader.errors().size() == faultsBefore;
}

}  // namespace busdrive::scenes
