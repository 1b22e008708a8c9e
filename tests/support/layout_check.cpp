/*
 * Measures the user interface as laid out on the current screen and returns its faults as readable
 * lines: graphics off screen, text that does not fit or is too small, small touch targets, and
 * overlaps. PanelProblemsAt sets a resolution, runs one frame, and has LayoutProblems look at the
 * interface as it stands, then once more for each hidden panel that HiddenUiObjects finds.
 * ShownWithParents switches such a panel on for the length of one look and puts the scene back in
 * its destructor. Boxes are in screen pixels with y growing upwards, and the minimum sizes scale
 * with the screen's height.
 */
#include "tests/support/layout_check.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/app/screen.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/rect_transform.hpp"

namespace testing_support {
namespace {

using engine::Vector2;

// Rounding of corners and font measures: differences below a pixel are none.
constexpr float kTolerance = 0.5f;
// The smallest text at the smallest screen's height, the smallest touch
// target at the reference screen's.
constexpr float kSmallestText = 14.0f;
constexpr float kSmallestScreenHeight = 506.0f;
constexpr float kSmallestTarget = 48.0f;
constexpr float kReferenceScreenHeight = 720.0f;
constexpr float kFrame = 0.02f;

// An upright box in screen pixels. The tests below rely on min not exceeding max on either axis,
// which BoxOf ensures.
struct ScreenBox {
  Vector2 min;
  Vector2 max;
  [[nodiscard]] Vector2 size() const { return max - min; }
};

// Both ends start at the first corner and then stretch over the rest, so the result does not
// depend on corner order. A rotated or mirrored rect yields the upright box around it.
ScreenBox BoxOf(engine::RectTransform& rect) {
  const auto corners = rect.GetWorldCorners();
  ScreenBox box{{corners[0].x, corners[0].y}, {corners[0].x, corners[0].y}};
  for (const engine::Vector3& corner : corners) {
    box.min = glm::min(box.min, Vector2{corner.x, corner.y});
    box.max = glm::max(box.max, Vector2{corner.x, corner.y});
  }
  return box;
}

// The box may stop up to half a pixel short of an edge and still count as covering, so a stretched
// backdrop is not missed through rounding.
bool Covers(const ScreenBox& box, Vector2 screen) {
  return box.min.x <= kTolerance && box.min.y <= kTolerance && box.max.x >= screen.x - kTolerance &&
         box.max.y >= screen.y - kTolerance;
}

// On a screen 1280 wide, a right edge at 1280.5 still passes and one at 1281 does not.
bool Within(const ScreenBox& box, Vector2 screen) {
  return box.min.x >= -kTolerance && box.min.y >= -kTolerance &&
         box.max.x <= screen.x + kTolerance && box.max.y <= screen.y + kTolerance;
}

// For boxes that lie apart the difference is negative, and for boxes that share an edge it is
// zero, so neither counts. Spans 0 to 100 and 99 to 200 overlap by 1 pixel, which is enough if the
// heights overlap too.
bool Overlap(const ScreenBox& a, const ScreenBox& b) {
  const float width = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
  const float height = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
  return width > kTolerance && height > kTolerance;
}

/// Takes presses or clicks: a control, a held pedal, a draggable map.
bool TakesPointers(const engine::GameObject& object) {
  // Looks at this object's own components and not its parents', so a caption inside a button is
  // not taken for a second control.
  for (const auto& component : object.components()) {
    if (component->destroyed() || !component->isActiveAndEnabled()) continue;
    if (dynamic_cast<const engine::IPointerClickHandler*>(component.get()) ||
        dynamic_cast<const engine::IPointerDownHandler*>(component.get())) {
      return true;
    }
  }
  return false;
}

// The walk starts at the parent, so an object is not its own ancestor; callers compare for
// equality separately.
bool IsAncestor(const engine::GameObject& ancestor, const engine::GameObject& object) {
  for (const engine::Transform* parent = object.transform().parent(); parent;
       parent = parent->parent()) {
    if (&parent->gameObject() == &ancestor) return true;
  }
  return false;
}

std::string Box(const ScreenBox& box) {
  return fmt::format("({:.0f}, {:.0f})-({:.0f}, {:.0f})", box.min.x, box.min.y, box.max.x,
                     box.max.y);
}

/// Where the lines of a text laid out as `fitted` are drawn in its box.
ScreenBox DrawnBlock(const engine::Text& text, const engine::FittedText& fitted,
                     const ScreenBox& box) {
  // The alignment's number is read as row times three plus column. Value 5 gives column 2 and row
  // 1, so across is 1 and down is 0.5: the block sits at the right edge, halfway down.
  const int alignment = static_cast<int>(text.alignment());
  const float across = static_cast<float>(alignment % 3) * 0.5f;
  const float down = static_cast<float>(alignment / 3) * 0.5f;
  float widest = 0.0f;
  for (const engine::TextLine& line : fitted.lines) widest = std::max(widest, line.width);
  const Vector2 size{widest, fitted.height()};
  // Negative when the text is larger than its box; the block then spills over the edges, and the
  // overlap tests see where it really lands.
  const Vector2 free = box.size() - size;
  // Screen y grows upwards; the alignment counts from the top.
  const Vector2 min{box.min.x + free.x * across, box.max.y - size.y - free.y * down};
  return {min, min + size};
}

/// Notes the text's problems; returns where its lines are drawn, if it has any.
std::optional<ScreenBox> CheckText(engine::Text& text, const ScreenBox& box,
                                   const engine::TextMeasure& measure, float minPixels,
                                   std::vector<std::string>& problems) {
  // An empty text draws nothing, so it can neither be too small nor collide with anything.
  if (text.text().empty()) return std::nullopt;
  // The sign is dropped so that a flipped parent does not give a negative scale.
  const float scale = std::abs(text.transform().lossyScale().y);
  const engine::FittedText fitted = engine::FitText(text, box.size(), scale, measure);
  const std::string& object = PathOf(text.gameObject());
  if (!fitted.fits) {
    problems.push_back(fmt::format("{}: \"{}\" at {:.1f} px does not fit its {:.0f} x {:.0f} box",
                                   object, text.text(), fitted.pixels, box.size().x, box.size().y));
  }
  if (fitted.pixels < minPixels - 0.01f) {
    problems.push_back(fmt::format("{}: \"{}\" is drawn at {:.1f} px, below {:.0f} px", object,
                                   text.text(), fitted.pixels, minPixels));
  }
  // Returned even for a text that does not fit, so its collisions are reported as well.
  return DrawnBlock(text, fitted, box);
}

}  // namespace

// Names are put in front while climbing, so a button in a panel reads "Canvas/Panel/Button".
std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::Transform* parent = object.transform().parent(); parent;
       parent = parent->parent()) {
    path = parent->gameObject().name() + "/" + path;
  }
  return path;
}

