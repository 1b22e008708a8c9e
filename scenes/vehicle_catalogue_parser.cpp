/*
 * Reads the JSON text of a vehicle catalogue into its structs, working from the top level down
 * through each vehicle, its truck and its wheel set, and then the trailer. Every step gets the
 * same reader and a label for the entry it is in, so a fault names its place in the document. A
 * fault does not stop the reading unless the document itself cannot be parsed, so one pass can
 * report many. Success is judged at the end by whether the reader's fault count has grown.
 */
#include <fmt/format.h>

#include <string>

#include <nlohmann/json.hpp>

#include "scenes/vehicle_catalogue.hpp"

namespace busdrive::scenes {
namespace {

using nlohmann::json;

// "vehicle 2", or "vehicle 2 "Tipper"" when it carries a name.
std::string Label(std::string_view kind, std::size_t index, const json& entry) {
  // Counted from one for people, while the lists count from zero. ReadList asks for the label
  // before it has checked the item, so an entry may be any JSON value; one that is no object, or
  // whose name is no string, gets the number alone.
  std::string label = fmt::format("{} {}", kind, index + 1);
  if (const auto name = entry.is_object() ? entry.find("name") : entry.end();
      entry.is_object() && name != entry.end() && name->is_string()) {
    label += fmt::format(" \"{}\"", name->get<std::string>());
  }
  return label;
}

// The object member `key`, or null (reported).
bool IsPoint(const json& value) {
  // True only for an array of exactly three numbers. ReadPoints relies on this, as nlohmann's
  // get<float>() throws on a value such as a string.
  if (!value.is_array() || value.size() != 3) return false;
  for (const json& number : value) {
    if (!number.is_number()) return false;
  }
  return true;
}

// An array of [x, y, z] points.
void ReadPoints(DataReader& reader, const json& object, std::string_view key,
                std::string_view entry, std::vector<engine::Vector3>& out) {
  const json* items = reader.Array(object, key, entry);
  if (!items) return;
  // Emptied only once the array is found, so without one the caller's list stays as it was.
  out.clear();
  for (std::size_t i = 0; i < items->size(); ++i) {
    const json& item = (*items)[i];
    if (!IsPoint(item)) {
      reader.Fault(entry, fmt::format("\"{}\" item {} must be an array of three numbers, not {}",
                                      key, i + 1, DescribeJson(item)));
      // A bad point is reported and skipped, and the rest are still checked. With item 2 of 3 bad,
      // two points are kept and the fault names item 2; the grown fault count then makes the whole
      // parse fail.
      continue;
    }
    out.emplace_back(item[0].get<float>(), item[1].get<float>(), item[2].get<float>());
  }
}

// Every object of the array `key`, read by `read(item, label)`; items are
// labelled after `prefix` ("vehicle 1, truck, "wheelSet", wheel 3").
template <class Item, class ReadItem>
void ReadList(DataReader& reader, const json& object, std::string_view key, std::string_view entry,
              std::string_view prefix, std::string_view kind, std::vector<Item>& out,
              ReadItem read) {
  const json* items = reader.Array(object, key, entry);
  if (!items) return;
  out.clear();
  for (std::size_t i = 0; i < items->size(); ++i) {
    const json& item = (*items)[i];
    // Top-level items have no prefix, so their labels start with the kind. The finished label is
    // handed on to `read`, which builds the labels of nested entries from it.
    const std::string label =
        prefix.empty() ? Label(kind, i, item) : fmt::format("{}, {}", prefix, Label(kind, i, item));
    if (!item.is_object()) {
      reader.Fault(label, fmt::format("must be an object, not {}", DescribeJson(item)));
      continue;
    }
    // An object is kept even when `read` reported faults in its fields, so a later pass over the
    // list must not run unless the parse succeeded.
    out.push_back(read(item, label));
  }
}

// Fills the wheels and the wheel models as two separate lists. Nothing here compares their
// lengths; ValidateVehicleCatalogue does that. Without a "wheelSet" object `out` keeps the values
// it came with.
void ReadWheelSet(DataReader& reader, const json& parent, std::string_view entry,
                  WheelSetData& out) {
  const json* set = reader.Object(parent, "wheelSet", entry);
  if (!set) return;
  const std::string label = fmt::format("{}, \"wheelSet\"", entry);
  ReadList(reader, *set, "wheels", label, label, "wheel", out.wheels,
           [&](const json& item, const std::string& wheel) {
             WheelData data;
             reader.Read(item, "position", wheel, data.position);
             reader.ReadPositive(item, "radius", wheel, data.radius);
             return data;
           });
  ReadList(reader, *set, "wheelModels", label, label, "wheel model", out.wheelModels,
           [&](const json& item, const std::string& model) {
             WheelModelData data;
             reader.ReadPositive(item, "width", model, data.width);
             return data;
           });
  reader.ReadPositive(*set, "suspensionDistance", label, out.suspensionDistance);
  reader.ReadPositive(*set, "suspensionSpring", label, out.suspensionSpring);
  reader.ReadPositive(*set, "suspensionDamper", label, out.suspensionDamper);
  reader.ReadPositive(*set, "tyreFriction", label, out.tyreFriction);
}

// The fields that trucks and trailers have in common, passed one by one because TruckData and
// TrailerData share no base type. The centre is an offset from the origin and may be zero or
// negative, so unlike the size it is not read as positive.
void ReadBody(DataReader& reader, const json& object, std::string_view entry, std::string& name,
              float& mass, engine::Vector3& size, engine::Vector3& center, float& rideHeight) {
  reader.Read(object, "template", entry, name);
  reader.ReadPositive(object, "mass", entry, mass);
  reader.ReadPositive(object, "bodySize", entry, size);
  reader.Read(object, "bodyCenter", entry, center);
  reader.ReadPositive(object, "rideHeight", entry, rideHeight);
}

TruckData ReadTruck(DataReader& reader, const json& truck, const std::string& entry) {
  TruckData data;
  ReadBody(reader, truck, entry, data.templateName, data.mass, data.bodySize, data.bodyCenter,
           data.rideHeight);
  ReadWheelSet(reader, truck, entry, data.wheelSet);
  // Pairs each key with the field it fills, for the tunings that must be above zero. The first
  // entry spells out std::pair to fix the element type, which lets the others be plain braces.
  for (const auto& [key, field] : {std::pair{"enginePower", &data.enginePower},
                                   {"brakePower", &data.brakePower},
                                   {"maxSteer", &data.maxSteer},
                                   {"maxSpeed", &data.maxSpeed},
                                   {"nextGearSpeed", &data.nextGearSpeed},
                                   {"gearShiftDelay", &data.gearShiftDelay}}) {
    reader.ReadPositive(truck, key, entry, *field);
  }
  // Read without a range check: the validator requires at least one gear and a power for each.
  reader.Read(truck, "numberOfGears", entry, data.numberOfGears);
  reader.Read(truck, "gearsPower", entry, data.gearsPower);
  ReadPoints(reader, truck, "brakeLights", entry, data.brakeLights);
  ReadPoints(reader, truck, "reverseLights", entry, data.reverseLights);
  reader.ReadPositive(truck, "markerSize", entry, data.markerSize);
  reader.Read(truck, "steeringWheel", entry, data.steeringWheel);
  if (const json* mounts = reader.Object(truck, "mounts", entry)) {
    const std::string label = fmt::format("{}, \"mounts\"", entry);
    reader.Read(*mounts, "exhaust", label, data.mounts.exhaust);
    reader.Read(*mounts, "guard", label, data.mounts.guard);
    reader.Read(*mounts, "horn", label, data.mounts.horn);
    reader.Read(*mounts, "roof", label, data.mounts.roof);
    reader.Read(*mounts, "rings", label, data.mounts.rings);
  }
  reader.Read(truck, "bodyMaterial", entry, data.bodyMaterial);
  reader.Read(truck, "paint", entry, data.paint);
  return data;
}

VehicleData ReadVehicle(DataReader& reader, const json& item, const std::string& entry) {
  VehicleData data;
  reader.Read(item, "name", entry, data.name);
  reader.Read(item, "price", entry, data.price);
  reader.Read(item, "busTemplate", entry, data.busTemplate);
  if (const json* truck = reader.Object(item, "truck", entry)) {
    data.truck = ReadTruck(reader, *truck, entry + ", truck");
  }
  return data;
}

// There is a single trailer at the top level, so its label is fixed and carries no number.
void ReadTrailer(DataReader& reader, const json& root, TrailerData& out) {
  const json* trailer = reader.Object(root, "trailer", "top level");
  if (!trailer) return;
  ReadBody(reader, *trailer, "trailer", out.templateName, out.mass, out.bodySize, out.bodyCenter,
           out.rideHeight);
  ReadWheelSet(reader, *trailer, "trailer", out.wheelSet);
  reader.Read(*trailer, "hitch", "trailer", out.hitch);
  reader.Read(*trailer, "bodyMaterial", "trailer", out.bodyMaterial);
  reader.Read(*trailer, "paint", "trailer", out.paint);
}

}  // namespace

bool ParseVehicleCatalogue(std::string_view text, DataReader& reader, VehicleCatalogue& out) {
  // The reader may come with faults from earlier work. Only the ones added here count: 2 before
  // and 2 after is a success, 2 before and 3 after is not.
  const std::size_t faultsBefore = reader.errors().size();
  json root;
  if (!ParseDocument(text, reader, root)) return false;
  ReadList(
      reader, root, "vehicles", "top level", "", "vehicle", out.vehicles,
      [&](const json& item, const std::string& label) { return ReadVehicle(reader, item, label); });
  // Runs even if the vehicles had faults, so that both parts are reported in one go.
  ReadTrailer(reader, root, out.trailer);
  return reader.errors().size() == faultsBefore;
}

}  // namespace busdrive::scenes
