/*
 * Builds the scenery in and around a walled yard: ground, fence, gate, halls, container stacks,
 * floodlights, guard hut and trees. BuildYardDressing creates one root object under the yard and
 * runs a short-lived YardDresser, whose methods share just the scene, that root, the yard's half
 * extents and the wall height. Positions are in the yard's axes, centred on the origin, with the
 * gate in the -z (south) side and Vector2's y standing for z. No method reads what another has
 * built, but their dimensions are tuned to each other through the constants below. Variation comes
 * from Scatter, fed with local counters, so the layout depends on the counting order.
 */
#include "scenes/yard_dressing.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/collider.hpp"
#include "scenes/scene_parts.hpp"

namespace busdrive::scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshKind;
using engine::Scene;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using MaterialPtr = std::shared_ptr<engine::Material>;

// Fence: posts on top of the walls with rails between them.
constexpr float kFenceHeight = 1.8f;
// A target, not an exact gap: Fence rounds each run to a whole number of gaps.
constexpr float kPostSpacing = 2.5f;
// Measured up from the wall's top; the upper rail, 0.08 thick, ends at 1.79, just under the post
// tops at 1.8.
constexpr float kRailHeights[] = {0.35f, 1.05f, 1.75f};
// Gate: a sliding leaf of bars between two pillars.
constexpr float kGateHeight = 2.3f;
// A lower limit on the gap: Gate truncates the number of gaps, so the real one comes out at this
// or a little wider.
constexpr float kGateBarSpacing = 0.8f;
// Ground outside the yard, a little below the yard's asphalt so the two never fight.
constexpr float kGrassTop = -0.03f;
// Between the grass at -0.03 and the yard at 0, so neither overlap ends up with two surfaces at
// one height.
constexpr float kApronTop = -0.01f;
constexpr float kGrassMargin = 300.0f;
// Halls stand this far beyond the walls, with a paved apron in between.
constexpr float kHallGap = 10.0f;
constexpr float kHallDepth = 28.0f;
constexpr float kHallHeight = 10.0f;
// The gap between neighbouring halls in a row; their widths are worked out from what remains.
constexpr float kHallSpacing = 6.0f;
constexpr float kDoorWidth = 3.6f;
constexpr float kDoorHeight = 4.5f;
// Centre to centre, so doors 3.6 wide leave 4.4 between them.
constexpr float kDoorPitch = 8.0f;
// Shipping containers, 40 foot: 12.2 long, 2.44 wide, 2.59 high.
constexpr Vector3 kContainerSize{12.2f, 2.59f, 2.44f};
constexpr float kContainerGap = 0.3f;
// From the wall to the near end of the first column of containers.
constexpr float kContainerOffset = 8.0f;
constexpr int kContainersPerBlock = 6;
constexpr float kContainerAisle = 5.0f;
// Floodlight masts just outside the walls.
constexpr float kMastOffset = 4.0f;
constexpr float kMastHeight = 18.0f;
// Trees beyond everything else.
constexpr float kTreeRing = 50.0f;
constexpr float kTreeSpacing = 11.0f;
// The road out of the gate.
constexpr float kRoadLength = 80.0f;
constexpr float kKerbHeight = 0.15f;

const Color kFenceGreen{0.1f, 0.38f, 0.24f, 1.0f};
const Color kConcrete{0.66f, 0.65f, 0.62f, 1.0f};
const Color kGateYellow{0.95f, 0.72f, 0.1f, 1.0f};
const Color kGrass{0.36f, 0.56f, 0.28f, 1.0f};
const Color kApron{0.5f, 0.5f, 0.49f, 1.0f};
const Color kRoadAsphalt{0.2f, 0.21f, 0.23f, 1.0f};
const Color kHallWall{0.82f, 0.83f, 0.84f, 1.0f};
const Color kHallRoof{0.3f, 0.31f, 0.33f, 1.0f};
const Color kHallPlinth{0.4f, 0.41f, 0.43f, 1.0f};
const Color kHallGlass{0.16f, 0.24f, 0.32f, 1.0f};
const Color kShutter{0.52f, 0.55f, 0.58f, 1.0f};
const Color kRubber{0.08f, 0.08f, 0.08f, 1.0f};
// Picked by hall index modulo the array's size: with five halls and four colours, the fifth
// repeats the first.
const Color kHallColours[] = {{0.1f, 0.35f, 0.72f, 1.0f},
                              {0.78f, 0.16f, 0.12f, 1.0f},
                              {0.12f, 0.52f, 0.3f, 1.0f},
                              {0.95f, 0.6f, 0.08f, 1.0f}};
