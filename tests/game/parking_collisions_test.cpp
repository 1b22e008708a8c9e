/*
 * Checks how knocks on cones and parked cars reach the parking manager, and how volumes in the bay
 * set its parking flags. An item ignores further knocks for three seconds; the manager adds up the
 * counted ones, still allows a finish at three and fails the level at the fourth. That failure
 * destroys the manager, so the items, clocks and volumes that refer to it must cope with its
 * absence. Most tests make up the collision by hand, while the last one lets physics move real
 * bodies through the volumes.
 */
#include <gtest/gtest.h>

#include "game/parking_time_down.hpp"
#include "game/parking_triggers.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/light.hpp"
#include "tests/game/parking_fixture.hpp"

namespace parking_tests {
namespace {

class TruckCollisionTest : public TruckParkingTest {
 protected:
  CollisionItem& Cone(const std::string& name) {
    return Create(name).AddComponent<CollisionItem>();
  }
  /// The truck's body knocking `item`, as the physics step reports it.
  void Knock(CollisionItem& item) {
    // Filled by hand with the truck's collider and body, so a knock happens at an exact moment
    // without moving the truck.
    engine::Collision hit;
    hit.collider = truckCollider;
    hit.rigidbody = truckBody;
    item.OnCollisionEnter(hit);
  }
};

TEST_F(TruckCollisionTest, TwoKnocksOnOneConeWithinThreeSecondsCountOnce) {
  CollisionItem& cone = Cone("Cone");
  // The items look for the manager during this step, so the cones have to exist before it and the
  // knocks come after it.
  Step();
  ASSERT_EQ(cone.triggerManager.get(), manager.get()) << "found as the object tagged Manager";
  Knock(cone);
  StepSeconds(1.0f);
  Knock(cone);
  EXPECT_EQ(manager->CollisionCount, 1);
  EXPECT_EQ(TextOf(manager->CollistionCountText), "1");
  // The third knock comes 3.1 s after the first but 2.1 s after the ignored one. It counts, so an
  // ignored knock does not restart the cool-down.
  StepSeconds(2.1f);
  Knock(cone);
  EXPECT_EQ(manager->CollisionCount, 2) << "after the cool-down";
  EXPECT_EQ(Stored(PrefKeys::TotalCollisions), 2);
}

TEST_F(TruckCollisionTest, OnlyTheTrucksBodyCounts) {
  CollisionItem& cone = Cone("Cone");
  engine::GameObject& trailer = Create("Trailer");
  trailer.SetTag("Trailer");
  auto& body = trailer.AddComponent<engine::BoxCollider>();
  Step();
  engine::Collision hit;
  // A trailer's body is ignored here, unlike in the bay's corner volumes, where it counts like the
  // truck's.
  hit.collider = body;
  cone.OnCollisionEnter(hit);
  EXPECT_EQ(manager->CollisionCount, 0);
  EXPECT_FALSE(cone.CanCollid);
}

TEST_F(TruckCollisionTest, ExactlyThreeKnocksStillFinishWithoutAStar) {
  CollisionItem& a = Cone("A");
  CollisionItem& b = Cone("B");
  CollisionItem& c = Cone("C");
  Step();
  // Three separate cones are needed, because repeated knocks on one cone within three seconds
  // would count once.
  for (CollisionItem* cone : {&a, &b, &c}) Knock(*cone);
  Park(true);
  StepSeconds(4.1f);
  ASSERT_TRUE(manager);
  EXPECT_TRUE(manager->FinisheD);
  EXPECT_FALSE(Shown(manager->star1));
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::Star(0)));
  EXPECT_EQ(Stored(PrefKeys::Coins), 0);
  // Three knocks are the most a finish allows: the level counts as passed but earns neither coins
  // nor a star.
  EXPECT_EQ(Stored(PrefKeys::TotalPassed), 1);
}

