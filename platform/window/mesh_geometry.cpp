/*
 * Builds the vertex and index lists of the basic shapes, centred on the origin. BuildMeshGeometry
 * picks a function by kind; each shape is collected in a Builder, whose Add returns the index that
 * Triangle later takes, and Take hands the result over. Corners are repeated where neighbouring
 * faces need a different normal or texture coordinate. Triangle settles the winding from an
 * outward direction, so the shape code may name a triangle's corners in either order.
 */
#include "platform/window/mesh_geometry.hpp"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
// Enough facets that a wheel or a beacon reads round at the camera's usual
// distances; the coarse ones for the far and the small.
struct Facets {
  int segments;
  int rings;
};
constexpr Facets kFine{24, 12};
constexpr Facets kCoarse{8, 6};

class Builder {
 public:
  // The index is 16 bits wide, so a shape can hold at most 65536 vertices before indices wrap
  // round. The fine sphere has 25 * 13 = 325.
  std::uint16_t Add(Vector3 position, Vector3 normal, Vector2 uv) {
    geometry_.vertices.push_back({position, normal, uv});
    return static_cast<std::uint16_t>(geometry_.vertices.size() - 1);
  }

  /// Winds the triangle so that it faces `outward`.
  void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, Vector3 outward) {
    const auto& v = geometry_.vertices;
    const Vector3 facing = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    // The cross product of the edges must point outward, which in this world, with z away from the
    // viewer, makes corners run clockwise as seen from outside. Only the sign of the dot product
    // counts, so `outward` needn't have unit length.
    if (glm::dot(facing, outward) < 0.0f) std::swap(b, c);
    geometry_.indices.insert(geometry_.indices.end(), {a, b, c});
  }

  /// A flat rectangle centred on `center`, facing `normal`, `size` wide along
  /// its right edge and high along `up`. The picture reads upright from the
  /// side it faces (x right, y up, z away from the viewer, as the world is).
  void Rectangle(Vector3 center, Vector3 normal, Vector3 up, Vector2 size) {
    // `normal` and `up` must be perpendicular unit vectors, or the size comes out wrong; if they
    // were parallel, the rectangle would collapse to a line. For the quad, facing -z with y up,
    // this gives +x.
    const Vector3 right = glm::cross(normal, up) * (size.x * 0.5f);
    const Vector3 half = up * (size.y * 0.5f);
    const auto a = Add(center - right - half, normal, {0.0f, 0.0f});
    const auto b = Add(center + right - half, normal, {1.0f, 0.0f});
    const auto c = Add(center + right + half, normal, {1.0f, 1.0f});
    const auto d = Add(center - right + half, normal, {0.0f, 1.0f});
    Triangle(a, b, c, normal);
    Triangle(a, c, d, normal);
  }

  // Moves the geometry out, so it is the last call on a builder.
  MeshGeometry Take() { return std::move(geometry_); }

 private:
  MeshGeometry geometry_;
};

const Vector3 kX{1.0f, 0.0f, 0.0f};
const Vector3 kY{0.0f, 1.0f, 0.0f};
const Vector3 kZ{0.0f, 0.0f, 1.0f};

MeshGeometry Box() {
  Builder box;
  for (const Vector3& side : {kX, -kX, kZ, -kZ})
    box.Rectangle(side * 0.5f, side, kY, Vector2{1.0f});
  // The top and bottom face along y, so they need another up direction. With opposite signs of z,
  // both get +x as their right edge.
  box.Rectangle(kY * 0.5f, kY, kZ, Vector2{1.0f});
  box.Rectangle(-kY * 0.5f, -kY, -kZ, Vector2{1.0f});
  return box.Take();
}

// A unit vector in the xz plane: segment 0 points along +z and a quarter of the way round along
// +x. Passing 2 * i + 1 of 2 * segments gives the direction midway between segments i and i + 1.
Vector3 Around(int segment, int segments) {
  const float angle = 2.0f * kPi * static_cast<float>(segment) / static_cast<float>(segments);
  return {std::sin(angle), 0.0f, std::cos(angle)};
}

MeshGeometry Cylinder(int segments) {
  Builder cylinder;
  constexpr float kRadius = 0.5f;
  constexpr float kHalfHeight = 1.0f;
  // The seam repeats its first column so that u runs 0..1 without wrapping.
  for (int i = 0; i < segments; ++i) {
    const Vector3 n0 = Around(i, segments);
    const Vector3 n1 = Around(i + 1, segments);
    const float u0 = static_cast<float>(i) / segments;
    const float u1 = static_cast<float>(i + 1) / segments;
    // Normals point straight out from the axis at each column and not per facet, so the
    // neighbouring facets shade as one smooth side.
    const auto a = cylinder.Add(n0 * kRadius - kY * kHalfHeight, n0, {u0, 0.0f});
    const auto b = cylinder.Add(n1 * kRadius - kY * kHalfHeight, n1, {u1, 0.0f});
    const auto c = cylinder.Add(n1 * kRadius + kY * kHalfHeight, n1, {u1, 1.0f});
    const auto d = cylinder.Add(n0 * kRadius + kY * kHalfHeight, n0, {u0, 1.0f});
    const Vector3 outward = n0 + n1;
    cylinder.Triangle(a, b, c, outward);
    cylinder.Triangle(a, c, d, outward);
  }
  // The caps have vertices of their own, as their normals point up or down while the rim of the
  // side points outward.
  for (const float side : {1.0f, -1.0f}) {
    const Vector3 normal = kY * side;
    const auto center = cylinder.Add(normal * kHalfHeight, normal, Vector2{0.5f});
    for (int i = 0; i < segments; ++i) {
      const Vector3 p0 = Around(i, segments) * kRadius;
      const Vector3 p1 = Around(i + 1, segments) * kRadius;
      // The picture is laid flat over the cap: x and z run from -0.5 to 0.5, so adding 0.5 gives 0
      // to 1.
      const auto a = cylinder.Add(p0 + normal * kHalfHeight, normal, {p0.x + 0.5f, p0.z + 0.5f});
      const auto b = cylinder.Add(p1 + normal * kHalfHeight, normal, {p1.x + 0.5f, p1.z + 0.5f});
      cylinder.Triangle(center, a, b, normal);
    }
  }
  return cylinder.Take();
}