// The array's size scales the random pick in Containers, so adding a colour repaints existing
// containers too.
const Color kContainerColours[] = {{0.75f, 0.14f, 0.1f, 1.0f},  {0.1f, 0.3f, 0.65f, 1.0f},
                                   {0.92f, 0.48f, 0.08f, 1.0f}, {0.14f, 0.5f, 0.3f, 1.0f},
                                   {0.88f, 0.88f, 0.85f, 1.0f}, {0.95f, 0.78f, 0.12f, 1.0f},
                                   {0.08f, 0.55f, 0.6f, 1.0f},  {0.55f, 0.12f, 0.35f, 1.0f}};
const Color kMastGrey{0.58f, 0.6f, 0.62f, 1.0f};
const Color kFloodlight{0.95f, 0.95f, 0.88f, 1.0f};
const Color kFloodlightGlow{0.5f, 0.5f, 0.45f, 1.0f};
const Color kHutWall{0.93f, 0.93f, 0.9f, 1.0f};
const Color kHutGlass{0.16f, 0.24f, 0.32f, 1.0f};
const Color kBarrierRed{0.85f, 0.12f, 0.1f, 1.0f};
const Color kBark{0.38f, 0.27f, 0.18f, 1.0f};
const Color kLeaves[] = {{0.2f, 0.46f, 0.2f, 1.0f}, {0.3f, 0.54f, 0.18f, 1.0f}};

/// A repeatable pseudo-random number in [0, 1) for the `index`th choice, so
/// the stacks and the trees look the same at every load.
float Scatter(std::size_t index) {
  // The large factor makes neighbouring indices land far apart once the whole part is dropped.
  // Using floor rather than truncation keeps negative values in range: -3.25 gives -3.25 + 4 =
  // 0.75.
  const float value = std::sin(static_cast<float>(index) * 12.9898f + 78.233f) * 43758.547f;
  return value - std::floor(value);
}

// Children placed under the group use its local axes, so a whole hall or mast is laid out once and
// then moved and turned. The heading is in degrees; at 0 the local axes match the parent's.
GameObject& Group(Scene& scene, const char* name, Transform& parent, const Vector3& position = {},
                  float heading = 0.0f) {
  GameObject& group = scene.CreateGameObject(name, &parent);
  group.transform().SetLocalPosition(position);
  group.transform().SetLocalRotation(Facing(heading));
  return group;
}

/// A box between two corners in `parent`'s axes.
GameObject& Slab(Scene& scene, const char* name, Transform& parent, const Vector3& low,
                 const Vector3& high, const MaterialPtr& material) {
  // Each component of `low` must not exceed that of `high`, or the size turns negative. The hut's
  // corners (-1.6, 0, -1.3) and (1.6, 2.6, 1.3) give centre (0, 1.3, 0) and size (3.2, 2.6, 2.6).
  return AddPiece(scene, name, &parent, MeshKind::Box, (low + high) * 0.5f, high - low, material);
}

// Keeps references to the scene and the root, so both must outlive it; the private Hall is the
// shared builder behind Halls.
class YardDresser {
 public:
  YardDresser(Scene& scene, Transform& root, Vector2 yardSize, float wallHeight)
      : scene_(scene), root_(root), half_(yardSize * 0.5f), wallHeight_(wallHeight) {}

