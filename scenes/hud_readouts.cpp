/*
 * Each component here reads live game state and shows it on the HUD, and none keeps anything
 * between calls. The speed is refreshed in Update. The route arrow is placed in LateUpdate by
 * projecting the next waypoint through the main camera and choosing between a spot above it and
 * the screen's edge. The result text is written once per enabling, so later changes to the clock
 * don't reach it until the object is enabled again.
 */
#include "scenes/hud_readouts.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/game_controller.hpp"
#include "game/level.hpp"
#include "game/waypoint.hpp"
#include "platform/app/screen.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/text/number_format.hpp"
#include "platform/vehicle/car_controller.hpp"

namespace busdrive::scenes {
namespace {

using engine::Vector2;
using Korvane::Game::GameController;
using Korvane::Game::Waypoint;

// The arrow keeps this share of the screen's shorter side from its edges.
constexpr float kEdgeMargin = 0.03f;
// Over a visible point, the arrow's middle sits this many arrow heights above it.
constexpr float kHoverHeights = 0.8f;

// Fractions are cut off and negative values count as zero: 2 minutes and 5.9 seconds give "02:05".
// Seconds of 60 or more are not carried into the minutes.
std::string Clock(float minutes, float seconds) {
  const long long wholeSeconds = seconds > 0.0f ? static_cast<long long>(std::floor(seconds)) : 0;
  return engine::NumberFormat::Padded(static_cast<long long>(std::max(minutes, 0.0f)), 2) + ":" +
         engine::NumberFormat::Padded(wholeSeconds, 2);
}

}  // namespace

void Speedometer::Update() {
  if (!speedText) return;
  const engine::CarController* car = engine::CarController::currentPlayerVehicle();
  const float speed = car ? car->speed() : 0.0f;
  std::string text = engine::NumberFormat::Int(static_cast<long long>(std::lround(speed)));
  // The label is touched only when the rounded number changes, not on every frame.
  if (text != speedText->text()) speedText->SetText(std::move(text));
}

Waypoint* RouteArrow::NextPoint() {
  const GameController* controller = GameController::Instance();
  if (!controller || controller->State() != GameController::GameState::Started) return nullptr;
  const Korvane::Game::Level* level = controller->selectedLevel.get();
  const Korvane::Game::WaypointsContainer* route = level ? level->path.get() : nullptr;
  if (!route) return nullptr;
  for (const engine::Ref<Waypoint>& point : route->waypoints) {
    Waypoint* waypoint = point.get();
    // The route's own order decides, not distance: the first match wins, and entries of other
    // types or on inactive objects are skipped.
    if (waypoint && waypoint->type == Waypoint::WaypointType::Point && !waypoint->IsPassed &&
        waypoint->gameObject().activeInHierarchy()) {
      return waypoint;
    }
  }
  return nullptr;
}

void RouteArrow::LateUpdate() {
  engine::RectTransform* picture = arrow.get();
  if (!picture) return;
  const Waypoint* target = NextPoint();
  const engine::Camera* eye = engine::Camera::main();
  if (!target || !eye) {
    if (picture->gameObject().activeSelf()) picture->gameObject().SetActive(false);
    return;
  }
  if (!picture->gameObject().activeSelf()) picture->gameObject().SetActive(true);

  const Vector2 screen{static_cast<float>(engine::Screen::width()),
                       static_cast<float>(engine::Screen::height())};
  const Vector2 middle = screen * 0.5f;
  // The rect is in canvas units while the projection is in pixels; this factor converts the size
  // here and the final place back.
  const float scale = std::abs(picture->transform().lossyScale().x);
  const Vector2 size = picture->rect().size() * scale;
  // A turned arrow reaches half its diagonal from its middle.
  const float reach = glm::length(size) * 0.5f;
  const Vector2 half = middle - Vector2{std::min(screen.x, screen.y) * kEdgeMargin + reach};

  const engine::Vector3 seen = eye->WorldToScreenPoint(target->transform().position());
  Vector2 offset = Vector2{seen.x, seen.y} - middle;
  const bool inFront = seen.z > 0.0f;
  Vector2 place;
  float degrees = 180.0f;  // pointing down onto the point
  // The extra arrow height leaves room for hovering: with half.y 457.6 and an 80 pixel arrow,
  // offsets up to 377.6 pass and the arrow's middle stays at or below 441.6.
  if (inFront && std::abs(offset.x) <= half.x && std::abs(offset.y) <= half.y - size.y) {
    place = offset + Vector2{0.0f, size.y * kHoverHeights};
  } else {
    // Behind the camera the projection mirrors: the point lies the other way.
    if (!inFront) offset = -offset;
    // A point almost exactly behind gives no usable direction, so the arrow goes to the bottom
    // edge.
    if (glm::length(offset) < 1e-3f) offset = {0.0f, -1.0f};
    // The smaller factor meets the nearer edge first: half (800, 400) and offset (1600, 400) give
    // 0.5, so the arrow lands at (800, 200).
    const float stretch = std::min(offset.x != 0.0f ? half.x / std::abs(offset.x) : 1e9f,
                                   offset.y != 0.0f ? half.y / std::abs(offset.y) : 1e9f);
    place = offset * stretch;
    degrees = std::atan2(offset.y, offset.x) * 180.0f / std::numbers::pi_v<float> - 90.0f;
  }
  picture->SetAnchoredPosition(place / scale);
  picture->transform().SetLocalRotation(engine::Euler(0.0f, 0.0f, degrees));
}

void ResultSummary::OnEnable() {
  const GameController* controller = GameController::Instance();
  if (!summaryText || !controller) return;
  const std::string left = Clock(controller->minutes, controller->seconds) + " left";
  const Korvane::Game::Level* level = controller->selectedLevel.get();
  if (controller->State() == GameController::GameState::Finished && level) {
    summaryText->SetText(fmt::format("+{} $ earned\n{}", level->coins, left));
  } else {
    summaryText->SetText(left);
  }
}

}  // namespace busdrive::scenes
