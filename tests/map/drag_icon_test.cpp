#include <gtest/gtest.h>

#include <string>

#include "map/drag_icon.hpp"
#include "platform/prefs/preference_store.hpp"
#include "save/pref_keys.hpp"
#include "tests/map/map_fixture.hpp"

namespace {

using engine::Vector2;
using Korvane::Gestures::DragIcon;
namespace PrefKeys = Korvane::Utils::PrefKeys;

/// The side markers sit at x -380 and 380 of the canvas, so the resting
/// places are at -280 and 280 (100 towards the middle).
class DragIconTest : public testing_support::MapTest {
 protected:
  static constexpr float kLeftRest = -280.0f;
  static constexpr float kRightRest = 280.0f;

  DragIconTest() {
    left = &AddRect("Left", root(), {-380.0f, 0.0f}, {10.0f, 10.0f});
    right = &AddRect("Right", root(), {380.0f, 0.0f}, {10.0f, 10.0f});
  }

  /// A new icon, as at a scene start; it takes its place in the first frame.
  DragIcon& BuildIcon() {
    DragIcon* icon = nullptr;
    engine.Build([&] {
      engine::Button& own = AddButton("MapIcon", root(), {0.0f, 0.0f});
      icon = &own.gameObject().AddComponent<DragIcon>();
      icon->canvas = &root();
      icon->left = left;
      icon->right = right;
      icon->button = &own;
      clicks = own.onClick.Subscribe([this] { ++clicked; });
    });
    Step();
    return *icon;
  }
  [[nodiscard]] static Vector2 At(const DragIcon& icon) { return icon.imgRect->anchoredPosition(); }
  /// The screen point of a canvas point.
  [[nodiscard]] static Vector2 Screen(Vector2 canvasPoint) { return kCentre + canvasPoint; }
  [[nodiscard]] float Stored(std::string_view key) { return store.GetFloat(std::string(key)); }

  engine::Ref<engine::RectTransform> left;
  engine::Ref<engine::RectTransform> right;
  int clicked = 0;
  engine::Connection clicks;
};

TEST_F(DragIconTest, FirstStartRestsAtTheLeftAndStoresOnlyX) {
  DragIcon& icon = BuildIcon();
  EXPECT_EQ(At(icon), (Vector2{kLeftRest, 0.0f}));
  EXPECT_EQ(Stored(PrefKeys::DragIconPosX), kLeftRest);
  EXPECT_FALSE(store.HasKey(std::string(PrefKeys::DragIconPosY)));
}

TEST_F(DragIconTest, StartShowsTheStoredPlace) {
  store.SetFloat(std::string(PrefKeys::DragIconPosX), kRightRest);
  store.SetFloat(std::string(PrefKeys::DragIconPosY), -120.0f);
  EXPECT_EQ(At(BuildIcon()), (Vector2{kRightRest, -120.0f}));
}

TEST_F(DragIconTest, DropStoresTheRestingPlaceOfItsSide) {
  struct Case {
    const char* name;
    Vector2 grab;    // canvas point pressed, off the icon's centre
    Vector2 dropAt;  // where the icon's centre is let go
    Vector2 stored;
  };
  const Case cases[] = {
      {"exactly 0 goes right", {kLeftRest + 10.0f, 10.0f}, {0.0f, -50.0f}, {kRightRest, -50.0f}},
      {"just left of 0 goes left", {kLeftRest, 0.0f}, {-1.0f, 60.0f}, {kLeftRest, 60.0f}},
      {"far right", {kLeftRest - 20.0f, -5.0f}, {150.0f, 0.0f}, {kRightRest, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    DragIcon& icon = BuildIcon();
    const Vector2 grabOffset = c.grab - At(icon);
    Drag(Screen(c.grab), Screen(c.dropAt + grabOffset));
    // It stays where the finger left it; the resting place is for the next start.
    EXPECT_EQ(At(icon), c.dropAt);
    EXPECT_EQ(Stored(PrefKeys::DragIconPosX), c.stored.x);
    EXPECT_EQ(Stored(PrefKeys::DragIconPosY), c.stored.y);
    engine::DestroyImmediate(icon.gameObject());
  }
}

TEST_F(DragIconTest, NextStartShowsTheIconAtTheSideItWasDroppedOn) {
  DragIcon& first = BuildIcon();
  Drag(Screen(At(first)), Screen({200.0f, 90.0f}));
  engine::DestroyImmediate(first.gameObject());
  EXPECT_EQ(At(BuildIcon()), (Vector2{kRightRest, 90.0f}));
}

TEST_F(DragIconTest, TapPressesTheButtonButADragDoesNot) {
  DragIcon& icon = BuildIcon();
  Tap(Screen(At(icon)));
  EXPECT_EQ(clicked, 1);
  Drag(Screen(At(icon)), Screen(At(icon) + Vector2{30.0f, 0.0f}));
  EXPECT_EQ(clicked, 1);
  EXPECT_TRUE(icon.button->enabled());  // back on once the drag ended
  Tap(Screen(At(icon)));
  EXPECT_EQ(clicked, 2);
}

}  // namespace