  void Ground() {
    // The one-value Vector2 fills both axes, adding the margin on all four sides: a 100 by 60 yard
    // gets 700 by 660 of grass.
    const Vector2 size = half_ * 2.0f + Vector2{kGrassMargin * 2.0f};
    AddPiece(scene_, "Grass", &root_, MeshKind::Box, {0.0f, kGrassTop - 0.05f, 0.0f},
             {size.x, 0.1f, size.y}, MakeMaterial("Grass", kGrass));
    const auto apron = MakeMaterial("Apron", kApron);
    // Gap, hall depth and 4 more, 42 in all, so the paving shows behind the halls as well.
    const float reach = kHallGap + kHallDepth + 4.0f;
    // The north strip takes both corners; the east and west strips stop at its edge, so the
    // coplanar tops never overlap.
    Slab(scene_, "North Apron", root_, {-half_.x - reach, kApronTop - 0.01f, half_.y},
         {half_.x + reach, kApronTop, half_.y + reach}, apron);
    Slab(scene_, "East Apron", root_, {half_.x, kApronTop - 0.01f, -half_.y - 4.0f},
         {half_.x + reach, kApronTop, half_.y}, apron);
    Slab(scene_, "West Apron", root_, {-half_.x - reach, kApronTop - 0.01f, -half_.y - 4.0f},
         {-half_.x, kApronTop, half_.y}, apron);
    // The road out of the gate, with its kerbs.
    const float w = kYardGateWidth * 0.5f;
    const float far = -half_.y - kRoadLength;
    Slab(scene_, "Gate Road", root_, {-w, kApronTop - 0.01f, far}, {w, kApronTop, -half_.y},
         MakeMaterial("Gate Road", kRoadAsphalt));
    const auto kerb = MakeMaterial("Kerb", kConcrete);
    for (const float side : {-1.0f, 1.0f}) {
      // Each kerb straddles the road's edge and stops 2 short of the wall line, clear of the gate
      // pillars.
      Slab(scene_, "Kerb", root_, {side * w - 0.1f, 0.0f, far},
           {side * w + 0.1f, kKerbHeight, -half_.y - 2.0f}, kerb);
    }
  }

  void Fence() {
    GameObject& fence = Group(scene_, "Fence", root_);
    const auto green = MakeMaterial("Fence", kFenceGreen);
    const float top = wallHeight_ + kFenceHeight;
    const float gate = kYardGateWidth * 0.5f;
    // Each side as runs from corner to corner; the south side leaves the gate open.
    struct Run {
      Vector2 from;
      Vector2 to;
    };
    // The walls' centre lines, each parallel to an axis, which the rail sizing below relies on.
    const Run runs[] = {{{-half_.x, half_.y}, {half_.x, half_.y}},
                        {{half_.x, -half_.y}, {half_.x, half_.y}},
                        {{-half_.x, -half_.y}, {-half_.x, half_.y}},
                        {{-half_.x, -half_.y}, {-gate, -half_.y}},
                        {{gate, -half_.y}, {half_.x, -half_.y}}};
    for (const Run& run : runs) {
      const Vector2 along = run.to - run.from;
      const float length = glm::length(along);
      const Vector2 middle = (run.from + run.to) * 0.5f;
      const bool alongX = std::abs(along.x) > std::abs(along.y);
      for (const float height : kRailHeights) {
        // Rails are not rotated; the length simply goes on the axis the run follows.
        const Vector3 size = alongX ? Vector3{length, 0.08f, 0.06f} : Vector3{0.06f, 0.08f, length};
        AddPiece(scene_, "Fence Rail", &fence.transform(), MeshKind::Box,
                 {middle.x, wallHeight_ + height, middle.y}, size, green);
      }
      // Counts gaps, not posts: a run of 61 gives 24.4, rounded to 24 gaps of about 2.54. The
      // minimum of 1 keeps a very short run from dividing by zero below.
      const int posts = std::max(1, static_cast<int>(std::lround(length / kPostSpacing)));
      // Inclusive, so both ends of the run get a post.
      for (int i = 0; i <= posts; ++i) {
        const Vector2 at = run.from + along * (static_cast<float>(i) / static_cast<float>(posts));
        AddPiece(scene_, "Fence Post", &fence.transform(), MeshKind::Box,
                 {at.x, (wallHeight_ + top) * 0.5f, at.y}, {0.12f, top - wallHeight_, 0.12f},
                 green);
      }
    }
  }

