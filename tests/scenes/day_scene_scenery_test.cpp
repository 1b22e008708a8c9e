/*
 * Loads the day scene through its fixture and compares the materials, components and light effects
 * of the built town with fixed expected values. Objects with a telling name are looked up one at a
 * time, while road pieces that share a name are reached by walking the children of "Roads". Each
 * test loads the scene first and stops if that fails, since the later steps read objects the scene
 * must hold. The quality test also runs a frame after each change of level before it looks at the
 * result.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/app/quality_settings.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/light.hpp"
#include "platform/render/light_effects.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/scenery_shaders.hpp"
#include "rendering/mirror_reflection.hpp"
#include "scenery/parallax_facade.hpp"
#include "scenery/rotating_prop.hpp"
#include "scenery/scrolling_water.hpp"
#include "tests/scenes/day_scene_fixture.hpp"

namespace scene_tests {
namespace {

namespace shaders = engine::scenery_shaders;

class DaySceneSceneryTest : public DaySceneTest {
 protected:
  // Returns the material of the object that a lookup by name yields, by reference and without a
  // copy. A missing object fails the test but lets it go on with a blank material, so the other
  // cases still report. An object that is found must have a MeshRenderer with a material.
  const engine::Material& MaterialOf(const std::string& name) {
    engine::GameObject* object = engine().Find(name);
    EXPECT_NE(object, nullptr) << name;
    // Static, so the returned reference stays valid after the call.
    static const engine::Material none;
    if (!object) return none;
    return *object->GetComponent<engine::MeshRenderer>()->sharedMaterial();
  }
};

TEST_F(DaySceneSceneryTest, EachRoadPieceHasTheAsphaltAndMarkingsOfTheData) {
  ASSERT_NO_FATAL_FAILURE(Load());
  struct Case {
    const char* piece;
    engine::Color asphalt;
    float centreLine;
    float edgeLines;
  };
  const engine::Color standard{0.22f, 0.22f, 0.24f, 1.0f};
  // The last row has the asphalt of "Avenue x=-150" but keeps its centre line at 1, so a mix-up of
  // colour and markings shows.
  for (const Case& c :
       {Case{"Avenue x=-50", standard, 1.0f, 1.0f}, Case{"Street z=50", standard, 1.0f, 1.0f},
        Case{"Avenue x=-150", {0.27f, 0.27f, 0.28f, 1.0f}, 0.0f, 1.0f},
        Case{"Street z=150", {0.11f, 0.11f, 0.13f, 1.0f}, 2.0f, 1.0f},
        Case{"Street z=-150", {0.27f, 0.27f, 0.28f, 1.0f}, 1.0f, 1.0f}}) {
    SCOPED_TRACE(c.piece);
    const engine::Material& road = MaterialOf(c.piece);
    EXPECT_EQ(road.shader(), shaders::kRoad);
    EXPECT_EQ(road.color(), c.asphalt);
    EXPECT_EQ(road.GetFloat(shaders::kCentreLine), c.centreLine);
    EXPECT_EQ(road.GetFloat(shaders::kEdgeLines), c.edgeLines);
    // Dash and gap lengths are the same for every case, even where the centre line is 0.
    EXPECT_EQ(road.GetFloat(shaders::kDashLength), 3.0f);
    EXPECT_EQ(road.GetFloat(shaders::kGapLength), 6.0f);
  }
  // Every stretch of a road, and the junctions between them.
  const engine::Transform* roads = engine().Find("Town")->transform().Find("Roads");
  ASSERT_NE(roads, nullptr);
  int stretches = 0;
  int junctions = 0;
  // Stretches of one road share its name, so a lookup by name could not check them all.
  for (const engine::Transform* piece : roads->children()) {
    const engine::Material& road =
        *piece->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(road.shader(), shaders::kRoad) << piece->gameObject().name();
    const std::string& name = piece->gameObject().name();
    if (name == "Avenue x=-150") {
      ++stretches;
      EXPECT_EQ(road.GetFloat(shaders::kCentreLine), 0.0f);
    } else if (name.starts_with("Junction")) {
      ++junctions;
      EXPECT_EQ(road.GetFloat(shaders::kEdgeLines), 0.0f) << "a junction is plain asphalt";
      // Junctions keep the standard colour even where a road with other asphalt, such as "Avenue
      // x=-150", runs through.
      EXPECT_EQ(road.color(), standard);
    }
  }
  // Four crossings cut one avenue into 4 + 1 = 5 stretches.
  EXPECT_EQ(stretches, 5) << "from the edge through four crossings to the edge";
  EXPECT_EQ(junctions, 16);
  EXPECT_EQ(Problems(), "");
}

TEST_F(DaySceneSceneryTest, StretchesBetweenJunctionsHaveZebraCrossingsAtBothEndsOnly) {
  ASSERT_NO_FATAL_FAILURE(Load());
  const engine::Transform* roads = engine().Find("Town")->transform().Find("Roads");
  ASSERT_NE(roads, nullptr);
  for (const engine::Transform* piece : roads->children()) {
    if (piece->gameObject().name() != "Avenue x=50") continue;
    const engine::Material& road =
        *piece->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial();
    // Along the avenue (z): the first stretch starts at the town's edge, the last ends there.
    const float z = piece->position().z;
    SCOPED_TRACE(z);
    // Start is the end with the lower z. A piece at z = 0 expects a crossing at both ends, one at
    // z = -160 only at its end, and one at z = 160 only at its start.
    EXPECT_EQ(road.GetFloat(shaders::kCrossingAtStart), z < -155.0f ? 0.0f : 1.0f);
    EXPECT_EQ(road.GetFloat(shaders::kCrossingAtEnd), z > 155.0f ? 0.0f : 1.0f);
  }
}

TEST_F(DaySceneSceneryTest, TheTownHasItsPondPropsFacadesAndASunFlareByDay) {
  ASSERT_NO_FATAL_FAILURE(Load());
  engine::GameObject* pond = engine().Find("Pond");
  ASSERT_NE(pond, nullptr);
  EXPECT_NE(pond->GetComponent<Korvane::Scenery::ScrollingWater>(), nullptr);
  EXPECT_EQ(MaterialOf("Pond").shader(), shaders::kWater);
  EXPECT_EQ(engine().FindObjectsOfType<Korvane::Scenery::RotatingProp>().size(), 3u)
      << "a windmill, a fan and a sign";
  const auto facades = engine().FindObjectsOfType<Korvane::Scenery::ParallaxFacade>();
  // Without this check the loop below would pass with no facade at all.
  EXPECT_FALSE(facades.empty());
  for (const auto* facade : facades) {
    EXPECT_EQ(facade->GetComponent<engine::MeshRenderer>()->sharedMaterial()->shader(),
              shaders::kParallaxFacade);
  }
  const auto& effects = engine().System<engine::LightEffects>();
  // Fatal on a mismatch, because the next lines index the first flare.
  ASSERT_EQ(effects.flares().size(), 1u) << "by day only the sun has a flare";
  EXPECT_NE(effects.flares()[0]->GetComponent<engine::Light>(), nullptr);
  EXPECT_EQ(effects.flares()[0]->GetComponent<engine::Light>()->type(),
            engine::LightType::Directional);
  EXPECT_TRUE(effects.shafts().empty()) << "the lamps are off by day";
  engine::GameObject* lamp = engine().Find("Lamp Light 1");
  ASSERT_NE(lamp, nullptr);
  // The lamp's Light exists by day too; off means an intensity of zero.
  EXPECT_EQ(lamp->GetComponent<engine::Light>()->intensity(), 0.0f);
  EXPECT_EQ(engine().Find("Lamp 1"), nullptr) << "the light hangs under the town's own lamp";
}

TEST_F(DaySceneSceneryTest, AtTheLowestQualityTheCostlyEffectsAreOff) {
  ASSERT_NO_FATAL_FAILURE(Load());
  engine::QualitySettings::SetQualityLevel(0);
  engine().Tick(kFrame);
  EXPECT_TRUE(engine().System<engine::LightEffects>().flares().empty());
  for (const auto* facade : engine().FindObjectsOfType<Korvane::Scenery::ParallaxFacade>()) {
    EXPECT_EQ(facade->GetComponent<engine::MeshRenderer>()->sharedMaterial()->shader(),
              shaders::kParallaxFacade)
        << "the window facades draw faster than the facade pictures below them";
  }
  EXPECT_EQ(MaterialOf("Pond").shader(), shaders::kWater) << "cheap water stays";
  // Inactive objects are included so that the search does not depend on what the lowest level
  // switches off.
  const auto* mirror = engine().FindObjectOfType<MirrorReflection>(/*includeInactive=*/true);
  ASSERT_NE(mirror, nullptr);
  EXPECT_FALSE(mirror->enabled()) << "the shop window's reflection renders a second view";

  engine::QualitySettings::SetQualityLevel(1);
  engine().Tick(kFrame);
  // The same component found at level 0 must come back on, so the level switches the mirror and
  // does not replace it.
  EXPECT_TRUE(mirror->enabled());
}

}  // namespace
}  // namespace scene_tests