// The fourth knock fails the level at once, even while the count-down runs:
// the manager is gone and nothing is scored when its 4 s would have passed.
// After that the cones, a stand-alone clock and the bay's volumes find it
// gone and do nothing.
TEST_F(TruckCollisionTest, TheFourthKnockFailsWhileCountingDownAndTheLevelStaysOver) {
  CollisionItem& a = Cone("A");
  CollisionItem& b = Cone("B");
  CollisionItem& c = Cone("C");
  CollisionItem& d = Cone("D");
  CollisionItem& e = Cone("E");
  auto& clock = manager->gameObject().AddComponent<TimeDown>();
  // The clock's 3 s end before the check's 4 s, so both come due after the failure and both must
  // find the manager gone.
  clock.minutes = 0.0f;
  clock.seconds = 3.0f;
  auto& corner = Create("Corner").AddComponent<ParkingTrigger>();
  corner.tManager = manager;
  auto& front = Create("Front Volume").AddComponent<TriggerFrontBack>();
  front.manager = manager;
  Step();
  Park(true);
  StepSeconds(1.0f);
  ASSERT_TRUE(manager->checkPending());
  // Copied now because the panel can't be reached through the manager once it is destroyed.
  const engine::Ref<engine::GameObject> failedMenu = manager->FailedMenu;
  for (CollisionItem* cone : {&a, &b, &c}) Knock(*cone);
  // The third knock is still within the limit; the next one ends the level.
  EXPECT_TRUE(manager);
  Knock(d);
  EXPECT_FALSE(manager) << "the manager is destroyed";
  EXPECT_TRUE(Shown(failedMenu));
  // Looked up by name, since the manager that held the reference no longer exists.
  EXPECT_FALSE(engine::GameObject::Find("Controller"));
  EXPECT_TRUE(truckBody->isKinematic());
  EXPECT_EQ(Stored(PrefKeys::TotalFailed), 1);
  // The knock that fails the level is itself counted, hence 4; the fifth cone's knock below must
  // not add to it.
  EXPECT_EQ(Stored(PrefKeys::TotalCollisions), 4);

  Knock(e);
  corner.OnTriggerStay(*truckCollider);
  corner.OnTriggerExit(*truckCollider);
  StepSeconds(5.0f);  // the clock runs out and the check's 4 s pass
  EXPECT_EQ(Stored(PrefKeys::TotalCollisions), 4);
  EXPECT_EQ(Stored(PrefKeys::TotalFailed), 1);
  EXPECT_EQ(Stored(PrefKeys::Coins), 0);
  EXPECT_EQ(Stored(PrefKeys::TotalPassed), 0);
  EXPECT_FALSE(engine::GameObject::Find("Finish Menu"));
}

TEST_F(TruckCollisionTest, AKnockedCarBlinksItsAlarmAndSounds) {
  engine::GameObject& car = Create("Parked Car");
  auto& item = car.AddComponent<CollisionItemCar>();
  item.AlarmDelay = 0.5f;
  for (const char* name : {"Left", "Right"}) {
    auto& light = Create(name, &car.transform()).AddComponent<engine::Light>();
    // Switched off beforehand, so the first true in the samples can only come from the knock.
    light.SetEnabled(false);
    item.AlarmLights.emplace_back(light);
  }
  auto& siren = car.AddComponent<engine::AudioSource>();
  siren.SetClip(std::make_shared<engine::AudioClip>("alarm", 5.0f));
  Step();
  Knock(item);
  EXPECT_TRUE(siren.isPlaying());
  std::vector<bool> on;
  for (int i = 0; i < 4; ++i) {
    on.push_back(item.AlarmLights[0]->enabled());
    EXPECT_EQ(item.AlarmLights[1]->enabled(), on.back());
    // Samples come one AlarmDelay apart, so each finds the lights flipped once since the last: on,
    // off, on, off.
    StepSeconds(0.5f);
  }
  EXPECT_EQ(on, (std::vector<bool>{true, false, true, false}));
  StepSeconds(3.0f);
  // 5 s have passed since the first knock, so the cool-down is over and this one counts, but the
  // alarm already running must be left alone.
  Knock(item);  // a second alarm would flip the lights back in step with the first
  // Moves the sample away from the moment of a flip, so the 0.5 s that follow hold exactly one.
  StepSeconds(0.25f);
  const bool now = item.AlarmLights[0]->enabled();
  StepSeconds(0.5f);
  EXPECT_NE(item.AlarmLights[0]->enabled(), now) << "still blinking";
  EXPECT_EQ(manager->CollisionCount, 2);
}