  /// The closed sliding gate in the south side's opening: solid, so the
  /// yard has no way out, and no knock item.
  void Gate() {
    const float w = kYardGateWidth * 0.5f;
    GameObject& gate = Group(scene_, "Gate", root_, {0.0f, 0.0f, -half_.y});
    // The collider reaches at least the wall's top, so a high wall has no lower spot at the gate.
    const float height = std::max(kGateHeight, wallHeight_);
    auto& solid = gate.AddComponent<engine::BoxCollider>();
    // Much deeper than the visible leaf, which is 0.16 thick. The centre is raised by half the
    // height so that the box stands on the ground.
    solid.SetSize({kYardGateWidth, height, 1.0f});
    solid.SetCenter({0.0f, height * 0.5f, 0.0f});
    const auto concrete = MakeMaterial("Gate Pillar", kConcrete);
    for (const float side : {-1.0f, 1.0f}) {
      // Pillars are centred on the opening's edges and rise 0.3 above the fence posts, covering
      // the leaf's ends.
      Slab(scene_, "Gate Pillar", gate.transform(), {side * w - 0.4f, 0.0f, -0.4f},
           {side * w + 0.4f, wallHeight_ + kFenceHeight + 0.3f, 0.4f}, concrete);
    }
    const auto yellow = MakeMaterial("Gate", kGateYellow);
    for (const float y : {0.15f, kGateHeight - 0.15f}) {
      Slab(scene_, "Gate Rail", gate.transform(), {-w, y - 0.1f, -0.08f}, {w, y + 0.1f, 0.08f},
           yellow);
    }
    // Truncated to whole gaps: a 10 wide opening would give 12.5, so 12 gaps of about 0.83 and 11
    // bars. The loop leaves out both ends, where the pillars stand.
    const int bars = static_cast<int>(kYardGateWidth / kGateBarSpacing);
    for (int i = 1; i < bars; ++i) {
      const float x = -w + static_cast<float>(i) * kYardGateWidth / static_cast<float>(bars);
      // The bars run from 0.25 to 2.05, exactly between the inner edges of the two rails.
      Slab(scene_, "Gate Bar", gate.transform(), {x - 0.04f, 0.25f, -0.04f},
           {x + 0.04f, kGateHeight - 0.25f, 0.04f}, yellow);
    }
  }

  // Each row fills its side of the yard exactly. A yard 102 wide leaves (102 - 12) / 3 = 30 per
  // north hall, centred at -36, 0 and 36. A very small yard would make these widths negative.
  void Halls() {
    GameObject& halls = Group(scene_, "Halls", root_);
    // Three along the north side facing south, two along the east side facing west.
    const float northWidth = (half_.x * 2.0f - kHallSpacing * 2.0f) / 3.0f;
    for (int i = 0; i < 3; ++i) {
      const float x =
          -half_.x + northWidth * 0.5f + static_cast<float>(i) * (northWidth + kHallSpacing);
      // Heading 180 turns the hall's local +z, its front, to the south; 270 below turns it to the
      // west.
      Hall(halls.transform(), {x, 0.0f, half_.y + kHallGap}, 180.0f, northWidth, i);
    }
    const float eastWidth = (half_.y * 2.0f - kHallSpacing) / 2.0f;
    for (int i = 0; i < 2; ++i) {
      const float z =
          -half_.y + eastWidth * 0.5f + static_cast<float>(i) * (eastWidth + kHallSpacing);
      // The index carries on from the three north halls, so names and colours continue through the
      // row.
      Hall(halls.transform(), {half_.x + kHallGap, 0.0f, z}, 270.0f, eastWidth, i + 3);
    }
  }

  // Two columns of container blocks outside the west wall, their long sides along x, with stacks
  // one to three high.
  void Containers() {
    GameObject& stacks = Group(scene_, "Containers", root_);
    std::vector<MaterialPtr> paints;
    for (const Color& colour : kContainerColours) {
      paints.push_back(MakeMaterial("Container", colour));
    }
    const float pitch = kContainerSize.z + kContainerGap;
    // Six slots of 2.74 plus the aisle make 21.44 per block.
    const float block = pitch * kContainersPerBlock + kContainerAisle;
    std::size_t made = 0;
    for (int column = 0; column < 2; ++column) {
      const float x = -half_.x - kContainerOffset - kContainerSize.x * 0.5f -
                      static_cast<float>(column) * (kContainerSize.x + 1.5f);
      // Places whole blocks only, aisle included. With a half length of 30, blocks start at -24
      // and -2.56; a third from 18.88 would end at 40.32 and is dropped.
      for (float from = -half_.y + 6.0f; from + block < half_.y; from += block) {
        for (int slot = 0; slot < kContainersPerBlock; ++slot) {
          const float z = from + pitch * (static_cast<float>(slot) + 0.5f);
          // `made` is a multiple of 6 and 31 leaves remainder 1 when divided by 6, so no two slots
          // share a key. Changing either number can make stacks repeat.
          const std::size_t key = made + static_cast<std::size_t>(slot) * 31u;
          // Scatter stays below 1, so the cast gives 0, 1 or 2: a value of 0.5 becomes 1.5, then
          // 1, for two tiers.
          const int tiers = 1 + static_cast<int>(Scatter(key) * 3.0f);
          for (int tier = 0; tier < tiers; ++tier) {
            const float y = kContainerSize.y * (static_cast<float>(tier) + 0.5f);
            // Adding the tier gives each container in a stack its own draw, though colours may
            // still match. Scaling a value below 1 by the palette size and truncating keeps the
            // index in bounds.
            AddPiece(scene_, "Container", &stacks.transform(), MeshKind::Box, {x, y, z},
                     kContainerSize,
                     paints[static_cast<std::size_t>(Scatter(key * 7u + tier) *
                                                     static_cast<float>(paints.size()))]);
          }
        }
        // Counts slots rather than containers and runs on across both columns, so the second
        // column differs from the first.
        made += kContainersPerBlock;
      }
    }
  }