// The first pass judges graphics one by one and collects text blocks and controls; the second
// compares those in pairs. Size and off-screen problems are noted during the first pass, so they
// are reported even for graphics behind a backdrop, while overlaps are only looked for in front of
// it.
std::vector<std::string> LayoutProblems(const engine::TextMeasure& measure,
                                        const LayoutLimits& limits) {
  const Vector2 screen{static_cast<float>(engine::Screen::width()),
                       static_cast<float>(engine::Screen::height())};
  const std::vector<engine::Graphic*> drawn = engine::GraphicsInDrawingOrder();
  std::vector<std::string> problems;
  // Index in drawing order of the last full-screen raycast target. It stays 0 without one, and
  // then nothing is dropped below.
  std::size_t reachableFrom = 0;
  struct Control {
    engine::GameObject* object;
    ScreenBox box;
    std::size_t order;
  };
  std::vector<Control> controls;
  struct Block {
    engine::GameObject* object;
    ScreenBox box;
    std::size_t order;
  };
  std::vector<Block> blocks;
  for (std::size_t order = 0; order < drawn.size(); ++order) {
    engine::Graphic& graphic = *drawn[order];
    engine::RectTransform* rect = graphic.rectTransform();
    if (!rect) continue;
    const ScreenBox box = BoxOf(*rect);
    // Tested before Within, so a backdrop larger than the screen is not reported as leaving it.
    if (graphic.raycastTarget() && Covers(box, screen)) {
      reachableFrom = order;  // a backdrop: what is drawn before it is out of reach
      continue;
    }
    if (!Within(box, screen)) {
      problems.push_back(fmt::format("{}: {} leaves the {:.0f} x {:.0f} screen",
                                     PathOf(graphic.gameObject()), Box(box), screen.x, screen.y));
    }
    if (auto* text = dynamic_cast<engine::Text*>(&graphic)) {
      if (const auto block = CheckText(*text, box, measure, limits.smallestText, problems)) {
        blocks.push_back({&text->gameObject(), *block, order});
      }
    }
    if (graphic.raycastTarget() && TakesPointers(graphic.gameObject())) {
      controls.push_back({&graphic.gameObject(), box, order});
      // The shorter side decides: with a limit of 48, a 200 x 40 button is reported.
      if (std::min(box.size().x, box.size().y) < limits.smallestTarget - kTolerance) {
        problems.push_back(fmt::format("{}: {} is smaller than {:.0f} px across",
                                       PathOf(graphic.gameObject()), Box(box),
                                       limits.smallestTarget));
      }
    }
  }
  std::erase_if(controls, [reachableFrom](const Control& c) { return c.order < reachableFrom; });
  std::erase_if(blocks, [reachableFrom](const Block& b) { return b.order < reachableFrom; });
  // A text runs under a control that is not its own, or into another text.
  for (std::size_t a = 0; a < blocks.size(); ++a) {
    const Block& text = blocks[a];
    for (const Control& control : controls) {
      // A control's own caption is meant to lie on it, so text on the control itself or beneath it
      // in the hierarchy is exempt. Drawing order is not compared.
      if (control.object == text.object || IsAncestor(*control.object, *text.object)) continue;
      if (Overlap(control.box, text.box)) {
        problems.push_back(fmt::format("{} \"{}\" runs under {}", PathOf(*text.object),
                                       text.object->GetComponent<engine::Text>()->text(),
                                       PathOf(*control.object)));
      }
    }
    // Starting after a reports a pair once and never compares a text with itself.
    for (std::size_t b = a + 1; b < blocks.size(); ++b) {
      if (Overlap(text.box, blocks[b].box)) {
        problems.push_back(
            fmt::format("{} and {} overlap", PathOf(*text.object), PathOf(*blocks[b].object)));
      }
    }
  }
  for (std::size_t a = 0; a < controls.size(); ++a) {
    for (std::size_t b = a + 1; b < controls.size(); ++b) {
      const Control& first = controls[a];
      const Control& second = controls[b];
      // Nested controls overlap by design, whichever of the two is the outer one.
      if (first.object == second.object || IsAncestor(*first.object, *second.object) ||
          IsAncestor(*second.object, *first.object)) {
        continue;
      }
      if (Overlap(first.box, second.box)) {
        problems.push_back(fmt::format("{} {} and {} {} overlap", PathOf(*first.object),
                                       Box(first.box), PathOf(*second.object), Box(second.box)));
      }
    }
  }
  return problems;
}

