/*
 * Follows a paint index from the palette into the store and from the store onto a truck's
 * material. MakePicker sets up the garage side, where SetColor stores the index for the truck
 * named by Keys::TruckID; LoadPaint sets up the truck side, where a loader applies the stored
 * index as it starts. Both use the same palette, and every material begins in the factory paint,
 * so an untouched one can be told from a painted one.
 */
#include <memory>
#include <string>

#include "garage/paint.hpp"
#include "platform/render/material.hpp"
#include "tests/garage/garage_fixture.hpp"

namespace garage_tests {
namespace {

const std::vector<engine::Color> kPalette{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1},
                                          {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}};
// This grey must stay out of kPalette, or a material left alone would look the same as a painted
// one.
const engine::Color kFactoryPaint{0.5f, 0.5f, 0.5f, 1.0f};

class PaintTest : public GarageTest {
 protected:
  ColorPicker& MakePicker() {
    auto& picker = scene().CreateGameObject("Palette").AddComponent<ColorPicker>();
    picker.Colors = kPalette;
    picker.renk = std::make_shared<engine::Material>("Truck 0 Paint");
    picker.mini = std::make_shared<engine::Material>("Truck 1 Paint");
    picker.renk->SetColor(kFactoryPaint);
    picker.mini->SetColor(kFactoryPaint);
    return picker;
  }
  /// A truck's colour loader for truck `carID`, started; returns its material.
  std::shared_ptr<engine::Material> LoadPaint(const std::string& carID) {
    auto material = std::make_shared<engine::Material>("Body");
    material->SetColor(kFactoryPaint);
    engine.Build([&] {
      auto& loader = scene().CreateGameObject("Truck").AddComponent<ColorLoader>();
      loader.Colors = kPalette;
      loader.mat = material;
      loader.CarID = carID;
    });
    Step();
    return material;
  }
};

TEST_F(PaintTest, TrucksZeroAndOneShowTheirPaintAtOnceOthersOnlyStoreIt) {
  ColorPicker& picker = MakePicker();
  struct Case {
    int truck;
    int colour;
  };
  for (const Case c : {Case{0, 3}, Case{1, 4}, Case{2, 5}, Case{3, 6}}) {
    SCOPED_TRACE("truck " + std::to_string(c.truck));
    // The picker is shared by all cases, so both materials are reset; otherwise truck 0's colour
    // would still be on renk when truck 1 is checked.
    picker.renk->SetColor(kFactoryPaint);
    picker.mini->SetColor(kFactoryPaint);
    Store(Keys::TruckID, c.truck);
    picker.SetColor(c.colour);
    EXPECT_EQ(Stored(Keys::TruckColor(c.truck)), c.colour);
    EXPECT_EQ(picker.renk->color(), c.truck == 0 ? kPalette[c.colour] : kFactoryPaint);
    EXPECT_EQ(picker.mini->color(), c.truck == 1 ? kPalette[c.colour] : kFactoryPaint);
  }
}

TEST_F(PaintTest, ATruckShowsItsStoredPaintWhenItStartsAndAnIndexOfEightChangesNothing) {
  struct Case {
    int stored;
    engine::Color shown;
  };
  // The palette has eight colours, so 0 to 7 are valid; 8 is the first index past the end and -1
  // lies below the start.
  const Case cases[] = {{0, kPalette[0]},
                        {2, kPalette[2]},
                        {7, kPalette[7]},
                        {8, kFactoryPaint},
                        {-1, kFactoryPaint}};
  for (const Case& c : cases) {
    SCOPED_TRACE("paint " + std::to_string(c.stored));
    // The index has to be stored before LoadPaint, because the loader reads it when it starts.
    Store(Keys::TruckColor(2), c.stored);
    EXPECT_EQ(LoadPaint("2")->color(), c.shown);
  }
}

}  // namespace
}  // namespace garage_tests
