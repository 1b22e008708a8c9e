#include "scenes/lane_route.hpp"

#include <array>
#include <cmath>
#include <limits>

namespace busdrive::scenes {
namespace {

using engine::Vector2;

// Directions of travel, clockwise: 0 north (+z), 1 east (+x), 2 south, 3 west.
constexpr int kDirections = 4;
constexpr int kRight = 1;
constexpr int kLeft = 3;
// A turn costs as much as this many metres, so of two ways about as long the
// straighter one wins.
constexpr float kTurnCost = 10.0f;
// Costs run from crossing to crossing; on the lanes a right turn cuts the
// corner and a left turn goes round it, by this many lane offsets.
constexpr float kCornerLanes = 2.0f;
constexpr float kNone = std::numeric_limits<float>::infinity();

Vector2 Ahead(int direction) {
  static constexpr std::array<Vector2, kDirections> kAhead{
      {{0.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {-1.0f, 0.0f}}};
  return kAhead[static_cast<std::size_t>(direction)];
}

Vector2 RightOf(int direction) { return Ahead((direction + kRight) % kDirections); }

bool NorthSouth(int direction) { return direction % 2 == 0; }

int DirectionOf(float heading) {
  const int direction = static_cast<int>(std::lround(heading / 90.0f)) % kDirections;
  return direction < 0 ? direction + kDirections : direction;
}

/// Where a pose is on the grid: its direction, the road it drives on, and
/// how far it is along that direction.
struct OnRoad {
  int direction = 0;
  std::size_t road = 0;
  float along = 0.0f;
};

class Grid {
 public:
  explicit Grid(const TownData& town) : town_(town) {}

  /// The road a pose stands on, facing along it; none when it is off the roads.
  [[nodiscard]] std::optional<OnRoad> Place(const GroundPose& pose) const {
    OnRoad place;
    place.direction = DirectionOf(pose.heading);
    const bool northSouth = NorthSouth(place.direction);
    const std::vector<float>& roads = northSouth ? town_.avenues : town_.streets;
    const float across = northSouth ? pose.position.x : pose.position.y;
    for (place.road = 0; place.road < roads.size(); ++place.road) {
      if (std::fabs(roads[place.road] - across) <= town_.roadWidth * 0.5f) break;
    }
    if (place.road == roads.size()) return std::nullopt;
    place.along = glm::dot(pose.position, Ahead(place.direction));
    return place;
  }

  [[nodiscard]] std::size_t Count() const {
    return town_.avenues.size() * town_.streets.size() * kDirections;
  }
  /// A node: at the crossing of avenue `a` and street `s`, having arrived heading `d`.
  [[nodiscard]] std::size_t Node(std::size_t a, std::size_t s, int d) const {
    return (a * town_.streets.size() + s) * kDirections + static_cast<std::size_t>(d);
  }
  [[nodiscard]] std::size_t AvenueOf(std::size_t node) const {
    return node / kDirections / town_.streets.size();
  }
  [[nodiscard]] std::size_t StreetOf(std::size_t node) const {
    return node / kDirections % town_.streets.size();
  }
  [[nodiscard]] static int DirectionOfNode(std::size_t node) {
    return static_cast<int>(node % kDirections);
  }
  [[nodiscard]] Vector2 Crossing(std::size_t node) const {
    return {town_.avenues[AvenueOf(node)], town_.streets[StreetOf(node)]};
  }

  /// The crossing next to `node`'s in direction `d`, as a node arriving
  /// heading `d`; none at the edge of the grid.
  [[nodiscard]] std::optional<std::size_t> Step(std::size_t node, int d) const {
    std::size_t a = AvenueOf(node);
    std::size_t s = StreetOf(node);
    std::size_t& moved = NorthSouth(d) ? s : a;
    const std::size_t count = NorthSouth(d) ? town_.streets.size() : town_.avenues.size();
    if (d == 0 || d == 1) {
      if (moved + 1 >= count) return std::nullopt;
      ++moved;
    } else {
      if (moved == 0) return std::nullopt;
      --moved;
    }
    return Node(a, s, d);
  }

  /// The crossing of `place`'s road nearest along its direction that lies
  /// after `from` by more than `margin`, or before `from` when `before`.
  [[nodiscard]] std::optional<std::size_t> CrossingOf(const OnRoad& place, float from, float margin,
                                                      bool before) const {
    const bool northSouth = NorthSouth(place.direction);
    const std::vector<float>& crossings = northSouth ? town_.streets : town_.avenues;
    const float sign = place.direction < 2 ? 1.0f : -1.0f;
    std::optional<std::size_t> best;
    float bestAlong = 0.0f;
    for (std::size_t k = 0; k < crossings.size(); ++k) {
      const float along = crossings[k] * sign;
      const bool fits = before ? along < from : along - from > margin;
      if (!fits || (best && (before ? along <= bestAlong : along >= bestAlong))) continue;
      best = k;
      bestAlong = along;
    }
    if (!best) return std::nullopt;
    return northSouth ? Node(place.road, *best, place.direction)
                      : Node(*best, place.road, place.direction);
  }

  /// What turning from `in` to `out` adds to the way between crossing centres.
  [[nodiscard]] float TurnCost(int in, int out) const {
    if (in == out) return 0.0f;
    const float corner = kCornerLanes * town_.roadWidth * 0.25f;
    return kTurnCost + ((in + kRight) % kDirections == out ? -corner : corner);
  }

  /// Where the lanes of `in` and `out` meet at the crossing of `node`.
  [[nodiscard]] Vector2 Corner(std::size_t node, int in, int out) const {
    const int northSouth = NorthSouth(in) ? in : out;
    const int eastWest = NorthSouth(in) ? out : in;
    const Vector2 centre = Crossing(node);
    const float lane = town_.roadWidth * 0.25f;
    return {centre.x + RightOf(northSouth).x * lane, centre.y + RightOf(eastWest).y * lane};
  }

 private:
  const TownData& town_;
};

LaneRoute Measured(std::vector<Vector2> points) {
  LaneRoute route{std::move(points), 0.0f};
  for (std::size_t i = 1; i < route.points.size(); ++i) {
    route.length += glm::length(route.points[i] - route.points[i - 1]);
  }
  return route;
}

}  // namespace

std::optional<LaneRoute> PlanLaneRoute(const TownData& town, const GroundPose& from,
                                       const GroundPose& to) {
  const Grid grid(town);
  const std::optional<OnRoad> start = grid.Place(from);
  const std::optional<OnRoad> goal = grid.Place(to);
  if (!start || !goal) return std::nullopt;
  // Straight on along the same lane.
  if (start->direction == goal->direction && start->road == goal->road &&
      goal->along > start->along) {
    return Measured({from.position, to.position});
  }
  const auto first = grid.CrossingOf(*start, start->along, town.roadWidth * 0.5f, false);
  const auto entry = grid.CrossingOf(*goal, goal->along, 0.0f, true);
  if (!first || !entry) return std::nullopt;

  // Shortest ways to every node (the grid is small: a plain scan finds the nearest).
  std::vector<float> cost(grid.Count(), kNone);
  std::vector<std::size_t> previous(grid.Count(), grid.Count());
  std::vector<bool> done(grid.Count(), false);
  cost[*first] = glm::length(grid.Crossing(*first) - from.position);
  while (true) {
    std::size_t node = grid.Count();
    for (std::size_t n = 0; n < grid.Count(); ++n) {
      if (!done[n] && cost[n] < kNone && (node == grid.Count() || cost[n] < cost[node])) node = n;
    }
    if (node == grid.Count()) break;
    done[node] = true;
    const int in = Grid::DirectionOfNode(node);
    for (const int turn : {0, kRight, kLeft}) {
      const auto next = grid.Step(node, (in + turn) % kDirections);
      if (!next) continue;
      const float step = glm::length(grid.Crossing(*next) - grid.Crossing(node)) +
                         grid.TurnCost(in, Grid::DirectionOfNode(*next));
      if (cost[node] + step < cost[*next]) {
        cost[*next] = cost[node] + step;
        previous[*next] = node;
      }
    }
  }

  // Leave the entry crossing in the goal's direction, from any way in but the opposite one.
  std::size_t last = grid.Count();
  float best = kNone;
  const Vector2 entryCrossing = grid.Crossing(*entry);
  for (int in = 0; in < kDirections; ++in) {
    if ((in + 2) % kDirections == goal->direction) continue;
    const std::size_t node =
        *entry - static_cast<std::size_t>(goal->direction) + static_cast<std::size_t>(in);
    const float total =
        cost[node] + grid.TurnCost(in, goal->direction) + glm::length(to.position - entryCrossing);
    if (total < best) {
      best = total;
      last = node;
    }
  }
  if (last == grid.Count()) return std::nullopt;

  std::vector<std::size_t> chain;
  for (std::size_t node = last; node != grid.Count(); node = previous[node]) chain.push_back(node);
  std::vector<Vector2> points{from.position};
  for (std::size_t i = chain.size(); i-- > 0;) {
    const int in = Grid::DirectionOfNode(chain[i]);
    const int out = i == 0 ? goal->direction : Grid::DirectionOfNode(chain[i - 1]);
    if (in != out) points.push_back(grid.Corner(chain[i], in, out));
  }
  points.push_back(to.position);
  return Measured(std::move(points));
}

}  // namespace busdrive::scenes