std::vector<std::string> PanelProblemsAt(engine::Engine& engine, int width, int height,
                                         const engine::TextMeasure& measure) {
  engine.System<engine::ScreenState>().SetResolution(width, height, false);
  // The new size needs a frame to reach the layout before anything is measured.
  engine.Tick(kFrame);
  // At a height of 720 the limits are about 19.9 px for text and 48 px for targets; at 506 they
  // are 14 px and about 33.7 px.
  const LayoutLimits limits{kSmallestText * static_cast<float>(height) / kSmallestScreenHeight,
                            kSmallestTarget * static_cast<float>(height) / kReferenceScreenHeight};
  std::vector<std::string> problems;
  const auto note = [&](const std::string& state) {
    for (const std::string& problem : LayoutProblems(measure, limits)) {
      problems.push_back(fmt::format("{} x {}, {}: {}", width, height, state, problem));
    }
  };
  note("as it is");
  for (const engine::Ref<engine::GameObject>& hidden : HiddenUiObjects()) {
    if (!hidden) continue;
    // Lives until the end of this turn of the loop, so one panel is hidden again before the next
    // is shown. The list was gathered beforehand and is not changed by the showing.
    const ShownWithParents shown(*hidden);
    note(PathOf(*hidden) + " shown");
  }
  return problems;
}

