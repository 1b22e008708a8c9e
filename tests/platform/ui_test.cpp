/*
 * Checks the UI layer from rectangle layout up to finished controls. A fixture supplies a screen
 * of 800 by 600, a canvas and an input state; tests place rectangles on the canvas, feed touches,
 * mouse buttons or typed text into the input state, and run frames so that these become pointer
 * events. Small recording components write the events into a shared journal whose order is then
 * compared. Screen positions are pixels from the lower left corner, so most expected numbers can
 * be worked out from the middle at (400, 300).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/app/screen.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/event_trigger.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/rect_transform_utility.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/slider.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::Canvas;
using engine::Image;
using engine::PointerEventData;
using engine::RectTransform;
using engine::Vector2;
namespace RectTransformUtility = engine::RectTransformUtility;

/// Writes every pointer event it gets into a shared journal, as "<label>.<event>".
class PointerLog : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
 public:
  // The journal is kept by pointer and must outlive the component. Several components may share
  // one, which is how a test sees the order of events across objects.
  PointerLog(std::vector<std::string>& journal, std::string label)
      : journal_(&journal), label_(std::move(label)) {}
  void OnPointerDown(const PointerEventData& data) override { Note("down", data); }
  void OnPointerUp(const PointerEventData& data) override { Note("up", data); }
  void OnPointerClick(const PointerEventData& data) override { Note("click", data); }
  void OnBeginDrag(const PointerEventData& data) override { Note("beginDrag", data); }
  void OnDrag(const PointerEventData& data) override { Note("drag", data); }
  void OnEndDrag(const PointerEventData& data) override { Note("endDrag", data); }

  // Copies of the event data, in the order of arrival. Entry n belongs to the nth journal line
  // with this component's label, so a test can look up the position or delta behind a line.
  std::vector<PointerEventData> received;

 private:
  void Note(const char* event, const PointerEventData& data) {
    journal_->push_back(label_ + "." + event);
    received.push_back(data);
  }
  std::vector<std::string>* journal_;
  std::string label_;
};

/// Only drag events, like a scrolling panel.
class DragArea : public engine::Component,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
 public:
  // Handles no press, release or click, so those can go to another object while the drag comes
  // here.
  explicit DragArea(std::vector<std::string>& journal) : journal_(&journal) {}
  void OnBeginDrag(const PointerEventData&) override { journal_->push_back("area.beginDrag"); }
  void OnDrag(const PointerEventData&) override { journal_->push_back("area.drag"); }
  void OnEndDrag(const PointerEventData&) override { journal_->push_back("area.endDrag"); }

 private:
  std::vector<std::string>* journal_;
};

// Tests fill this in by position, so the order of the fields matters. With both anchors at one
// point, size is the rectangle's own size. With anchors apart it is added to the span between
// them: anchors (0, 0) and (1, 1) with size 0 cover the parent exactly.
struct Layout {
  Vector2 anchoredPosition{0.0f};
  Vector2 size{100.0f};
  Vector2 pivot{0.5f};
  Vector2 anchorMin{0.5f};
  Vector2 anchorMax{0.5f};
};

class UiTest : public testing_support::TestWorld {
 protected:
  static constexpr Vector2 kCentre{400.0f, 300.0f};

  // Members are initialized in the order they are declared, so the screen has its size before the
  // canvas further down is created. The stored flag just lets the call sit among the initializers.
  bool screenSet_ = engine::Screen::SetResolution(800, 600, false);
  engine::InputState& input = engine.System<engine::InputState>();
  engine::UIEventSystem& events = engine.System<engine::UIEventSystem>();
  Canvas& canvas = Canvas::Create(scene(), "Canvas");
  std::vector<std::string> journal;

  // Creates the rectangle under its parent and applies the whole layout. The anchored position
  // says where the pivot lies relative to the anchor, so its meaning depends on the anchors and
  // pivot set before it.
  RectTransform& AddRect(const std::string& name, RectTransform& parent, const Layout& layout) {
    RectTransform& rect = RectTransform::Create(scene(), name, &parent);
    rect.SetAnchors(layout.anchorMin, layout.anchorMax);
    rect.SetPivot(layout.pivot);
    rect.SetSizeDelta(layout.size);
    rect.SetAnchoredPosition(layout.anchoredPosition);
    return rect;
  }
  RectTransform& root() { return *canvas.rectTransform(); }
  /// A hit target: a rectangle with an image.
  RectTransform& AddTarget(const std::string& name, RectTransform& parent, const Layout& layout) {
    RectTransform& rect = AddRect(name, parent, layout);
    rect.gameObject().AddComponent<Image>();
    return rect;
  }
  // The image from AddTarget is what a pointer can hit; the button on the same object then
  // receives the press.
  engine::Button& AddButton(const std::string& name, RectTransform& parent, const Layout& layout) {
    return AddTarget(name, parent, layout).gameObject().AddComponent<engine::Button>();
  }

  // Press and release get a frame each, so the event system sees the finger down before it sees it
  // lifted.
  void Tap(Vector2 point) {
    input.BeginTouch(0, point);
    Step();
    input.EndTouch(0);
    Step();
  }
  /// Down at `from`, one move per point, then up.
  void Swipe(Vector2 from, const std::vector<Vector2>& points) {
    // Running a frame per point gives each move its own event and delta instead of merging them
    // into one jump.
    input.BeginTouch(0, from);
    Step();
    for (Vector2 point : points) {
      input.MoveTouch(0, point);
      Step();
    }
    input.EndTouch(0);
    Step();
  }
};

// ---------------------------------------------------------------------------
// Rectangles and conversions

TEST_F(UiTest, ScreenPointToLocalPointTable) {
  struct Probe {
    Vector2 screen;
    Vector2 local;
  };
  struct Case {
    const char* name;
    // Builds the rectangle only when its case runs, so a case can also set up a canvas or a
    // rotation of its own.
    std::function<RectTransform&()> build;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {"centred, pivot in the middle",
       [&]() -> RectTransform& {
         // Local points are measured from the pivot, here the middle of the rectangle: screen
         // (300, 250) is (-100, -50) from the centre.
         return AddRect("a", root(), {{0, 0}, {200, 100}});
       },
       {{kCentre, {0, 0}},
        {{300, 250}, {-100, -50}},
        {{500, 350}, {100, 50}},
        {{300, 350}, {-100, 50}}}},
      {"pivot 0",
       [&]() -> RectTransform& {
         // The anchored position puts the pivot, now the lower left corner, on the canvas centre.
         // The rectangle therefore reaches up to (600, 400), which is local (200, 100).
         return AddRect("b", root(), {{0, 0}, {200, 100}, {0, 0}});
       },
       {{kCentre, {0, 0}}, {{600, 400}, {200, 100}}, {{350, 300}, {-50, 0}}}},
      {"pivot 1",
       [&]() -> RectTransform& {
         return AddRect("c", root(), {{0, 0}, {200, 100}, {1, 1}});
       },
       {{kCentre, {0, 0}}, {{200, 200}, {-200, -100}}}},
      {"stretched over the canvas",
       [&]() -> RectTransform& {
         // Size 0 between anchors at opposite corners gives the full 800 by 600 with the pivot in
         // the middle, so screen (0, 0) is local (-400, -300).
         return AddRect("d", root(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {1, 1}});
       },
       {{{0, 0}, {-400, -300}}, {{800, 600}, {400, 300}}, {kCentre, {0, 0}}}},
      {"nested: a child anchored to its parent's upper right corner",
       [&]() -> RectTransform& {
         // The parent spans (100, 50) to (500, 250). The child hangs from its upper right corner
         // by (-50, -20), which puts the child's pivot at (450, 230).
         RectTransform& parent =
             AddRect("parent", root(), {{100, 50}, {400, 200}, {0, 0}, {0, 0}, {0, 0}});
         return AddRect("child", parent, {{-50, -20}, {20, 20}, {0.5f, 0.5f}, {1, 1}, {1, 1}});
       },
       {{{450, 230}, {0, 0}}, {{460, 240}, {10, 10}}, {{440, 220}, {-10, -10}}}},
      {"canvas scaled by 2",
       [&]() -> RectTransform& {
         Canvas& scaled = Canvas::Create(scene(), "Scaled");
         // One canvas unit now covers two pixels, so 100 pixels right of the centre are 50 units.
         scaled.SetScaleFactor(2.0f);
         return AddRect("e", *scaled.rectTransform(), {{0, 0}, {100, 50}});
       },
       {{kCentre, {0, 0}}, {{500, 350}, {50, 25}}}},
      {"canvas scaler: reference 1600x1200 on 800x600 halves",
       [&]() -> RectTransform& {
         Canvas& scaled = Canvas::Create(scene(), "Scaler");
         auto& scaler = scaled.gameObject().AddComponent<engine::CanvasScaler>();
         scaler.SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
         // The scale is 800 / 1600 = 0.5, and the height gives the same, so 100 pixels are 200
         // units.
         scaler.SetReferenceResolution({1600, 1200});
         return AddRect("f", *scaled.rectTransform(), {{0, 0}, {400, 200}});
       },
       {{{500, 350}, {200, 100}}, {{300, 250}, {-200, -100}}}},
      {"turned half round in the screen plane",
       [&]() -> RectTransform& {
         RectTransform& rect = AddRect("g", root(), {{0, 0}, {200, 100}});
         // A half turn about z flips both axes: the offset (100, 50) on the screen is (-100, -50)
         // in the rectangle.
         rect.transform().SetLocalEulerAngles({0, 0, 180});
         return rect;
       },
       {{{500, 350}, {-100, -50}}, {kCentre, {0, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& rect = c.build();
    for (const Probe& probe : c.probes) {
      SCOPED_TRACE(testing::Message() << "screen " << probe.screen.x << "," << probe.screen.y);
      // Starts with a value that no probe expects, so a call that returns true without writing its
      // result would fail.
      Vector2 local{-1.0f};
      // Fatal on purpose of the numbers below: without a converted point there is nothing to
      // compare.
      ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, probe.screen,
                                                                           nullptr, local));
      EXPECT_NEAR(local.x, probe.local.x, 1e-3f);
      EXPECT_NEAR(local.y, probe.local.y, 1e-3f);
    }
  }
}

TEST_F(UiTest, RectangleContainsItsEdgesAndNothingBeyond) {
  RectTransform& rect = AddRect("r", root(), {{0, 0}, {200, 100}});
  struct Case {
    Vector2 screen;
    bool inside;
  };
  // The rectangle spans x from 300 to 500 and y from 250 to 350. Its corners count as inside; one
  // pixel further out, at x = 299 or y = 351, does not.
  const Case cases[] = {{kCentre, true},     {{300, 250}, true},  {{500, 350}, true},
                        {{299, 300}, false}, {{400, 351}, false}, {{0, 0}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "," << c.screen.y);
    EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rect, c.screen), c.inside);
  }
}

TEST_F(UiTest, EdgeOnRectangleCannotTakeAScreenPoint) {
  RectTransform& rect = AddRect("edge-on", root(), {{0, 0}, {200, 100}});
  // After a quarter turn about y the rectangle's plane runs along the line of sight, so a screen
  // point matches no single point on it. The conversion must report failure and leave the output
  // as it was.
  rect.transform().SetLocalEulerAngles({0, 90, 0});
  Vector2 local{7.0f, 7.0f};
  EXPECT_FALSE(
      RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, kCentre, nullptr, local));
  EXPECT_EQ(local, (Vector2{7.0f, 7.0f}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, kCentre));
}

TEST_F(UiTest, WorldCornersAreScreenPixels) {
  RectTransform& rect = AddRect("r", root(), {{10, 20}, {30, 40}, {0, 0}, {0, 0}, {0, 0}});
  const auto corners = rect.GetWorldCorners();
  // The corners go round from the lower left: lower left, upper left, upper right, lower right. A
  // rectangle at (10, 20) of size 30 by 40 thus has its third corner at (40, 60).
  const engine::Vector3 expected[] = {{10, 20, 0}, {10, 60, 0}, {40, 60, 0}, {40, 20, 0}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(glm::distance(corners[i], expected[i]), 0.0f, 1e-4f);
  }
  // The local position counts from the parent's pivot, the canvas centre: 10 - 400 = -390 and 20 -
  // 300 = -280.
  EXPECT_EQ(rect.transform().localPosition(), (engine::Vector3{-390, -280, 0}));
}

TEST_F(UiTest, CanvasFollowsTheScreenAndReparentedObjectsTheirLayout) {
  RectTransform& full = AddRect("full", root(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {1, 1}});
  engine::Screen::SetResolution(1024, 768, true);
  // Read without a frame in between: a new resolution must reach a stretched rectangle at once.
  EXPECT_EQ(full.rect().size(), (Vector2{1024, 768}));
  EXPECT_NEAR(glm::distance(full.GetWorldCorners()[2], {1024, 768, 0}), 0.0f, 1e-4f);

  RectTransform& corner =
      AddRect("corner", root(), {{100, 100}, {100, 100}, {0, 0}, {0, 0}, {0, 0}});
  // Lies at the world origin, the lower left corner of the full rectangle. Under the parent at
  // (100, 100), keeping that place means local (-100, -100) until the layout moves it to its
  // anchor.
  RectTransform& item = AddRect("item", full, {{0, 0}, {10, 10}, {0, 0}, {0, 0}, {0, 0}});
  item.transform().SetParent(&corner.transform());  // keeps its world place for now
  EXPECT_EQ(item.transform().localPosition(), (engine::Vector3{-100, -100, 0}));
  Step();  // the frame's layout pass places it in its new parent
  EXPECT_EQ(item.transform().localPosition(), (engine::Vector3{0, 0, 0}));
  EXPECT_NEAR(glm::distance(item.GetWorldCorners()[0], {100, 100, 0}), 0.0f, 1e-4f);
}

// The frame's layout pass re-derives only objects whose transform changed:
// every change must still reach the layout, read from the transforms alone.
TEST_F(UiTest, EveryChangeReachesTheLayoutByTheNextFrame) {
  RectTransform& other = AddRect("other", root(), {{100, 100}, {200, 200}, {0, 0}, {0, 0}, {0, 0}});
  RectTransform& panel = AddRect("panel", root(), {{10, 20}, {300, 200}, {0, 0}, {0, 0}, {0, 0}});
  // Sits on the panel's upper right corner: (10, 20) + (300, 200) = (310, 220). Its position thus
  // reveals both where the panel is and how big it is.
  RectTransform& leaf = AddRect("leaf", panel, {{0, 0}, {10, 10}, {0, 0}, {1, 1}, {1, 1}});
  // Has a plain transform on purpose of the later step that adds a RectTransform. Until then the
  // dot's anchor at (1, 1) falls on this object's origin, the canvas centre.
  engine::GameObject& plain = Create("plain", &root().transform());
  RectTransform& dot = RectTransform::Create(scene(), "dot", nullptr);
  dot.transform().SetParent(&plain.transform(), false);
  dot.SetAnchors({1, 1}, {1, 1});
  // Filled in by one change and used by the next, so those two must stay in this order.
  engine::CanvasScaler* scaler = nullptr;
  // Lets a first layout pass finish, so that the changes below start from a settled state rather
  // than from new objects.
  Step();
  const auto at = [](const RectTransform& rect) {
    const engine::Vector3 world = rect.transform().position();
    return Vector2{world.x, world.y};
  };
  ASSERT_EQ(at(leaf), (Vector2{310, 220}));

  struct Change {
    const char* name;
    std::function<void()> apply;
    Vector2 leaf;
    Vector2 dot;
  };
  // Changes add up, and each is given one frame to arrive. The panel's new size gives 10 + 400 =
  // 410 and 20 + 300 = 320; moving it under the parent at (100, 100) adds 100 to both, and the
  // scaler doubles the result to (1020, 840).
  const Change changes[] = {
      {"the panel grows",
       [&] {
         panel.SetSizeDelta({400, 300});
       },
       {410, 320},
       {400, 300}},
      {"the leaf is moved by hand",
       [&] {
         // A position written by hand doesn't last: the layout puts the leaf back on its anchor,
         // so the expected place is unchanged.
         leaf.transform().SetLocalPosition({5, 5, 0});
       },
       {410, 320},
       {400, 300}},
      {"the panel moves to another parent",
       [&] { panel.transform().SetParent(&other.transform()); },
       {510, 420},
       {400, 300}},
      {"a scaler doubles the canvas",
       [&] {
         scaler = &canvas.gameObject().AddComponent<engine::CanvasScaler>();
         scaler->SetScaleFactor(2.0f);
       },
       {1020, 840},
       {400, 300}},
      {"the scaler is switched off", [&] { scaler->SetEnabled(false); }, {510, 420}, {400, 300}},
      {"the panel moves back while inactive",
       [&] {
         // While the panel is inactive its parent changes, and it is active again before the frame
         // runs. The layout must still notice the move.
         panel.gameObject().SetActive(false);
         panel.transform().SetParent(&root().transform());
         panel.gameObject().SetActive(true);
       },
       {410, 320},
       {400, 300}},
      // A parent without a RectTransform is a rectangle of size 0 at its origin.
      {"the dot's plain parent becomes a rectangle",
       [&] { plain.AddComponent<RectTransform>(); },
       {410, 320},
       {450, 350}},
      {"the screen grows",
       [] { engine::Screen::SetResolution(1000, 800, false); },
       {410, 320},
       {550, 450}},
  };
  // The dot follows the canvas centre. Once its parent is a rectangle of the default 100 by 100,
  // it moves to the upper right corner, 50 further each way; on the 1000 by 800 screen that is
  // (500 + 50, 400 + 50).
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    change.apply();
    Step();
    EXPECT_EQ(at(leaf), change.leaf);
    EXPECT_EQ(at(dot), change.dot);
  }
}

TEST_F(UiTest, ACanvasDrivesItsRectangleWhicheverCameFirst) {
  engine::GameObject& canvasFirst = Create("canvas first");
  canvasFirst.AddComponent<Canvas>();
  // Added after the canvas and read at once, with no frame run, so the canvas must size a
  // rectangle that arrives later.
  const RectTransform& late = canvasFirst.AddComponent<RectTransform>();
  EXPECT_EQ(late.rect().size(), (Vector2{800, 600}));
  EXPECT_EQ(root().rect().size(), (Vector2{800, 600}));
}

// ---------------------------------------------------------------------------
// Pointer events

TEST_F(UiTest, ButtonClicksOnlyWhenPressedAndReleasedOverItWhileInteractable) {
  struct Case {
    const char* name;
    bool interactable;
    std::function<void()> gesture;
    int clicks;
  };
  const Case cases[] = {
      {"tap on it", true, [this] { Tap(kCentre); }, 1},
      {"tap beside it", true,
       [this] {
         Tap({10, 10});
       },
       0},
      {"tap while not interactable", false, [this] { Tap(kCentre); }, 0},
      {"press on it, release beside it", true,
       [this] {
         // The button spans (300, 250) to (500, 350), so (700, 500) is well outside it when the
         // finger lifts.
         Swipe(kCentre, {{700, 500}});
       },
       0},
      {"mouse click", true,
       [this] {
         input.MoveMouse(kCentre);
         input.PressMouseButton(0);
         Step();
         input.ReleaseMouseButton(0);
         Step();
       },
       1},
      {"a canceled touch", true,
       [this] {
         input.BeginTouch(0, kCentre);
         Step();
         // The finger never left the button, so the missing click is due to the cancel alone.
         input.CancelTouch(0);
         Step();
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Button& button = AddButton(c.name, root(), {{0, 0}, {200, 100}});
    button.SetInteractable(c.interactable);
    int clicks = 0;
    // The listener lasts as long as this object, so it has to be kept through the gesture. It is
    // destroyed after the button, so ending it must also work when the event is already gone.
    engine::Connection counting = button.onClick.Subscribe([&clicks] { ++clicks; });
    c.gesture();
    EXPECT_EQ(clicks, c.clicks);
    // Removes the button so that it can't take the press meant for the next case's button in the
    // same place.
    engine::DestroyImmediate(button.gameObject());
  }
}

TEST_F(UiTest, TheTopmostTargetTakesThePress) {
  struct Case {
    const char* name;
    int orderA;
    int orderB;
    std::function<void(RectTransform& a, RectTransform& b)> adjust;
    const char* expected;
  };
  // For cases decided by the sorting orders alone.
  const auto none = [](RectTransform&, RectTransform&) {};
  const Case cases[] = {
      {"higher sorting order is on top", 5, 1, none, "A.down"},
      {"higher sorting order is on top, the other way", 0, 1, none, "B.down"},
      {"equal orders: the later canvas is on top", 2, 2, none, "B.down"},
      {"a target that is no raycast target lets the press through", 0, 1,
       [](RectTransform&, RectTransform& b) {
         b.gameObject().GetComponent<Image>()->SetRaycastTarget(false);
       },
       "A.down"},
      {"a disabled canvas hides its tree", 0, 1,
       [](RectTransform&, RectTransform& b) {
         b.parentRect()->gameObject().GetComponent<Canvas>()->SetEnabled(false);
       },
       "A.down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine world;  // a fresh world per case: canvases of other cases would cover these
    engine::Screen::SetResolution(800, 600, false);
    auto& worldInput = world.System<engine::InputState>();
    world.System<engine::UIEventSystem>();
    std::vector<std::string> seen;
    RectTransform* targets[2];
    const int orders[2] = {c.orderA, c.orderB};
    const char* labels[2] = {"A", "B"};
    // A is always created before B, which is what settles the case of equal orders: the later
    // canvas is on top.
    for (int i = 0; i < 2; ++i) {
      Canvas& layer = Canvas::Create(world.activeScene(), labels[i], orders[i]);
      targets[i] = &RectTransform::Create(world.activeScene(), labels[i], layer.rectTransform());
      targets[i]->gameObject().AddComponent<Image>();
      targets[i]->gameObject().AddComponent<PointerLog>(seen, labels[i]);
    }
    // Runs after both layers are complete, since the adjustments reach for B's image and for the
    // canvas above it.
    c.adjust(*targets[0], *targets[1]);
    worldInput.BeginTouch(0, kCentre);
    // One frame with the finger down and no release gives a single event. Comparing the whole list
    // also shows that the covered target got nothing.
    world.Tick(kFrame);
    EXPECT_EQ(seen, std::vector<std::string>{c.expected});
  }
}

TEST_F(UiTest, WithinACanvasLaterSiblingsAndChildrenAreOnTop) {
  // The areas overlap at chosen points. This one spans x from 300 to 500, the child 375 to 425 and
  // the second 410 to 510. So x = 400 hits the child, 460 the second and 340 this one alone.
  RectTransform& first = AddTarget("first", root(), {{0, 0}, {200, 200}});
  first.gameObject().AddComponent<PointerLog>(journal, "first");
  RectTransform& child = AddTarget("child", first, {{0, 0}, {50, 50}});
  child.gameObject().AddComponent<PointerLog>(journal, "child");
  RectTransform& second = AddTarget("second", root(), {{60, 0}, {100, 100}});
  second.gameObject().AddComponent<PointerLog>(journal, "second");
  Tap(kCentre);     // child over first
  Tap({460, 300});  // second over first
  Tap({340, 300});  // first only
  // A press on the child doesn't also reach its parent, though both have handlers: the nearest one
  // takes it.
  EXPECT_EQ(journal, (std::vector<std::string>{"child.down", "child.up", "child.click",
                                               "second.down", "second.up", "second.click",
                                               "first.down", "first.up", "first.click"}));
}

TEST_F(UiTest, ADragBeginsBeyondTheThreshold) {
  struct Case {
    const char* name;
    std::vector<Vector2> moves;
    std::vector<std::string> expected;
  };
  // The distance counts from the press, not from the last move. The move to 406 is 6 pixels away
  // and still no drag; the next is again 6 pixels but 12 from the press, so the drag begins. The
  // wobble of (5, 3) is under 6 pixels.
  const Case cases[] = {
      {"a wobble under the threshold is a tap",
       {{405, 303}},
       {"icon.down", "icon.up", "icon.click"}},
      {"a move past the threshold drags",
       {{406, 300}, {412, 300}, {430, 310}},
       {"icon.down", "icon.beginDrag", "icon.drag", "icon.drag", "icon.up", "icon.click",
        "icon.endDrag"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    RectTransform& icon = AddTarget("icon", root(), {{0, 0}, {200, 200}});
    auto& recorder = icon.gameObject().AddComponent<PointerLog>(journal, "icon");
    Swipe(kCentre, c.moves);
    // The icon takes both the press and the drag, so it still gets its click, between the release
    // and the end of the drag.
    EXPECT_EQ(journal, c.expected);
    // Picks out the dragging case, whose events are numbered here: 0 is the press, 1 the begin of
    // the drag, 2 and 3 the drags.
    if (c.moves.size() == 3) {
      // The begin drag comes with the move that crossed the threshold.
      const PointerEventData& begin = recorder.received[1];
      EXPECT_EQ(begin.pressPosition, kCentre);
      EXPECT_EQ(begin.position, (Vector2{412, 300}));
      // The delta covers the last move alone, 412 - 406 = 6, not the whole way from the press.
      EXPECT_EQ(begin.delta, (Vector2{6, 0}));
      EXPECT_TRUE(begin.dragging);
      EXPECT_EQ(begin.pointerId, 0);
      EXPECT_EQ(recorder.received[3].delta, (Vector2{18, 10}));
    }
    engine::DestroyImmediate(icon.gameObject());
  }
}

TEST_F(UiTest, DraggingAPanelFromItsButtonCancelsTheClick) {
  RectTransform& panel = AddTarget("panel", root(), {{0, 0}, {400, 400}});
  panel.gameObject().AddComponent<DragArea>(journal);
  engine::Button& button = AddButton("button", panel, {{0, 0}, {100, 100}});
  int clicks = 0;
  engine::Connection counting = button.onClick.Subscribe([&clicks] { ++clicks; });

  // The finger lifts at (440, 300), still over the button, which reaches to x = 450. The click is
  // lost because the drag went to the panel while the press belonged to the button.
  Swipe(kCentre, {{420, 300}, {440, 300}});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"area.beginDrag", "area.drag", "area.drag", "area.endDrag"}));
  // A plain tap afterwards must click again, so nothing of the drag may linger in the event
  // system.
  Tap(kCentre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, EventTriggerListenersLastAsLongAsTheirConnection) {
  RectTransform& wheel = AddTarget("wheel", root(), {{0, 0}, {200, 200}});
  auto& trigger = wheel.gameObject().AddComponent<engine::EventTrigger>();
  std::vector<std::string> seen;
  engine::Connection down =
      trigger.Subscribe(engine::EventTriggerType::PointerDown,
                        [&](const PointerEventData&) { seen.push_back("down"); });
  // Notes the position as well, to show that the listener receives the data of the move. Nobody
  // listens for the begin of the drag, so it leaves no entry.
  engine::Connection drag =
      trigger.Subscribe(engine::EventTriggerType::Drag, [&](const PointerEventData& data) {
        seen.push_back("drag " + std::to_string(int(data.position.x)));
      });
  engine::Connection up = trigger.Subscribe(engine::EventTriggerType::PointerUp,
                                            [&](const PointerEventData&) { seen.push_back("up"); });
  Swipe(kCentre, {{420, 300}});
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "drag 420", "up"}));
  seen.clear();
  // Ends this listener while the other two stay connected, so the same swipe now leaves just their
  // entries.
  drag.Disconnect();
  Swipe(kCentre, {{420, 300}});
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
}

// ---------------------------------------------------------------------------
// Controls

TEST_F(UiTest, ToggleFlipsOnClickWhileInteractable) {
  auto& toggle =
      AddTarget("switch", root(), {{0, 0}, {100, 100}}).gameObject().AddComponent<engine::Toggle>();
  std::vector<bool> changes;
  engine::Connection listening =
      toggle.onValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
  // The toggle starts on, so the first tap turns it off and reports false.
  Tap(kCentre);
  toggle.SetIsOn(false);  // already off: no change
  // Turns it on without an entry in the list. The tap below would turn it off again if the control
  // still reacted, so the final state shows that it was ignored.
  toggle.SetIsOnWithoutNotify(true);
  toggle.SetInteractable(false);
  Tap(kCentre);
  EXPECT_TRUE(toggle.isOn());
  EXPECT_EQ(changes, std::vector<bool>{false});
}

TEST_F(UiTest, SliderKeepsItsValueBetweenTheLimits) {
  struct Case {
    const char* name;
    bool whole;
    float set;
    float expected;
  };
  // The range is 0 to 10. In whole numbers a half goes to the even neighbour: 2.5 becomes 2 and
  // 3.5 becomes 4.
  const Case cases[] = {
      {"above the range", false, 11.0f, 10.0f},
      {"below the range", false, -1.0f, 0.0f},
      {"inside", false, 2.5f, 2.5f},
      {"whole numbers round halves to even, down", true, 2.5f, 2.0f},
      {"whole numbers round halves to even, up", true, 3.5f, 4.0f},
      {"whole numbers above the range", true, 10.6f, 10.0f},
      {"NaN keeps the value", false, std::numeric_limits<float>::quiet_NaN(), 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& slider =
        AddTarget(c.name, root(), {{0, 0}, {100, 20}}).gameObject().AddComponent<engine::Slider>();
    slider.SetMaxValue(10.0f);
    slider.SetWholeNumbers(c.whole);
    int notified = 0;
    engine::Connection counting = slider.onValueChanged.Subscribe([&](float) { ++notified; });
    slider.SetValue(c.set);
    EXPECT_FLOAT_EQ(slider.value(), c.expected);
    // A new slider stands at 0, so a result of 0 is no change and must not notify. That covers -1,
    // which is clamped to 0, and NaN, which is ignored.
    EXPECT_EQ(notified, c.expected == 0.0f ? 0 : 1);
    engine::DestroyImmediate(slider.gameObject());
  }
}

TEST_F(UiTest, SliderLimitsClampTheValueAndThePointerSetsIt) {
  auto& slider =
      AddTarget("volume", root(), {{0, 0}, {200, 20}}).gameObject().AddComponent<engine::Slider>();
  slider.SetMaxValue(10.0f);
  slider.SetValue(8.0f);
  std::vector<float> changes;
  // Connected after the value was set to 8, so the list starts with the change that the new limit
  // causes.
  engine::Connection listening =
      slider.onValueChanged.Subscribe([&](float value) { changes.push_back(value); });
  slider.SetMaxValue(5.0f);
  EXPECT_FLOAT_EQ(slider.value(), 5.0f);
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 1.0f);
  // The slider spans x from 300 to 500, so 350 is a quarter of the way: 5 * 0.25 = 1.25.
  Tap({350, 300});  // a quarter along
  EXPECT_FLOAT_EQ(slider.value(), 1.25f);
  // The press lands on the value it already has and reports nothing. The moves give 2.5 at the
  // middle and, past the end, the limit of 5.
  Swipe({350, 300}, {{400, 300}, {600, 300}});  // dragged past the right end
  EXPECT_FLOAT_EQ(slider.value(), 5.0f);
  EXPECT_EQ(changes, (std::vector<float>{5.0f, 1.25f, 2.5f, 5.0f}));
}

TEST_F(UiTest, DropdownValueStaysWithinItsOptions) {
  auto& dropdown = AddTarget("quality", root(), {{0, 0}, {100, 30}})
                       .gameObject()
                       .AddComponent<engine::Dropdown>();
  auto& caption = AddRect("label", *dropdown.GetComponent<RectTransform>(), {})
                      .gameObject()
                      .AddComponent<engine::Text>();
  // The caption is linked before the options are added and must follow the value from then on.
  dropdown.SetCaptionText(&caption);
  dropdown.AddOptions(std::vector<std::string>{"Low", "Medium", "High"});
  std::vector<int> changes;
  engine::Connection listening =
      dropdown.onValueChanged.Subscribe([&](int value) { changes.push_back(value); });
  struct Case {
    int set;
    int expected;
    const char* caption;
  };
  // Out-of-range values go to the nearest option: 5 becomes 2 and -1 becomes 0. The last case
  // repeats the value, so it adds nothing to the list of changes.
  const Case cases[] = {{1, 1, "Medium"}, {5, 2, "High"}, {-1, 0, "Low"}, {0, 0, "Low"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    dropdown.SetValue(c.set);
    EXPECT_EQ(dropdown.value(), c.expected);
    EXPECT_EQ(caption.text(), c.caption);
  }
  EXPECT_EQ(changes, (std::vector<int>{1, 2, 0}));
  dropdown.SetValue(2);
  // Clearing takes the value from 2 back to 0 without a notification: the final list ends with the
  // 2 set just before. With no options, setting 3 also leaves 0.
  dropdown.ClearOptions();
  EXPECT_EQ(dropdown.value(), 0);
  EXPECT_EQ(caption.text(), "");
  dropdown.SetValue(3);
  EXPECT_EQ(dropdown.value(), 0);
  EXPECT_EQ(changes, (std::vector<int>{1, 2, 0, 2}));

  // The first tap opens the list and the second closes it, even though the options are gone by
  // now.
  Tap(kCentre);
  EXPECT_TRUE(dropdown.isExpanded());
  Tap(kCentre);
  EXPECT_FALSE(dropdown.isExpanded());
}

TEST_F(UiTest, InputFieldTextObeysContentTypeAndLimit) {
  struct Case {
    const char* name;
    engine::InputField::ContentType type;
    int limit;
    const char* set;
    const char* expected;
  };
  using Type = engine::InputField::ContentType;
  // A limit of 0 means no limit. The text for the character limit has three characters in five
  // bytes; cut to two characters it keeps three bytes, so no character is split. The broken UTF-8
  // literal is in two parts because the hex escape would otherwise take in the following b.
  const Case cases[] = {
      {"standard keeps everything printable", Type::Standard, 0, "Ali Veli 7", "Ali Veli 7"},
      {"control characters are dropped", Type::Standard, 0, "a\tb\nc", "abc"},
      {"integer drops what is not a digit", Type::IntegerNumber, 0, "12a3", "123"},
      {"integer keeps a leading minus only", Type::IntegerNumber, 0, "-4-2", "-42"},
      {"the limit cuts", Type::Standard, 3, "Mehmet", "Meh"},
      {"the limit counts characters, not bytes", Type::Standard, 2, "\xc3\xb6z\xc3\xbc",
       "\xc3\xb6z"},
      {"broken UTF-8 is dropped", Type::Standard, 0,
       "a\xff"
       "b",
       "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& field = Create(c.name).AddComponent<engine::InputField>();
    field.SetContentType(c.type);
    field.SetCharacterLimit(c.limit);
    // Comes after the type and the limit, so both are in force when the text is filtered.
    field.SetText(c.set);
    EXPECT_EQ(field.text(), c.expected);
  }
}

TEST_F(UiTest, InputFieldTakesTypingWhileFocusedAndEndsTheEdit) {
  RectTransform& box = AddTarget("age", root(), {{0, 0}, {200, 40}});
  auto& field = box.gameObject().AddComponent<engine::InputField>();
  field.SetContentType(engine::InputField::ContentType::IntegerNumber);
  field.SetCharacterLimit(2);
  auto& shown = AddRect("text", box, {}).gameObject().AddComponent<engine::Text>();
  auto& hint = AddRect("hint", box, {}).gameObject().AddComponent<engine::Text>();
  field.SetTextComponent(&shown);
  field.SetPlaceholder(&hint);
  std::vector<std::string> ended;
  engine::Connection ending =
      field.onEndEdit.Subscribe([&](const std::string& text) { ended.push_back(text); });

  // Typing without focus is dropped, not saved for later: the 9 doesn't turn up in the text typed
  // after the tap.
  input.TypeText("9");
  Step();
  EXPECT_EQ(field.text(), "");  // not focused yet
  EXPECT_TRUE(hint.enabled());

  Tap(kCentre);
  EXPECT_TRUE(field.isFocused());
  // The x is no digit and is skipped without using up the limit of 2, so 1 and 2 fit and the 3 is
  // cut.
  input.TypeText("1x23");
  Step();
  EXPECT_EQ(field.text(), "12");
  EXPECT_EQ(shown.text(), "12");
  EXPECT_FALSE(hint.enabled());
  // Control characters act as keys here: the backspace removes the 2, and the newline ends the
  // edit.
  input.TypeText("\b\n");
  Step();
  EXPECT_EQ(field.text(), "1");
  EXPECT_FALSE(field.isFocused());

  // Focusing again keeps the text, so the second edit also ends with "1" and the list holds it
  // twice, though nothing was typed.
  Tap(kCentre);
  Tap({10, 10});  // pressing elsewhere ends the edit too
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"1", "1"}));

  field.SetInteractable(false);
  Tap(kCentre);
  EXPECT_FALSE(field.isFocused());
}

TEST_F(UiTest, ImageFillAmountIsAFraction) {
  struct Case {
    float set;
    float expected;
  };
  const Case cases[] = {{0.25f, 0.25f},
                        {-0.5f, 0.0f},
                        {1.5f, 1.0f},
                        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                        {std::numeric_limits<float>::infinity(), 1.0f}};
  // One gauge serves all cases. It stands at 1 when NaN is set, so the expected 0 shows that NaN
  // empties it; a slider instead keeps its value.
  auto& gauge = Create("gauge").AddComponent<Image>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    gauge.SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(gauge.fillAmount(), c.expected);
  }
}

TEST_F(UiTest, NestedCanvasThatOverridesSortingDrawsAtItsOwnOrder) {
  Canvas& top = Canvas::Create(scene(), "Top", 3);
  auto& overTop = RectTransform::Create(scene(), "overTop", top.rectTransform())
                      .gameObject()
                      .AddComponent<Image>();
  RectTransform& panel = AddRect("panel", root(), {});
  auto& inPanel = panel.gameObject().AddComponent<Image>();
  RectTransform& popup = AddRect("popup", panel, {});
  // A canvas inside another one changes nothing by itself: until it overrides sorting, its graphic
  // stays in tree order, after the panel and before the panel's next sibling.
  Canvas& popupCanvas = popup.gameObject().AddComponent<Canvas>();
  auto& inPopup = popup.gameObject().AddComponent<Image>();
  auto& afterPanel = AddRect("after", root(), {}).gameObject().AddComponent<Image>();

  // The whole list is compared, so one more graphic anywhere in this test would have to be added
  // to both expectations.
  EXPECT_EQ(engine::GraphicsInDrawingOrder(),
            (std::vector<engine::Graphic*>{&inPanel, &inPopup, &afterPanel, &overTop}));
  popupCanvas.SetOverrideSorting(true);
  // The override alone leaves the order number to decide. With 5 the popup leaves its place in the
  // tree and is drawn after the canvas of order 3.
  popupCanvas.SetSortingOrder(5);
  EXPECT_EQ(engine::GraphicsInDrawingOrder(),
            (std::vector<engine::Graphic*>{&inPanel, &afterPanel, &overTop, &inPopup}));
}

}  // namespace