  void Floodlights() {
    GameObject& masts = Group(scene_, "Floodlights", root_);
    const auto grey = MakeMaterial("Mast", kMastGrey);
    auto lamp = MakeMaterial("Floodlight", kFloodlight);
    lamp->SetColor(engine::Material::kEmissionColor, kFloodlightGlow);
    const Vector2 out = half_ + Vector2{kMastOffset};
    // The four corners and the middles of three sides; the south middle stays free for the gate's
    // road.
    const Vector2 places[] = {{-out.x, -out.y}, {out.x, -out.y}, {-out.x, out.y}, {out.x, out.y},
                              {0.0f, out.y},    {out.x, 0.0f},   {-out.x, 0.0f}};
    for (const Vector2& place : places) {
      // Each head turns to the yard's middle.
      const float heading = glm::degrees(std::atan2(-place.x, -place.y));
      GameObject& mast =
          Group(scene_, "Floodlight Mast", masts.transform(), {place.x, 0.0f, place.y}, heading);
      Transform& frame = mast.transform();
      // Centre and y size are both half the height, which spans 0 to 18 for a cylinder mesh two
      // units tall.
      AddPiece(scene_, "Mast", &frame, MeshKind::Cylinder, {0.0f, kMastHeight * 0.5f, 0.0f},
               {0.45f, kMastHeight * 0.5f, 0.45f}, grey);
      Slab(scene_, "Lamp Bar", frame, {-1.8f, kMastHeight - 0.2f, 0.0f},
           {1.8f, kMastHeight + 0.1f, 0.3f}, grey);
      for (const float x : {-1.3f, -0.45f, 0.45f, 1.3f}) {
        // The lamps stand on the bar and reach past its front edge, on the side that faces the
        // yard.
        Slab(scene_, "Floodlight", frame, {x - 0.35f, kMastHeight + 0.1f, 0.1f},
             {x + 0.35f, kMastHeight + 0.7f, 0.45f}, lamp);
      }
    }
  }

  void GuardHut() {
    const float w = kYardGateWidth * 0.5f;
    GameObject& hut = Group(scene_, "Guard Hut", root_, {w + 3.5f, 0.0f, -half_.y - 3.5f});
    Transform& frame = hut.transform();
    Slab(scene_, "Hut", frame, {-1.6f, 0.0f, -1.3f}, {1.6f, 2.6f, 1.3f},
         MakeMaterial("Hut", kHutWall));
    // One box 0.05 larger than the walls all round, so a single piece shows as a window band on
    // all four sides.
    Slab(scene_, "Hut Windows", frame, {-1.65f, 1.2f, -1.35f}, {1.65f, 2.1f, 1.35f},
         MakeMaterial("Hut Windows", kHutGlass));
    const auto red = MakeMaterial("Hut Roof", kBarrierRed);
    Slab(scene_, "Hut Roof", frame, {-1.95f, 2.6f, -1.65f}, {1.95f, 2.85f, 1.65f}, red);
    // On the -x side, facing the road.
    Slab(scene_, "Hut Door", frame, {-1.65f, 0.0f, -0.45f}, {-1.6f, 2.05f, 0.45f},
         MakeMaterial("Hut Door", kHutGlass));
    // The barrier across the road, its post beside the hut.
    GameObject& barrier = Group(scene_, "Barrier", root_, {w + 0.6f, 0.0f, -half_.y - 9.0f});
    Slab(scene_, "Barrier Post", barrier.transform(), {-0.25f, 0.0f, -0.25f}, {0.25f, 1.1f, 0.25f},
         red);
    const auto white = MakeMaterial("Barrier White", kHutWall);
    constexpr int kStripes = 6;
    const float stripe = kYardGateWidth / kStripes;
    for (int i = 0; i < kStripes; ++i) {
      // Stripes run away from the post, red first. Together they are one gate width long, so the
      // free end stops 0.6 short of the far road edge.
      const float from = -static_cast<float>(i) * stripe;
      Slab(scene_, "Barrier Arm", barrier.transform(), {from - stripe, 0.9f, -0.07f},
           {from, 1.05f, 0.07f}, i % 2 == 0 ? red : white);
    }
  }