// The truck's body or its trailer's sets a corner while it stays in it; the
// markers set the front and back volumes; a body leaving clears its corner.
TEST_F(TruckCollisionTest, ATrailerInTheRearCornersCountsLikeTheTruck) {
  auto volume = [&](const char* name, engine::Vector3 at) -> engine::GameObject& {
    engine::GameObject& box = Create(name);
    box.transform().SetPosition(at);
    auto& collider = box.AddComponent<engine::BoxCollider>();
    collider.SetSize({0.8f, 3.0f, 1.0f});
    collider.SetIsTrigger(true);
    return box;
  };
  // The truck reaches from z -3.5 to 3.5 and covers the front pair at 2.5. The rear pair at -8
  // lies behind it, where only the trailer, from -13 to -5, can set the flags.
  const engine::Vector3 corners[] = {
      {-0.75f, 1.5f, 2.5f}, {0.75f, 1.5f, 2.5f}, {-0.75f, 1.5f, -8.0f}, {0.75f, 1.5f, -8.0f}};
  for (int i = 0; i < 4; ++i) {
    auto& trigger = volume("Corner", corners[i]).AddComponent<ParkingTrigger>();
    // Corners are numbered from 1 while the flags start at t0, so corners 3 and 4 set t2 and t3.
    trigger.tNum = i + 1;
    trigger.tManager = manager;
  }
  auto& odd = volume("Odd", {-0.75f, 1.5f, 2.5f}).AddComponent<ParkingTrigger>();
  // Belongs to none of the four corners, though the truck stands in it; the flags must come out
  // right all the same.
  odd.tNum = 5;
  odd.tManager = manager;
  const std::pair<const char*, float> ends[] = {{"Front", 3.5f}, {"Back", -3.5f}};
  for (const auto& [tag, z] : ends) {
    auto& end = volume(tag, {0.0f, 1.5f, z}).AddComponent<TriggerFrontBack>();
    end.manager = manager;
    end.triggerType = std::string(tag) == "Front" ? TriggerType::Front : TriggerType::Back;
    // The markers are children of the truck and move with it. Their tag, not the truck's own body,
    // is what sets the front and back flags.
    engine::GameObject& marker = Create(std::string(tag) + " Marker", &truckBody->transform());
    marker.SetTag(tag);
    marker.transform().SetLocalPosition({0.0f, 0.0f, z});
    auto& box = marker.AddComponent<engine::BoxCollider>();
    box.SetSize({2.0f, 1.0f, 0.4f});
    box.SetIsTrigger(true);
  }
  engine::GameObject& trailer = Create("Trailer");
  trailer.SetTag("Trailer");
  trailer.transform().SetPosition({0.0f, 1.5f, -9.0f});
  trailer.AddComponent<engine::Rigidbody>().SetMass(3000.0f);
  trailer.AddComponent<engine::BoxCollider>().SetSize({2.5f, 3.0f, 8.0f});
  StepSeconds(0.2f);
  EXPECT_TRUE(manager->Parked());
  // Moved 20 to the side, clear of the bay; the steps after it let physics report the exit, which
  // clears the rear flags.
  trailer.transform().SetPosition({20.0f, 1.5f, -9.0f});
  StepSeconds(0.1f);
  EXPECT_TRUE(manager->t0 && manager->t1 && manager->tFront && manager->tBack);
  EXPECT_FALSE(manager->t2 || manager->t3) << "the trailer left the rear corners";
}

}  // namespace
}  // namespace parking_tests
