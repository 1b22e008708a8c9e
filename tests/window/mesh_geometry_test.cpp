/*
 * Checks the vertices and indices that engine::BuildMeshGeometry returns. The fixture runs twelve
 * pairings, the six kinds of kKinds at fine and coarse detail, through Build(); its two tests
 * compare the extent of a mesh with engine::LocalBounds and its winding with its normals. The
 * plain tests further down loop over chosen kinds for rules that hold just for some shapes:
 * outward normals, fewer coarse triangles, a fixed front side and upright texture coordinates.
 * Meshes are built anew for each check, so the tests share no state and need no order.
 */
#include "platform/window/mesh_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

namespace {

using engine::MeshKind;
using engine::Vector3;

// The parameterised tests and the triangle count test both run over this list, so a kind added to
// the engine is not checked by them until it stands here.
constexpr MeshKind kKinds[] = {MeshKind::Box,  MeshKind::Cylinder, MeshKind::Plane,
                               MeshKind::Quad, MeshKind::Sphere,   MeshKind::Cone};

using engine::MeshDetail;

/// Every kind at both details: the coarse facets must keep the shape's box
/// and its faces' winding, or far things would pop and vanish.
class MeshGeometryTest : public ::testing::TestWithParam<std::tuple<MeshKind, MeshDetail>> {
 protected:
  [[nodiscard]] MeshKind kind() const { return std::get<0>(GetParam()); }
  [[nodiscard]] engine::MeshGeometry Build() const {
    return engine::BuildMeshGeometry(kind(), std::get<1>(GetParam()));
  }
};

TEST_P(MeshGeometryTest, FillsTheBoundsTheRuntimeCullsWith) {
  const engine::MeshGeometry mesh = Build();
  ASSERT_FALSE(mesh.vertices.empty());
  // Both corners start inside out, one number filling all three axes, so that the first vertex
  // replaces them. An empty mesh would leave them that way, hence the assertion before.
  Vector3 low{1e9f};
  Vector3 high{-1e9f};
  for (const engine::MeshVertex& vertex : mesh.vertices) {
    low = glm::min(low, vertex.position);
    high = glm::max(high, vertex.position);
  }
  const engine::Bounds bounds = engine::LocalBounds(kind());
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(axis);
    // Near in both directions: a mesh smaller than its bounds fails as well as one that sticks out
    // of them.
    EXPECT_NEAR(low[axis], bounds.min()[axis], 1e-5f);
    EXPECT_NEAR(high[axis], bounds.max()[axis], 1e-5f);
  }
}

TEST_P(MeshGeometryTest, TrianglesFaceAlongTheirNormals) {
  const engine::MeshGeometry mesh = Build();
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    SCOPED_TRACE(i / 3);
    // at() throws on an index past the last vertex, which fails the test instead of reading
    // foreign memory.
    const auto& a = mesh.vertices.at(mesh.indices[i]);
    const auto& b = mesh.vertices.at(mesh.indices[i + 1]);
    const auto& c = mesh.vertices.at(mesh.indices[i + 2]);
    // The cross product points to the side from which a, b, c run counter-clockwise in
    // right-handed axes. With a = (0,0,0), b = (1,0,0), c = (0,1,0) it is (0,0,1), and three
    // normals of (0,0,1) give a dot product of 3; with b and c swapped it is -3 and the check
    // fails.
    const Vector3 facing = glm::cross(b.position - a.position, c.position - a.position);
    ASSERT_GT(glm::length(facing), 1e-7f) << "a triangle without area";
    // The sum of the three normals is compared, since on a round mesh a single corner's normal may
    // lean away from the flat facet.
    EXPECT_GT(glm::dot(facing, a.normal + b.normal + c.normal), 0.0f);
  }
  for (const engine::MeshVertex& vertex : mesh.vertices) {
    EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-5f);
  }
}

std::string KindName(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box:
      return "Box";
    case MeshKind::Cylinder:
      return "Cylinder";
    case MeshKind::Plane:
      return "Plane";
    case MeshKind::Quad:
      return "Quad";
    case MeshKind::Sphere:
      return "Sphere";
    case MeshKind::Cone:
      return "Cone";
  }
  return "Kind" + std::to_string(static_cast<int>(kind));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, MeshGeometryTest,
                         ::testing::Combine(::testing::ValuesIn(kKinds),
                                            ::testing::Values(MeshDetail::Fine,
                                                              MeshDetail::Coarse)),
                         [](const auto& info) {
                           // GoogleTest needs a unique name without spaces or punctuation for each
                           // pairing, such as "BoxFine" or "ConeCoarse".
                           return KindName(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) == MeshDetail::Coarse ? "Coarse"
                                                                                 : "Fine");
                         });

TEST(MeshGeometry, ClosedMeshesPointTheirNormalsOutwards) {
  for (const MeshKind kind :
       {MeshKind::Box, MeshKind::Cylinder, MeshKind::Sphere, MeshKind::Cone}) {
    for (const MeshDetail detail : {MeshDetail::Fine, MeshDetail::Coarse}) {
      SCOPED_TRACE(static_cast<int>(kind));
      // The range binds to a data member of the returned mesh, which keeps the whole temporary
      // alive for the loop.
      for (const engine::MeshVertex& vertex : engine::BuildMeshGeometry(kind, detail).vertices) {
        // This works for shapes around the origin, where the position itself points outwards. A
        // vertex at the origin would give 0 and fail.
        EXPECT_GT(glm::dot(vertex.normal, vertex.position), 0.0f);
      }
    }
  }
}

// Only the round kinds have coarse facets, and they have far fewer triangles.
TEST(MeshGeometry, CoarseDetailCutsTheTrianglesOfRoundMeshesOnly) {
  for (const MeshKind kind : kKinds) {
    SCOPED_TRACE(KindName(kind));
    const std::size_t fine = engine::BuildMeshGeometry(kind, MeshDetail::Fine).indices.size();
    const std::size_t coarse = engine::BuildMeshGeometry(kind, MeshDetail::Coarse).indices.size();
    if (engine::HasCoarseDetail(kind)) {
      // Less than half is asked for: against 300 fine indices, 150 coarse ones fail and 147 pass.
      EXPECT_LT(coarse * 2, fine);
    } else {
      EXPECT_EQ(coarse, fine);
    }
  }
}

TEST(MeshGeometry, FlatMeshesFaceTheirFrontSides) {
  const struct {
    MeshKind kind;
    Vector3 front;
  } cases[] = {{MeshKind::Plane, {0, 1, 0}}, {MeshKind::Quad, {0, 0, -1}}};
  for (const auto& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.kind));
    for (const engine::MeshVertex& vertex : engine::BuildMeshGeometry(test.kind).vertices) {
      EXPECT_EQ(vertex.normal, test.front);
    }
  }
}

TEST(MeshGeometry, PicturesReadUprightOnAQuadSeenFromTheFront) {
  // Seen from its front (from -z), x is to the right and y up: u must grow
  // with x and v with y, or a picture shows mirrored.
  for (const engine::MeshVertex& vertex : engine::BuildMeshGeometry(MeshKind::Quad).vertices) {
    // Positions from -0.5 to 0.5 map to 0 to 1: the left edge at x = -0.5 has u = 0, the right
    // edge at 0.5 has u = 1.
    EXPECT_FLOAT_EQ(vertex.uv.x, vertex.position.x + 0.5f);
    EXPECT_FLOAT_EQ(vertex.uv.y, vertex.position.y + 0.5f);
  }
}

}  // namespace
