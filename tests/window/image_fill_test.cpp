/*
 * Checks the triangles that show part of an image, for straight and radial fills. The image is the
 * unit square with its origin at the lower left, and the triangles come as a flat list of points,
 * three to each. Area measures how much is shown and Covers tells where, so together they catch a
 * fill of the right size in the wrong place.
 */
#include "platform/window/image_fill.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vector2;
using Method = engine::Image::FillMethod;

// Adds half the absolute cross product of two edges per triangle, so winding doesn't matter and an
// empty list gives 0. Overlapping triangles count twice, which would push the sum past the
// expected share.
float Area(const std::vector<Vector2>& triangles) {
  float area = 0.0f;
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const Vector2 ab = triangles[i + 1] - triangles[i];
    const Vector2 ac = triangles[i + 2] - triangles[i];
    area += std::abs(ab.x * ac.y - ab.y * ac.x) * 0.5f;
  }
  return area;
}

// A point is inside when it lies on the same side of all three edges, whichever way the triangle
// winds. Points on an edge count as covered, so test points should keep clear of the fill's
// border.
bool Covers(const std::vector<Vector2>& triangles, Vector2 point) {
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const auto side = [&](Vector2 a, Vector2 b) {
      return (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
    };
    const float d1 = side(triangles[i], triangles[i + 1]);
    const float d2 = side(triangles[i + 1], triangles[i + 2]);
    const float d3 = side(triangles[i + 2], triangles[i]);
    if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
  }
  return false;
}

struct FillCase {
  const char* name;
  Method method;
  int origin;
  bool clockwise;
  float amount;
  // Equals the amount in each case, as the whole image has an area of 1.
  float area;
  Vector2 inside;
  Vector2 outside;
};

TEST(ImageFill, ShowsTheShareOfTheImageItsMethodSweeps) {
  const FillCase cases[] = {
      {"horizontal from the left",
       Method::Horizontal,
       0,
       true,
       0.3f,
       0.3f,
       {0.2f, 0.5f},
       {0.4f, 0.5f}},
      {"horizontal from the right",
       Method::Horizontal,
       1,
       true,
       0.3f,
       0.3f,
       {0.8f, 0.5f},
       {0.6f, 0.5f}},
      {"vertical from the bottom",
       Method::Vertical,
       0,
       true,
       0.6f,
       0.6f,
       {0.5f, 0.5f},
       {0.5f, 0.7f}},
      {"vertical from the top",
       Method::Vertical,
       1,
       true,
       0.25f,
       0.25f,
       {0.5f, 0.9f},
       {0.5f, 0.6f}},
      // From the bottom, clockwise on screen: first the lower left quarter.
      {"radial 360 clockwise",
       Method::Radial360,
       0,
       true,
       0.25f,
       0.25f,
       {0.2f, 0.2f},
       {0.8f, 0.2f}},
      {"radial 360 counter-clockwise",
       Method::Radial360,
       0,
       false,
       0.25f,
       0.25f,
       {0.8f, 0.2f},
       {0.2f, 0.2f}},
      {"radial 360 from the top, 5/8",
       Method::Radial360,
       2,
       true,
       0.625f,
       0.625f,
       {0.9f, 0.5f},
       {0.4f, 0.9f}},
      {"radial 180 from the bottom, half",
       Method::Radial180,
       0,
       true,
       0.5f,
       0.5f,
       {0.2f, 0.5f},
       {0.8f, 0.5f}},
      {"radial 90 from the lower left, half",
       Method::Radial90,
       0,
       true,
       0.5f,
       0.5f,
       {0.2f, 0.6f},
       {0.6f, 0.2f}},
      {"radial 90 from the upper right, full",
       Method::Radial90,
       2,
       false,
       1.0f,
       1.0f,
       {0.1f, 0.1f},
       {-1.0f, -1.0f}},
  };
  // For example, 5/8 clockwise from the top sweeps 225 degrees, to the lower left corner. That
  // takes in (0.9, 0.5) at 90 degrees but not (0.4, 0.9), at about 346.
  for (const FillCase& test : cases) {
    SCOPED_TRACE(test.name);
    const auto triangles =
        engine::FillTriangles(test.method, test.origin, test.clockwise, test.amount);
    EXPECT_NEAR(Area(triangles), test.area, 1e-4f);
    EXPECT_TRUE(Covers(triangles, test.inside));
    EXPECT_FALSE(Covers(triangles, test.outside));
    for (const Vector2& point : triangles) {
      EXPECT_TRUE(point.x >= -1e-5f && point.x <= 1.00001f && point.y >= -1e-5f &&
                  point.y <= 1.00001f);
    }
  }
}

TEST(ImageFill, EmptyAndOutOfRangeAmounts) {
  EXPECT_TRUE(engine::FillTriangles(Method::Radial360, 0, true, 0.0f).empty());
  EXPECT_TRUE(engine::FillTriangles(Method::Horizontal, 0, true, NAN).empty());
  // An amount above 1 fills the image once, and an origin of 9 still gives a full fill.
  EXPECT_NEAR(Area(engine::FillTriangles(Method::Radial360, 0, true, 7.0f)), 1.0f, 1e-4f);
  EXPECT_NEAR(Area(engine::FillTriangles(Method::Radial180, 9, true, 1.0f)), 1.0f, 1e-4f);
}

}  // namespace