  void Trees() {
    GameObject& trees = Group(scene_, "Trees", root_);
    const auto bark = MakeMaterial("Bark", kBark);
    const MaterialPtr leaves[] = {MakeMaterial("Leaves", kLeaves[0]),
                                  MakeMaterial("Leaves", kLeaves[1])};
    // With a jitter of up to 4 either way, trunks stand 46 to 54 beyond the walls, outside the
    // aprons that end at 42.
    const Vector2 ring = half_ + Vector2{kTreeRing};
    std::size_t planted = 0;
    // Size, crown colour and the callers' jitter all come from `planted`, so adding or skipping
    // one tree changes those planted after it.
    const auto plant = [&](Vector2 foot) {
      const float size = 3.4f + Scatter(planted * 3u + 1u) * 2.2f;
      const MaterialPtr& crown = leaves[planted % 2];
      AddPiece(scene_, "Tree Trunk", &trees.transform(), MeshKind::Cylinder, {foot.x, 1.3f, foot.y},
               {0.35f, 1.3f, 0.35f}, bark);
      // Both cones scale with the tree and rise with its size: at size 4 the crown is centred 4 up
      // and the top 7 up.
      AddPiece(scene_, "Tree Crown", &trees.transform(), MeshKind::Cone,
               {foot.x, 1.6f + size * 0.6f, foot.y}, {size, size * 1.2f, size}, crown);
      AddPiece(scene_, "Tree Top", &trees.transform(), MeshKind::Cone,
               {foot.x, 1.6f + size * 1.35f, foot.y}, {size * 0.7f, size * 0.9f, size * 0.7f},
               crown);
      ++planted;
    };
    // A ring round everything, each tree a little off the line.
    for (const bool alongX : {true, false}) {
      const float length = alongX ? ring.x : ring.y;
      for (const float side : {-1.0f, 1.0f}) {
        for (float t = -length; t < length; t += kTreeSpacing) {
          const float jitter = (Scatter(planted * 5u) - 0.5f) * 8.0f;
          // Trees on the east and west sides are shifted half a spacing along the line, so the
          // sides do not start from the same corner points. On the south side, feet within one
          // gate width of the middle are skipped.
          const Vector2 foot = alongX ? Vector2{t, side * (ring.y + jitter)}
                                      : Vector2{side * (ring.x + jitter), t + kTreeSpacing * 0.5f};
          // The gate's road runs out through the south side.
          if (alongX && side < 0.0f && std::abs(foot.x) < kYardGateWidth) continue;
          plant(foot);
        }
      }
    }
    // A row along the south side, beside the gate's road and the hut.
    for (float x = -half_.x + 4.0f; x < half_.x; x += kTreeSpacing) {
      // Keeps the road, the barrier and the hut clear; the hut's roof ends 5.45 past the gate's
      // edge.
      if (std::abs(x) < kYardGateWidth + 6.0f) continue;
      // The row wanders between 12 and 18 south of the wall, beyond the barrier at 9.
      plant({x, -half_.y - 12.0f - Scatter(planted) * 6.0f});
    }
  }

