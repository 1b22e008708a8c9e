/*
 * Steps a test world through time and checks the scenery in it: turning props, scrolling water,
 * shared road materials, fading lens flares and effects gated by quality level. Objects are made
 * inside engine.Build, the engine is stepped, and the tests then read the component together with
 * the material, transform or flare it drives. Fields set between Build and the first step count as
 * the starting state. Several tests slow or stop game time to show that the effects follow it and
 * not the real clock.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <memory>

#include "platform/app/quality_settings.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/light_effects.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/scenery_shaders.hpp"
#include "scenery/flare_fader.hpp"
#include "scenery/line_of_sight.hpp"
#include "scenery/parallax_facade.hpp"
#include "scenery/road_material.hpp"
#include "scenery/rotating_prop.hpp"
#include "scenery/scenery_quality.hpp"
#include "scenery/scrolling_water.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::Vector3;
using namespace Korvane::Scenery;
namespace shaders = engine::scenery_shaders;

class SceneryTest : public testing_support::TestWorld {
 protected:
  // Runs even when a failed ASSERT ends a test early, so a stopped clock cannot leak into the next
  // test through the static time scale.
  ~SceneryTest() override { engine::Time::SetTimeScale(1.0f); }

  template <class T>
  T& Built(const std::string& name, engine::MeshKind mesh = engine::MeshKind::Box) {
    // Carries the component out of the lambda. It is dereferenced right after Build, so this
    // relies on Build having run the lambda by the time it returns. The renderer is added before
    // T, and every call makes a new material, so what T does to its material shows on no other
    // object.
    T* made = nullptr;
    engine.Build([&] {
      engine::GameObject& object = Create(name);
      object.AddComponent<engine::MeshRenderer>(mesh, std::make_shared<engine::Material>(name));
      made = &object.AddComponent<T>();
    });
    return *made;
  }
};

// --- Rotating props ---------------------------------------------------------

TEST_F(SceneryTest, ARotatingPropHasTurnedItsSpeedTimesTheGameTime) {
  // The expected angle lies from 0 up to 360, as angle() reports it: -90 becomes 270 and 400
  // becomes 40. It is the speed times the seconds times the time scale, so 60 degrees per second
  // for 2 seconds at half speed gives 60.
  struct Case {
    const char* name;
    float degreesPerSecond;
    float seconds;
    float timeScale;
    float angle;
  };
  for (const Case& c : {Case{"two seconds at 30", 30.0f, 2.0f, 1.0f, 60.0f},
                        Case{"backwards wraps below zero", -90.0f, 1.0f, 1.0f, 270.0f},
                        Case{"more than a turn", 400.0f, 1.0f, 1.0f, 40.0f},
                        Case{"half speed game time", 60.0f, 2.0f, 0.5f, 60.0f},
                        Case{"game time stopped", 60.0f, 2.0f, 0.0f, 0.0f}}) {
    SCOPED_TRACE(c.name);
    RotatingProp& prop = Built<RotatingProp>(c.name);
    // The expected rotation below uses the unit axis, so an axis of length 2 must turn the prop no
    // faster and no differently.
    prop.axis = {0.0f, 2.0f, 0.0f};  // any length
    prop.degreesPerSecond = c.degreesPerSecond;
    engine::Time::SetTimeScale(c.timeScale);
    StepSeconds(c.seconds);
    // Back to normal before the next case builds its prop. The earlier props stay in the world,
    // but each case reads only its own.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_NEAR(prop.angle(), c.angle, 0.05f);
    // The reported angle alone would not show that the object turned, so its forward vector is
    // compared too. For 60 degrees about y it is (sin 60, 0, cos 60), about (0.87, 0, 0.5).
    const Vector3 expected =
        glm::angleAxis(glm::radians(c.angle), Vector3{0, 1, 0}) * Vector3{0, 0, 1};
    const Vector3 forward = prop.transform().forward();
    EXPECT_NEAR(forward.x, expected.x, 1e-3f);
    EXPECT_NEAR(forward.z, expected.z, 1e-3f);
  }
}

TEST_F(SceneryTest, ARotatingPropTurnsFromTheRotationItStartedWith) {
  // The starting rotation is set after Build, so the prop has to pick it up no earlier than its
  // first step. 90 degrees plus 2 seconds at 45 makes 180, which is forward (0, 0, -1). A prop
  // that forgot its start would end at 90 and face along x.
  RotatingProp& sign = Built<RotatingProp>("Sign");
  sign.transform().SetLocalRotation(engine::Euler(0.0f, 90.0f, 0.0f));  // facing east
  sign.degreesPerSecond = 45.0f;
  StepSeconds(2.0f);  // 90 more: facing south
  const Vector3 forward = sign.transform().forward();
  EXPECT_NEAR(forward.x, 0.0f, 1e-3f);
  EXPECT_NEAR(forward.z, -1.0f, 1e-3f);
}

// --- Scrolling water --------------------------------------------------------

TEST_F(SceneryTest, WaterScrollsWithGameTimeAndWrapsItsOffset) {
  ScrollingWater& pond = Built<ScrollingWater>("Pond", engine::MeshKind::Plane);
  pond.scrollSpeed = {0.05f, -0.02f};
  // One step lets the component start and dress its material. The offset it has by then is taken
  // as the base, so the checks below measure differences and do not depend on the length of that
  // step.
  Step();
  const std::shared_ptr<engine::Material> material =
      pond.GetComponent<engine::MeshRenderer>()->sharedMaterial();
  EXPECT_EQ(material->shader(), shaders::kWater);
  EXPECT_EQ(material->GetColor(shaders::kShallowColor), pond.shallowColor);
  const engine::Vector2 start = pond.offset();

  // In 4 seconds x moves by 4 * 0.05 = 0.2 and y by 4 * -0.02 = -0.08. From a start of 0, y would
  // wrap to 0.92, which is why its expected value goes through fract.
  StepSeconds(4.0f);
  EXPECT_NEAR(pond.offset().x - start.x, 0.2f, 1e-3f);
  EXPECT_NEAR(glm::fract(start.y - 0.08f), pond.offset().y, 1e-3f) << "negative speeds wrap";
  EXPECT_EQ(material->mainTextureOffset(), pond.offset()) << "the material shows the offset";

  engine::Time::SetTimeScale(0.0f);
  // Taken after the clock is stopped, and used again further down as the base for the 20 second
  // run.
  const engine::Vector2 paused = pond.offset();
  StepSeconds(3.0f);
  EXPECT_EQ(pond.offset(), paused) << "still while game time stands";
  engine::Time::SetTimeScale(1.0f);

  // A whole width brings x back to where it was, so the value alone could hide a missing wrap in
  // the shader's view; the range from 0 up to 1 is checked as well.
  StepSeconds(20.0f);  // 1 texture width more in x
  EXPECT_GE(pond.offset().x, 0.0f);
  EXPECT_LT(pond.offset().x, 1.0f);
  EXPECT_NEAR(pond.offset().x, glm::fract(paused.x + 1.0f), 2e-3f);

  // No step follows before the shader is read, so switching off has to restore the standard shader
  // at once.
  pond.SetEnabled(false);
  EXPECT_EQ(material->shader(), engine::Material::kStandardShader) << "off: plain water";
  const engine::Vector2 off = pond.offset();
  StepSeconds(1.0f);
  EXPECT_EQ(pond.offset(), off);
}

// --- Road materials ---------------------------------------------------------

class RoadMaterialTest : public SceneryTest {
 protected:
  // Builds one road piece below the shared Roads object and returns its renderer. Each piece gets
  // its own material named "Plain", so a test can tell by that name whether the piece has been
  // given a road material yet.
  engine::MeshRenderer& Piece(const std::string& name, const std::string& asphalt,
                              RoadMarkings markings) {
    engine::MeshRenderer* renderer = nullptr;
    engine.Build([&] {
      // Only the first call makes the root with its two asphalts and dash length. Later pieces
      // join the same one, which is what lets alike pieces end up with one material.
      if (!roads) {
        engine::GameObject& root = Create("Roads");
        roads = &root.AddComponent<RoadSurfaces>();
        roads->asphalts = {{"asphalt", {0.2f, 0.2f, 0.2f, 1.0f}},
                           {"worn", {0.3f, 0.3f, 0.3f, 1.0f}}};
        roads->lines.dashLength = 2.5f;
      }
      engine::GameObject& piece = Create(name, &roads->transform());
      renderer = &piece.AddComponent<engine::MeshRenderer>(
          engine::MeshKind::Box, std::make_shared<engine::Material>("Plain"));
      auto& road = piece.AddComponent<RoadMaterial>();
      road.asphalt = asphalt;
      road.markings = markings;
    });
    return *renderer;
  }
  // Null until the first call of Piece. It points at a component of an object in the test world.
  RoadSurfaces* roads = nullptr;
};

TEST_F(RoadMaterialTest, EachPieceTakesTheSharedMaterialOfItsAsphaltAndMarkingsAtStart) {
  engine::MeshRenderer& main = Piece("Main", "asphalt", RoadMarkings::Dashed);
  engine::MeshRenderer& other = Piece("Other", "asphalt", RoadMarkings::Dashed);
  engine::MeshRenderer& worn = Piece("Worn", "worn", RoadMarkings::Solid);
  engine::MeshRenderer& lane = Piece("Lane", "worn", RoadMarkings::Edges);
  engine::MeshRenderer& plain = Piece("Plain", "worn", RoadMarkings::None);
  EXPECT_EQ(main.sharedMaterial()->name(), "Plain") << "nothing before it starts";
  Step();

  EXPECT_EQ(main.sharedMaterial(), other.sharedMaterial()) << "alike pieces share";
  struct Expected {
    engine::MeshRenderer* piece;
    float asphalt;
    float centre;
    float edges;
  };
  // The centre line is 1 for dashed, 2 for solid and 0 for the other two markings. Edge lines are
  // on for all but None, so dashed and solid roads carry them too. The dash length is set on every
  // material, even where no dashes are drawn.
  for (const Expected& e :
       {Expected{&main, 0.2f, 1.0f, 1.0f}, Expected{&worn, 0.3f, 2.0f, 1.0f},
        Expected{&lane, 0.3f, 0.0f, 1.0f}, Expected{&plain, 0.3f, 0.0f, 0.0f}}) {
    SCOPED_TRACE(e.piece->gameObject().name());
    const engine::Material& material = *e.piece->sharedMaterial();
    EXPECT_EQ(material.shader(), shaders::kRoad);
    EXPECT_FLOAT_EQ(material.color().r, e.asphalt);
    EXPECT_EQ(material.GetFloat(shaders::kCentreLine), e.centre);
    EXPECT_EQ(material.GetFloat(shaders::kEdgeLines), e.edges);
    EXPECT_EQ(material.GetFloat(shaders::kDashLength), 2.5f);
  }
  // These two have the same asphalt and differ only in markings, so the markings must be part of
  // what picks the material.
  EXPECT_NE(worn.sharedMaterial(), lane.sharedMaterial());
}

TEST_F(RoadMaterialTest, AnUnknownAsphaltIsLoggedAndThePieceKeepsItsLook) {
  engine::MeshRenderer& piece = Piece("Gravel Road", "gravel", RoadMarkings::Dashed);
  Step();
  EXPECT_EQ(piece.sharedMaterial()->name(), "Plain");
  // The whole list of errors is compared, so a second message from the same step would fail the
  // test.
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            std::vector<std::string>{"RoadMaterial: 'Gravel Road' asks for the asphalt 'gravel', "
                                     "which the town does not have; it keeps its look"});
}

TEST(RoadMarkingsNamed, KnowsTheFourNames) {
  EXPECT_EQ(RoadMarkingsNamed("none"), RoadMarkings::None);
  EXPECT_EQ(RoadMarkingsNamed("dashed"), RoadMarkings::Dashed);
  EXPECT_EQ(RoadMarkingsNamed("solid"), RoadMarkings::Solid);
  EXPECT_EQ(RoadMarkingsNamed("edges"), RoadMarkings::Edges);
  // Names match by exact case, and a name that is not known gives no value instead of a default
  // marking.
  EXPECT_EQ(RoadMarkingsNamed("Dashed"), std::nullopt);
}

// --- Lens flares ------------------------------------------------------------

TEST(SegmentMeetsBox, CutsTouchesAndMisses) {
  const engine::Bounds box{{0.0f, 0.0f, 10.0f}, {2.0f, 2.0f, 2.0f}};
  struct Case {
    const char* name;
    Vector3 from;
    Vector3 to;
    bool meets;
  };
  // It is the segment that counts, not the line through it: "stops short" points straight at the
  // box but ends at z 7.9, just before it. In "passes beside" x has already reached 3.2 when z is
  // 8, so the segment goes by at the side.
  for (const Case& c : {Case{"through", {0, 0, 0}, {0, 0, 20}, true},
                        Case{"stops short", {0, 0, 0}, {0, 0, 7.9f}, false},
                        Case{"ends inside", {0, 0, 0}, {0, 0, 9}, true},
                        Case{"passes beside", {0, 0, 0}, {8, 0, 20}, false},
                        Case{"diagonal through a corner", {-3, -3, 7}, {3, 3, 13}, true},
                        Case{"parallel outside", {3, 0, 0}, {3, 0, 20}, false},
                        Case{"starts inside", {0, 0, 10}, {0, 50, 10}, true}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SegmentMeetsBox(c.from, c.to, box), c.meets);
  }
}

/// A camera at the origin looking north, and a sun low in the north behind it.
class FlareTest : public SceneryTest {
 protected:
  void SetUp() override {
    engine.Build([&] {
      engine::GameObject& eye = Create("Eye");
      eye.SetTag(engine::Camera::kMainCameraTag);
      eye.AddComponent<engine::Camera>();
      engine::GameObject& sun = Create("Sun");
      // Shining south and down: it stands in the north, 20 degrees up.
      sun.transform().SetRotation(engine::Euler(20.0f, 180.0f, 0.0f));
      light = &sun.AddComponent<engine::Light>(engine::LightType::Directional);
      flare = &sun.AddComponent<engine::LensFlare>();
      flare->visibility = 0.0f;
      fader = &sun.AddComponent<FlareFader>();
      // With a full fade of 0.2 seconds, 0.1 seconds lands half way and 0.3 seconds is well past
      // the end, so the tests can expect exactly 0 or 1 there.
      fader->fadeSeconds = 0.2f;
    });
  }
  /// A solid building `height` tall, 40 m north of the camera.
  engine::GameObject& Building(float height) {
    engine::GameObject* made = nullptr;
    engine.Build([&] {
      made = &Create("Building");
      // The box is centred on its position, so half the height puts its foot at y 0.
      made->transform().SetPosition({0.0f, height * 0.5f, 40.0f});
      made->transform().SetLocalScale({30.0f, height, 10.0f});
      made->AddComponent<engine::MeshRenderer>();
      made->AddComponent<engine::BoxCollider>();
    });
    return *made;
  }

  engine::Light* light = nullptr;
  engine::LensFlare* flare = nullptr;
  FlareFader* fader = nullptr;
};

TEST_F(FlareTest, AFlareInSightFadesInAndOneBehindABuildingFadesOut) {
  StepSeconds(0.1f);
  EXPECT_NEAR(flare->visibility, 0.5f, 0.06f) << "half way after half the fade";
  StepSeconds(0.2f);
  EXPECT_EQ(flare->visibility, 1.0f);
  EXPECT_FALSE(fader->hidden());

  engine::GameObject& tall = Building(30.0f);  // tan(20°) * 40 m is about 15 m
  StepSeconds(0.1f);
  EXPECT_TRUE(fader->hidden());
  // Falling from 1, it should be near 0.5 after half the fade; the bound leaves some room for the
  // steps.
  EXPECT_LT(flare->visibility, 0.6f);
  StepSeconds(0.2f);
  EXPECT_EQ(flare->visibility, 0.0f);

  // Removed before the next step, so that only the low building stands in the way. The reference
  // must not be used after this.
  engine::DestroyImmediate(tall);
  // The near face is at 35 m, where the line to the sun is lowest over this building, about 12.7 m
  // up. A height of 10 m stays clear of it.
  Building(10.0f);  // below the line of sight
  StepSeconds(0.3f);
  EXPECT_FALSE(fader->hidden());
  EXPECT_EQ(flare->visibility, 1.0f);
}

TEST_F(FlareTest, AFlareBehindTheCameraOrOfALightSwitchedOffIsHidden) {
  StepSeconds(0.3f);
  ASSERT_EQ(flare->visibility, 1.0f);
  light->SetIntensity(0.0f);
  StepSeconds(0.3f);
  EXPECT_EQ(flare->visibility, 0.0f);
  // Restored first, so that what follows is due to the camera alone. Visibility is still 0 here,
  // but with the light on it would climb to 1 within 0.3 seconds if the camera kept facing the
  // sun.
  light->SetIntensity(1.0f);
  engine::Camera::main()->transform().SetRotation(engine::Euler(0.0f, 180.0f, 0.0f));
  StepSeconds(0.3f);
  EXPECT_TRUE(fader->hidden());
  EXPECT_EQ(flare->visibility, 0.0f);
}

TEST_F(FlareTest, AFlareHoldsItsFadeWhileGameTimeStands) {
  StepSeconds(0.1f);
  const float half = flare->visibility;
  engine::Time::SetTimeScale(0.0f);
  // This would hide the flare, so a fade that ran on real time would reach 0 well within the next
  // second.
  Building(30.0f);
  StepSeconds(1.0f);
  EXPECT_EQ(flare->visibility, half);
}

// --- Quality ----------------------------------------------------------------

TEST_F(SceneryTest, CostlyEffectsAreOffBelowTheirQualityLevelAndOnAgainAbove) {
  // Set before anything is built, so the gates meet the low level on their very first step and the
  // facade never shows.
  engine::QualitySettings::SetQualityLevel(0);
  SceneryQuality* quality = nullptr;
  ParallaxFacade* windows = nullptr;
  engine::MeshRenderer* building = nullptr;
  engine::LensFlare* flare = nullptr;
  const auto plain = std::make_shared<engine::Material>("Walls");
  engine.Build([&] {
    quality = &Create("Scenery").AddComponent<SceneryQuality>();
    engine::GameObject& house = Create("House");
    building = &house.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box, plain);
    windows = &house.AddComponent<ParallaxFacade>();
    windows->facade = ParallaxFacade::MakeMaterial({});
    // The number is the lowest level at which the effect runs: the windows need 1, the flare below
    // needs 2.
    quality->Gate(*windows, 1);
    flare = &Create("Lamp").AddComponent<engine::LensFlare>();
    quality->Gate(*flare, 2);
  });
  Step();
  EXPECT_EQ(building->sharedMaterial(), plain) << "low quality: plain walls from the start";
  // FindSystem is asked here because it can answer null. The loop below uses System, which hands
  // out a reference.
  EXPECT_EQ(engine.FindSystem<engine::LightEffects>(), nullptr) << "no flare was ever listed";

  struct Case {
    int level;
    bool windows;
    bool flare;
  };
  // Climbs past one gate at a time and then drops below both at once, so switching on and
  // switching off are both seen.
  for (const Case& c : {Case{1, true, false}, Case{2, true, true}, Case{0, false, false}}) {
    SCOPED_TRACE(c.level);
    engine::QualitySettings::SetQualityLevel(c.level);
    Step();
    EXPECT_EQ(windows->enabled(), c.windows);
    EXPECT_EQ(building->sharedMaterial() == windows->facade, c.windows);
    EXPECT_EQ(flare->enabled(), c.flare);
    const auto& listed = engine.System<engine::LightEffects>().flares();
    EXPECT_EQ(listed.size(), c.flare ? 1u : 0u) << "the front end sees only enabled flares";
  }
  engine::QualitySettings::SetQualityLevel(2);
  // Level 2 allows both effects, so this shows that the switch wins over the level.
  quality->SetEffectsOn(false);
  Step();
  EXPECT_FALSE(windows->enabled());
  EXPECT_FALSE(flare->enabled());
  EXPECT_EQ(building->sharedMaterial(), plain);
}

TEST_F(SceneryTest, AFacadeMaterialCarriesItsStyle) {
  // The five sizes all differ, so a mix-up of width and height or of x and y would show. The
  // colours keep their defaults.
  FacadeStyle style;
  style.spacing = {5.0f, 3.0f};
  style.windowSize = {2.5f, 1.5f};
  style.depth = 1.2f;
  const auto facade = ParallaxFacade::MakeMaterial(style);
  EXPECT_EQ(facade->shader(), shaders::kParallaxFacade);
  EXPECT_EQ(facade->color(), style.wallColor);
  EXPECT_EQ(facade->GetColor(shaders::kWindowColor), style.windowColor);
  EXPECT_EQ(facade->GetFloat(shaders::kSpacingX), 5.0f);
  EXPECT_EQ(facade->GetFloat(shaders::kSpacingY), 3.0f);
  EXPECT_EQ(facade->GetFloat(shaders::kWindowWidth), 2.5f);
  EXPECT_EQ(facade->GetFloat(shaders::kWindowHeight), 1.5f);
  EXPECT_EQ(facade->GetFloat(shaders::kDepth), 1.2f);
}

}  // namespace