// Descends into hidden objects too, so a hidden panel inside another gets its own entry. A child
// that is itself switched on is not listed, since it appears together with its parent.
std::vector<engine::Ref<engine::GameObject>> HiddenUiObjects() {
  std::vector<engine::Ref<engine::GameObject>> hidden;
  const auto visit = [&hidden](auto& self, engine::GameObject& object) -> void {
    // Panels and pictures: a hidden lone text is a caption the game swaps for another.
    const bool panel =
        !object.transform().children().empty() || object.GetComponent<engine::Image>();
    if (!object.activeSelf() && object.GetComponent<engine::RectTransform>() && panel) {
      hidden.emplace_back(object);
    }
    for (const engine::Transform* child : object.transform().children()) {
      self(self, child->gameObject());
    }
  };
  for (engine::Canvas* canvas : engine::RootCanvases()) visit(visit, canvas->gameObject());
  return hidden;
}

namespace {

/// The active siblings of `object` placed at the very same point of their parent.
std::vector<engine::GameObject*> Alternatives(engine::GameObject& object) {
  std::vector<engine::GameObject*> found;
  const engine::RectTransform* own = object.GetComponent<engine::RectTransform>();
  const engine::Transform* parent = object.transform().parent();
  if (!own || !parent) return found;
  for (engine::Transform* sibling : parent->children()) {
    engine::GameObject& other = sibling->gameObject();
    const auto* rect = other.GetComponent<engine::RectTransform>();
    if (&other == &object || !other.activeSelf() || !rect) continue;
    // Sizes are not compared: two pages of different size at the same anchors, pivot and position
    // still count as alternatives.
    if (rect->anchorMin() == own->anchorMin() && rect->anchorMax() == own->anchorMax() &&
        rect->pivot() == own->pivot() && rect->anchoredPosition() == own->anchoredPosition()) {
      found.push_back(&other);
    }
  }
  return found;
}

}  // namespace

ShownWithParents::ShownWithParents(engine::GameObject& object) {
  std::vector<engine::GameObject*> chain{&object};
  for (engine::Transform* parent = object.transform().parent(); parent; parent = parent->parent()) {
    chain.push_back(&parent->gameObject());
  }
  // Outermost first, so each object wakes with its parents already on; what
  // shares its place goes off first.
  for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
    // A link that is already on is not recorded, so the destructor leaves it on and its siblings
    // are untouched.
    if ((*link)->activeSelf()) continue;
    for (engine::GameObject* other : Alternatives(**link)) {
      switchedOff_.emplace_back(*other);
      other->SetActive(false);
    }
    switchedOn_.emplace_back(**link);
    (*link)->SetActive(true);
  }
}

// Undoes the constructor in reverse: the innermost object goes off first, and the alternatives
// return only once what replaced them is hidden. Refs that no longer hold an object are skipped.
ShownWithParents::~ShownWithParents() {
  for (auto link = switchedOn_.rbegin(); link != switchedOn_.rend(); ++link) {
    if (engine::GameObject* object = link->get()) object->SetActive(false);
  }
  for (const engine::Ref<engine::GameObject>& other : switchedOff_) {
    if (other) other->SetActive(true);
  }
}

}  // namespace testing_support
