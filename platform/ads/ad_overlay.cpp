/*
 * Builds the on-screen objects of the simulated adverts in code: a full-screen overlay and a
 * banner strip. Both start from a scaled canvas made by Root, position their parts with Place and
 * add content with Label and Clickable. The builders only create objects and return handles to
 * them; the callers subscribe to the buttons, update the count-down and destroy the root.
 */
#include "platform/ads/ad_overlay.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/text/number_format.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"

namespace engine::detail {
namespace {

// Adverts are laid out in density-independent units: 360 across the short side.
constexpr Vector2 kReferenceResolution{640.0f, 360.0f};
// Above every layer of the game (its dialogs use single digits).
constexpr int kFullScreenOrder = 1000;
// Lower than the full-screen order, so a full-screen advert covers a banner.
constexpr int kBannerOrder = 900;

const Color kBackdrop{0.02f, 0.02f, 0.04f, 0.94f};
const Color kAdvertPanel{0.95f, 0.85f, 0.35f, 1.0f};
const Color kInk{0.1f, 0.1f, 0.1f, 1.0f};
const Color kCloseColor{0.3f, 0.3f, 0.35f, 1.0f};

RectTransform& Root(const std::string& name, int order) {
  Engine& engine = Engine::Current();
  Canvas& canvas = Canvas::Create(engine.activeScene(), name, order);
  auto& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
  scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution(kReferenceResolution);
  // Matches the height alone, so the layout is 360 units high at any aspect ratio and only its
  // width varies. On a screen 1080 pixels high, a banner of 50 units takes 150 pixels.
  scaler.SetMatchWidthOrHeight(1.0f);
  return *canvas.rectTransform();
}

// Anchor and pivot are the same point, so the position is the offset between that point of the
// parent and that point of the child. Anchor {1, 1} with position {-12, -12} puts the top right
// corner 12 units in from both edges.
RectTransform& Place(const std::string& name, RectTransform& parent, Vector2 anchor,
                     Vector2 position, Vector2 size) {
  RectTransform& rect = RectTransform::Create(Engine::Current().activeScene(), name, &parent);
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(anchor);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return rect;
}

Text& Label(RectTransform& rect, std::string text, int size, const Color& color) {
  auto& label = rect.gameObject().AddComponent<Text>();
  label.SetText(std::move(text));
  label.SetFontSize(size);
  label.SetAlignment(TextAnchor::MiddleCenter);
  label.SetColor(color);
  // Labels lie over buttons; as raycast targets they would take the clicks meant for the button
  // beneath.
  label.SetRaycastTarget(false);
  return label;
}

Button& Clickable(RectTransform& rect, const Color& color) {
  rect.gameObject().AddComponent<Image>().SetColor(color);
  return rect.gameObject().AddComponent<Button>();
}

}  // namespace

FullScreenOverlay BuildFullScreenOverlay(bool rewarded) {
  FullScreenOverlay overlay;
  Engine::Current().Build([&] {
    RectTransform& root = Root("Simulated Advert", kFullScreenOrder);
    // The backdrop has an image but no button, so clicks beside the panel do not count as advert
    // clicks.
    root.gameObject().AddComponent<Image>().SetColor(kBackdrop);
    RectTransform& panel = Place("Advert", root, {0.5f, 0.5f}, {0, 10}, {420, 240});
    overlay.advertButton = Clickable(panel, kAdvertPanel);
    Label(Place("Title", panel, {0.5f, 1.0f}, {0, -20}, {400, 50}), kSimulatedAdvertTitle, 32,
          kInk);
    Label(Place("Kind", panel, {0.5f, 0.5f}, {0, 10}, {400, 60}),
          rewarded ? "Rewarded: watch to the end to earn the reward" : "Between screens", 16, kInk);
    Label(Place("Note", panel, {0.5f, 0.5f}, {0, -30}, {400, 40}),
          "No real advert: the game's own simulated advertising network", 12, kInk);
    // Zero is a placeholder; AdNetwork::Open writes the real duration right after the overlay is
    // built.
    overlay.countDown = Label(Place("Count-down", panel, {0.5f, 0.0f}, {0, 16}, {400, 36}),
                              CountDownText(0.0f), 16, kInk);
    // A child of the root rather than the panel, so it sits in the corner of the screen and stays
    // apart from the advert's own button.
    RectTransform& close = Place("Close", root, {1.0f, 1.0f}, {-12, -12}, {150, 48});
    overlay.closeButton = Clickable(close, kCloseColor);
    Label(Place("Label", close, {0.5f, 0.5f}, {0, 0}, {150, 48}),
          rewarded ? "Close (no reward)" : "Close", 14, Color::white());
    overlay.root = root.gameObject();
    // Built in the active scene, then kept: an advert outlives a scene load.
    Engine::Current().DontDestroyOnLoad(root.gameObject());
  });
  return overlay;
}

std::string CountDownText(float secondsLeft) {
  // Rounds up, so 4.2 seconds left reads 5 and zero appears only once no time is left. Negative
  // values count as zero.
  const auto whole = static_cast<long long>(std::ceil(std::max(secondsLeft, 0.0f)));
  return "Ends in " + NumberFormat::Int(whole) + " s";
}

BannerStrip BuildBannerStrip(AdSize size, AdPosition position) {
  BannerStrip strip;
  Engine::Current().Build([&] {
    RectTransform& root = Root("Simulated Banner", kBannerOrder);
    const bool top = position == AdPosition::Top;
    // Place also uses this as the pivot, so the strip's outer edge lies flush with the top or
    // bottom of the screen.
    const Vector2 anchor{0.5f, top ? 1.0f : 0.0f};
    RectTransform& bar = Place("Banner", root, anchor, {0, 0},
                               {static_cast<float>(size.width), static_cast<float>(size.height)});
    if (size.width == AdSize::kFullWidth) {
      // Stretch across the screen, keeping the height.
      bar.SetAnchors({0.0f, anchor.y}, {1.0f, anchor.y});
      // With the anchors spread from side to side, the width is relative to the parent's: 0 means
      // exactly as wide. This also replaces the -1 of kFullWidth passed to Place above.
      bar.SetSizeDelta({0.0f, static_cast<float>(size.height)});
    }
    strip.button = Clickable(bar, kAdvertPanel);
    Label(Place("Label", bar, {0.5f, 0.5f}, {0, 0}, {300, 40}), kSimulatedBannerText, 16, kInk);
    strip.root = root.gameObject();
    Engine::Current().DontDestroyOnLoad(root.gameObject());
  });
  return strip;
}

}  // namespace engine::detail