MeshGeometry Sphere(Facets facets) {
  Builder sphere;
  constexpr float kRadius = 0.5f;
  // One more column than segments: the last lies on the first but has u = 1, where the first has u
  // = 0.
  const int columns = facets.segments + 1;
  for (int ring = 0; ring <= facets.rings; ++ring) {
    // Ring 0 is the bottom pole, with y = -0.5 and v = 0; the last ring is the top pole.
    const float polar = kPi * static_cast<float>(ring) / facets.rings;
    for (int i = 0; i < columns; ++i) {
      const Vector3 around = Around(i, facets.segments);
      const Vector3 normal{around.x * std::sin(polar), -std::cos(polar),
                           around.z * std::sin(polar)};
      sphere.Add(
          normal * kRadius, normal,
          {static_cast<float>(i) / facets.segments, static_cast<float>(ring) / facets.rings});
    }
  }
  for (int ring = 0; ring < facets.rings; ++ring) {
    for (int i = 0; i < facets.segments; ++i) {
      // Follows the order in which the vertices were added, row by row. On the fine sphere, ring 1
      // and segment 0 give a = 25, b = 26, c = 51 and d = 50.
      const auto a = static_cast<std::uint16_t>(ring * columns + i);
      const auto b = static_cast<std::uint16_t>(a + 1);
      const auto c = static_cast<std::uint16_t>(a + columns + 1);
      const auto d = static_cast<std::uint16_t>(a + columns);
      // Which way a facet faces: the middle of its corners, seen from the centre.
      const float polar = kPi * (static_cast<float>(ring) + 0.5f) / facets.rings;
      const Vector3 around = Around(2 * i + 1, 2 * facets.segments);
      const Vector3 outward{around.x * std::sin(polar), -std::cos(polar),
                            around.z * std::sin(polar)};
      // The poles' rows collapse to a point: skip the triangle that has no area.
      if (ring != 0) sphere.Triangle(a, b, c, outward);
      // In the top row c and d are both the pole. The fine sphere so ends up with 24 * (2 * 12 -
      // 2) = 528 triangles.
      if (ring != facets.rings - 1) sphere.Triangle(a, c, d, outward);
    }
  }
  return sphere.Take();
}

MeshGeometry Cone() {
  Builder cone;
  constexpr int kSides = 8;
  constexpr float kRadius = 0.5f;
  const Vector3 tip = kY * 0.5f;
  const Vector3 base = -kY * 0.5f;
  for (int i = 0; i < kSides; ++i) {
    const Vector3 p0 = Around(i, kSides) * kRadius + base;
    const Vector3 p1 = Around(i + 1, kSides) * kRadius + base;
    // Flat sides: one normal per face, leaning out as the side does.
    const Vector3 normal = glm::normalize(Around(2 * i + 1, 2 * kSides) + kY * kRadius);
    const float u0 = static_cast<float>(i) / kSides;
    const float u1 = static_cast<float>(i + 1) / kSides;
    const auto a = cone.Add(p0, normal, {u0, 0.0f});
    const auto b = cone.Add(p1, normal, {u1, 0.0f});
    // The tip is added once for each side, because every side has its own normal there; its u lies
    // midway between the side's two base corners.
    const auto c = cone.Add(tip, normal, {(u0 + u1) * 0.5f, 1.0f});
    cone.Triangle(a, b, c, normal);
  }
  const auto centre = cone.Add(base, -kY, Vector2{0.5f});
  for (int i = 0; i < kSides; ++i) {
    const Vector3 p0 = Around(i, kSides) * kRadius;
    const Vector3 p1 = Around(i + 1, kSides) * kRadius;
    const auto a = cone.Add(p0 + base, -kY, {p0.x + 0.5f, p0.z + 0.5f});
    const auto b = cone.Add(p1 + base, -kY, {p1.x + 0.5f, p1.z + 0.5f});
    cone.Triangle(centre, a, b, -kY);
  }
  return cone.Take();
}

}  // namespace

// Must agree with the kinds that use `facets` in BuildMeshGeometry; the others come out the same
// at either detail.
bool HasCoarseDetail(MeshKind kind) {
  return kind == MeshKind::Cylinder || kind == MeshKind::Sphere;
}

MeshGeometry BuildMeshGeometry(MeshKind kind, MeshDetail detail) {
  const Facets facets = detail == MeshDetail::Coarse ? kCoarse : kFine;
  switch (kind) {
    case MeshKind::Box:
      return Box();
    case MeshKind::Cylinder:
      return Cylinder(facets.segments);
    case MeshKind::Plane: {
      Builder plane;
      // Lies at y = 0, facing up, 10 x 10, with the picture stretched once across it.
      plane.Rectangle(Vector3{0.0f}, kY, kZ, Vector2{10.0f});
      return plane.Take();
    }
    case MeshKind::Quad: {
      Builder quad;
      // Faces -z, towards a viewer who looks along +z.
      quad.Rectangle(Vector3{0.0f}, -kZ, kY, Vector2{1.0f});
      return quad.Take();
    }
    case MeshKind::Sphere:
      return Sphere(facets);
    case MeshKind::Cone:
      return Cone();
  }
  // A value that matches no case gives an empty geometry.
  return {};
}

}  // namespace engine