 private:
  /// A hall whose yard-facing front runs across `front` (the foot of its
  /// middle), facing `heading`: body, coloured roof edge and roof, and a row
  /// of loading doors under a canopy.
  void Hall(Transform& parent, const Vector3& front, float heading, float width, int index) {
    GameObject& hall = Group(scene_, "Hall", parent, front, heading);
    Transform& frame = hall.transform();
    const float w = width * 0.5f;
    const MaterialPtr colour =
        MakeMaterial(fmt::format("Hall Colour {}", index + 1),
                     kHallColours[static_cast<std::size_t>(index) % std::size(kHallColours)]);
    // The hall reaches back from its front at z = 0 (its local -z).
    Slab(scene_, "Hall Body", frame, {-w, 0.0f, -kHallDepth}, {w, kHallHeight, 0.0f},
         MakeMaterial("Hall", kHallWall));
    // A dark plinth along the foot and a band of high windows on the front.
    Slab(scene_, "Hall Plinth", frame, {-w - 0.05f, 0.0f, -kHallDepth - 0.05f},
         {w + 0.05f, 1.0f, 0.05f}, MakeMaterial("Hall Plinth", kHallPlinth));
    // Stands out 0.06 from the front so that it is not coplanar with the wall.
    Slab(scene_, "Hall Windows", frame, {-w + 2.0f, kHallHeight - 3.0f, 0.0f},
         {w - 2.0f, kHallHeight - 2.2f, 0.06f}, MakeMaterial("Hall Windows", kHallGlass));
    Slab(scene_, "Roof Edge", frame, {-w - 0.15f, kHallHeight - 1.2f, -kHallDepth - 0.15f},
         {w + 0.15f, kHallHeight + 0.2f, 0.15f}, colour);
    // Rests on the roof edge's top and is set in from it, leaving the coloured rim visible.
    Slab(scene_, "Roof", frame, {-w + 0.2f, kHallHeight + 0.2f, -kHallDepth + 0.2f},
         {w - 0.2f, kHallHeight + 0.5f, -0.2f}, MakeMaterial("Hall Roof", kHallRoof));
    // Keeps 4 of the width free of doors: a hall 30 wide gives 26 / 8, so 3 doors. A narrow hall
    // still gets one.
    const int doors = std::max(1, static_cast<int>((width - 4.0f) / kDoorPitch));
    const auto shutter = MakeMaterial("Loading Door", kShutter);
    const auto rubber = MakeMaterial("Dock Seal", kRubber);
    // Centres the row on the front: three doors stand at -8, 0 and 8.
    const float first = -kDoorPitch * static_cast<float>(doors - 1) * 0.5f;
    for (int i = 0; i < doors; ++i) {
      const float x = first + kDoorPitch * static_cast<float>(i);
      const float d = kDoorWidth * 0.5f;
      // Frame, shutter and seal are stacked outwards, each starting at the depth where the last
      // one ends, so their faces stay apart. The frame also reaches past the plinth, which would
      // otherwise cover the foot of the door.
      Slab(scene_, "Door Frame", frame, {x - d - 0.25f, 0.0f, 0.0f},
           {x + d + 0.25f, kDoorHeight + 0.25f, 0.08f}, colour);
      Slab(scene_, "Loading Door", frame, {x - d, 0.0f, 0.08f}, {x + d, kDoorHeight, 0.14f},
           shutter);
      Slab(scene_, "Dock Seal", frame, {x - d, 0.9f, 0.14f}, {x + d, 1.2f, 0.45f}, rubber);
    }
    // Its underside at 5.3 clears the door frames, which end at 4.75.
    Slab(scene_, "Canopy", frame, {-w + 1.0f, kDoorHeight + 0.8f, 0.0f},
         {w - 1.0f, kDoorHeight + 1.05f, 2.2f}, colour);
  }

  Scene& scene_;
  Transform& root_;
  // Distance from the yard's centre to its walls, x along x and y along z.
  Vector2 half_;
  // Height of the walls' top, where the fence begins; the gate's collider and pillars use it too.
  float wallHeight_;
};

}  // namespace

void BuildYardDressing(Scene& scene, Transform& yard, Vector2 yardSize, float wallHeight) {
  GameObject& root = scene.CreateGameObject("Yard Dressing", &yard);
  // Lives only for this call; what it builds hangs from the root.
  YardDresser dresser(scene, root.transform(), yardSize, wallHeight);
  dresser.Ground();
  dresser.Fence();
  dresser.Gate();
  dresser.Halls();
  dresser.Containers();
  dresser.Floodlights();
  dresser.GuardHut();
  dresser.Trees();
}

}  // namespace busdrive::scenes
