/*
 * Runs small scenes step by step and checks which contact callbacks arrive and how bodies, joints
 * and wheels move. The fixture's helpers build boxes, bodies and a ground; a logging component
 * turns callbacks into lines of a shared journal, which the tests count or drain. Taking the
 * journal empties it, so loops over cases do this to keep earlier events out of later counts.
 * Expected numbers rest on a fixed step of 0.02 s, and callbacks are checked after a step, not
 * straight after the setup calls that cause them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/collider.hpp"
#include "platform/physics/configurable_joint.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::Collision;
using engine::ForceMode;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::Ref;
using engine::Rigidbody;
using engine::Vector3;
using testing_support::Journal;

/// Writes the contact callbacks of its object as "<object>.<event>:<other>/<other tag>".
class ContactLog : public engine::Component {
 public:
  // Keeps a bare pointer, so the journal must outlive the component.
  explicit ContactLog(Journal& journal) : journal_(&journal) {}
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerStay(Collider& other) override { Note("stay", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }
  void OnCollisionEnter(const Collision& collision) override {
    Note("hit", *collision.collider);
    relativeVelocity = collision.relativeVelocity;
  }
  Vector3 relativeVelocity{0.0f};

 private:
  // Tests compare these lines literally, for example Bus.enter:Volume/Stop, so a change of format
  // must be made in them as well. The second name and the tag come from the collider that was
  // touched, which can sit on a child of the body.
  void Note(const char* event, const Collider& other) {
    journal_->Write(gameObject().name() + "." + event + ":" + other.gameObject().name() + "/" +
                    other.tag());
  }
  Journal* journal_;
};

/// Glides its kinematic body at a constant velocity.
class Glider : public engine::Component {
 public:
  explicit Glider(Vector3 velocity) : velocity_(velocity) {}
  // Needs a Rigidbody on the same object, as the pointer is used without a check. The target is
  // worked out from the present position each step: 12 m/s for 0.02 s gives 0.24 m.
  void FixedUpdate() override {
    Rigidbody* body = GetComponent<Rigidbody>();
    body->MovePosition(transform().position() + velocity_ * engine::Time::deltaTime());
  }

 private:
  Vector3 velocity_;
};

class PhysicsTest : public testing_support::TestWorld {
 protected:
  PhysicsWorld& physics() { return engine.System<PhysicsWorld>(); }

  // The position is in world space even under a parent, because it is set with SetPosition after
  // the object is created there. Until a body is added to the box or to a parent, it is a static
  // collider.
  GameObject& Box(const std::string& name, const Vector3& position, const Vector3& size,
                  bool trigger = false, engine::Transform* parent = nullptr) {
    GameObject& object = Create(name, parent);
    object.transform().SetPosition(position);
    auto& box = object.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return object;
  }
  Rigidbody& Body(GameObject& object, float mass = 1.0f, bool kinematic = false) {
    auto& body = object.AddComponent<Rigidbody>();
    body.SetMass(mass);
    body.SetIsKinematic(kinematic);
    return body;
  }
  ContactLog& Log(GameObject& object) { return object.AddComponent<ContactLog>(journal); }
  // A static box 1 m high centred at y -0.5, so its top lies at y 0.
  GameObject& Ground(const char* tag = "Untagged") {
    GameObject& ground = Box("Ground", {0.0f, -0.5f, 0.0f}, {400.0f, 1.0f, 400.0f});
    ground.SetTag(tag);
    return ground;
  }

  /// Lines of the journal that start with `prefix`.
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : journal.lines()) {
      // Searching backwards from position 0 can match only at the start, so a prefix in the middle
      // of a line is not counted.
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
  }
  long Count(const std::string& line) const {
    return std::count(journal.lines().begin(), journal.lines().end(), line);
  }
};

// Triggers -------------------------------------------------------------------

struct PassCase {
  // Also becomes part of the test name through the lambda below, so it must be unique and hold
  // only letters, digits and underscores.
  const char* label;
  bool kinematic;       // else dynamic, launched with a velocity and no gravity
  bool moverIsTrigger;  // else the box it passes is the trigger
};

class TriggerPassTest : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(TriggerPassTest, OneEnterStaysWhileInsideOneExit) {
  const PassCase& c = GetParam();
  // Without this the dynamic mover would fall out of line with the volume, as nothing carries it.
  physics().SetGravity(Vector3(0.0f));
  GameObject& volume = Box("Volume", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, !c.moverIsTrigger);
  Log(volume);
  GameObject& mover = Box("Mover", {-4.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, c.moverIsTrigger);
  mover.SetTag("Player");
  Log(mover);
  Rigidbody& body = Body(mover, 1.0f, c.kinematic);
  const Vector3 velocity{5.0f, 0.0f, 0.0f};
  if (c.kinematic) {
    mover.AddComponent<Glider>(velocity);
  } else {
    body.SetVelocity(velocity);
  }

  // 0.1 m a step over 10 m; the boxes overlap while |x| < 1: about 20 steps.
  std::vector<std::string> perStep;
  int insideSteps = 0;
  for (int step = 0; step < 100; ++step) {
    Step();
    const float x = mover.transform().position().x;
    // The boxes touch at |x| = 1; the limit of 0.99 keeps rounding there from counting as overlap.
    if (std::abs(x) < 0.99f) ++insideSteps;
    std::string events;
    for (const std::string& line : journal.Take()) {
      // Cuts out the event between the seven characters of the prefix and the colon:
      // Volume.enter:Mover/Player adds enter and a space.
      if (line.rfind("Volume.", 0) == 0) events += line.substr(7, line.find(':') - 7) + " ";
    }
    if (!events.empty()) perStep.push_back(events);
  }

  // front and back need a filled list, so the test ends here if too few steps had events.
  ASSERT_GE(perStep.size(), 3u);
  EXPECT_EQ(perStep.front(), "enter stay ");
  EXPECT_EQ(perStep.back(), "exit ");
  for (std::size_t i = 1; i + 1 < perStep.size(); ++i) EXPECT_EQ(perStep[i], "stay ") << i;
  // The last entry is the exit and the others hold one stay each, the entering step included. One
  // step of difference is allowed for the edges.
  EXPECT_NEAR(static_cast<int>(perStep.size()) - 1, insideSteps, 1)
      << "one stay for every step spent inside";
  EXPECT_NEAR(body.velocity().x, 5.0f, 1e-3f) << "a trigger pushes nothing";
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerPassTest,
                         ::testing::Values(PassCase{"KinematicIntoTrigger", true, false},
                                           PassCase{"DynamicIntoTrigger", false, false},
                                           PassCase{"CarriedTriggerOverStaticBox", true, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PhysicsTest, BothSidesHearTheOtherCollider) {
  GameObject& volume = Box("Volume", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, true);
  volume.SetTag("Stop");
  Log(volume);
  GameObject& bus = Box("Bus", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
  bus.SetTag("Player");
  Log(bus);
  Body(bus, 1.0f, true);
  Step();
  EXPECT_EQ(Count("Volume.enter:Bus/Player"), 1);
  EXPECT_EQ(Count("Bus.enter:Volume/Stop"), 1);
}

TEST_F(PhysicsTest, TriggerOnAChildReportsTheChildsTagAndFollowsItsBody) {
  GameObject& bay = Box("Bay", {0.0f, 0.0f, 5.0f}, {1.0f, 1.0f, 1.0f}, true);
  Log(bay);
  GameObject& bus = Box("Bus", {0.0f, 0.0f, -10.0f}, {1.0f, 1.0f, 1.0f});
  bus.SetTag("Player");
  Log(bus);
  Body(bus, 1.0f, true);
  bus.AddComponent<Glider>(Vector3{0.0f, 0.0f, 5.0f});
  // The marker has no body of its own, so its collider belongs to the bus's body, 5 m ahead of the
  // centre.
  GameObject& marker =
      Box("FrontMarker", {0.0f, 0.0f, -5.0f}, {0.5f, 0.5f, 0.5f}, true, &bus.transform());
  marker.SetTag("Front");

  StepSeconds(1.0f);
  EXPECT_TRUE(Lines("Bay.enter").empty()) << "the marker is still 5 m short of the bay";
  // After 2.2 s in all, the marker's centre is at z 6, so it has gone through the bay, whose near
  // face is at 4.5. The bus has reached z 1, with its front face at 1.5.
  StepSeconds(1.2f);
  EXPECT_EQ(Count("Bay.enter:FrontMarker/Front"), 1);
  EXPECT_EQ(Count("Bus.enter:Bay/Untagged"), 1) << "the body's object hears its child's trigger";
  EXPECT_TRUE(Lines("Bay.enter:Bus").empty()) << "the body's own box is 5 m behind";
}

TEST_F(PhysicsTest, DeactivationEndsOverlapsWithoutExitAndReactivationEntersAfresh) {
  struct Case {
    const char* label;
    bool deactivateVolume;  // else the body
    bool restingBody;       // a dynamic body asleep on the ground, else a kinematic one
  };
  const Case cases[] = {{"body deactivated", false, false},
                        {"volume deactivated", true, false},
                        {"volume around a sleeping body deactivated", true, true}};
  Ground();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The volume spans y -1 to 3 and so overlaps the ground as well. With the body switched off,
    // the empty journal below therefore also requires that two static colliders report nothing to
    // each other.
    GameObject& volume = Box("Volume", {0.0f, 1.0f, 0.0f}, {4.0f, 4.0f, 4.0f}, true);
    Log(volume);
    GameObject& bus = Box("Bus", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f});
    Log(bus);
    Body(bus, 1.0f, !c.restingBody);
    StepSeconds(c.restingBody ? 4.0f : 0.02f);  // long enough to fall asleep
    ASSERT_EQ(Count("Volume.enter:Bus/Untagged"), 1);
    journal.Take();

    GameObject& switched = c.deactivateVolume ? volume : bus;
    switched.SetActive(false);
    StepSeconds(c.restingBody ? 3.0f : 0.06f);  // the body falls asleep again meanwhile
    EXPECT_TRUE(journal.lines().empty()) << "no exit and no stay";

    switched.SetActive(true);
    Step();
    EXPECT_EQ(Count("Volume.enter:Bus/Untagged"), 1);
    EXPECT_EQ(Count("Bus.enter:Volume/Untagged"), 1);
    journal.Take();

    // Off and on again between two steps: still a fresh enter, never an exit.
    switched.SetActive(false);
    switched.SetActive(true);
    Step();
    EXPECT_EQ(Count("Volume.enter:Bus/Untagged"), 1);
    EXPECT_TRUE(Lines("Volume.exit").empty());
    engine::DestroyImmediate(volume);
    engine::DestroyImmediate(bus);
    journal.Take();
  }
}

/// Destroys whatever enters its trigger.
class Crusher : public engine::Component {
 public:
  explicit Crusher(bool immediate) : immediate_(immediate) {}
  // Immediate destruction takes effect inside the callback, while events are still being handed
  // out; Destroy leaves the object in place for the pairs that follow.
  void OnTriggerEnter(Collider& other) override {
    ++enters;
    if (immediate_) {
      engine::DestroyImmediate(other.gameObject());
    } else {
      engine::Destroy(other.gameObject());
    }
  }
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnTriggerExit(Collider&) override { ++exits; }
  int enters = 0;
  int stays = 0;
  int exits = 0;

 private:
  bool immediate_;
};

TEST_F(PhysicsTest, AHandlerMayDestroyWhatEnteredIt) {
  for (const bool immediate : {true, false}) {
    SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
    GameObject& volume = Box("Volume", {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 4.0f}, true);
    auto& crusher = volume.AddComponent<Crusher>(immediate);
    // Two colliders on one body: the second pair is handed out after the first destroyed it.
    GameObject& bus = Box("Bus", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    Box("Roof", {0.0f, 0.5f, 0.0f}, {1.0f, 0.2f, 1.0f}, false, &bus.transform());
    Body(bus);
    // Turns null when the bus is gone, so it can be tested after the object itself is no longer
    // usable.
    Ref<GameObject> watched = &bus;
    Step(3);
    EXPECT_FALSE(watched);
    // The bus and its roof make two pairs with the volume. Immediate destruction removes both
    // colliders before the second pair is delivered, leaving 1; deferred destruction lets both
    // arrive.
    EXPECT_EQ(crusher.enters, immediate ? 1 : 2);
    EXPECT_EQ(crusher.exits, 0) << "a destroyed collider leaves without an exit";
    engine::DestroyImmediate(volume);
  }
}

TEST_F(PhysicsTest, AStaticTriggerMovedOrScaledByHandFindsWhatIsThere) {
  struct Case {
    const char* label;
    void (*change)(engine::Transform& volume);
  };
  // Moving brings the volume onto the bus. Scaling by 12 turns its half width of 1 into 12, so
  // from x 10 it reaches x -2 and covers the bus at 0.
  const Case cases[] = {
      {"moved", [](engine::Transform& volume) { volume.SetPosition(Vector3(0.0f)); }},
      {"scaled", [](engine::Transform& volume) { volume.SetLocalScale(Vector3(12.0f)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    GameObject& volume = Box("Volume", {10.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, true);
    Log(volume);
    GameObject& bus = Box("Bus", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    Body(bus, 1.0f, true);
    Step(2);
    EXPECT_TRUE(journal.lines().empty());
    c.change(volume.transform());
    Step();
    EXPECT_EQ(Count("Volume.enter:Bus/Untagged"), 1);
    engine::DestroyImmediate(volume);
    engine::DestroyImmediate(bus);
    journal.Take();
  }
}

// Bodies ---------------------------------------------------------------------

TEST_F(PhysicsTest, KinematicBodiesDoNotFallUnderGravity) {
  GameObject& held = Box("Held", {0.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
  Rigidbody& kinematic = Body(held, 5.0f, true);
  GameObject& loose = Box("Loose", {5.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
  Body(loose, 5.0f);
  StepSeconds(1.0f);
  // Exact equality fits here: a kinematic body is not integrated, so no rounding can creep in.
  EXPECT_EQ(held.transform().position(), Vector3(0.0f, 10.0f, 0.0f));
  EXPECT_EQ(kinematic.velocity(), Vector3(0.0f));
  // Half g t² after one second.
  EXPECT_NEAR(loose.transform().position().y, 10.0f - 4.9f, 0.15f);
}

TEST_F(PhysicsTest, TurningKinematicStopsTheBodyAndBackLeavesItAtRest) {
  GameObject& crate = Box("Crate", {0.0f, 20.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
  Rigidbody& body = Body(crate);
  StepSeconds(0.5f);
  ASSERT_LT(body.velocity().y, -4.0f);
  body.SetIsKinematic(true);
  const float frozenAt = crate.transform().position().y;
  StepSeconds(0.5f);
  EXPECT_EQ(crate.transform().position().y, frozenAt);
  body.SetIsKinematic(false);
  // The fall speed from before must be dropped, not kept for the return.
  EXPECT_EQ(body.velocity(), Vector3(0.0f));
  Step();
  EXPECT_NEAR(body.velocity().y, -9.81f * 0.02f, 1e-3f) << "falls again from rest";
}

TEST_F(PhysicsTest, MovingTheTransformByHandTeleportsTheBodyAndKeepsItsVelocity) {
  physics().SetGravity(Vector3(0.0f));
  GameObject& crate = Box("Crate", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
  Rigidbody& body = Body(crate);
  body.SetVelocity({3.0f, 0.0f, 0.0f});
  // Ten steps bring the crate to x 0.6. The step after the move must start from the position set
  // by hand; if the body's own pose won, x would end near 0.66.
  Step(10);
  crate.transform().SetPosition({100.0f, 5.0f, 0.0f});
  Step();
  EXPECT_NEAR(crate.transform().position().x, 100.0f + 3.0f * 0.02f, 1e-4f);
  EXPECT_NEAR(crate.transform().position().y, 5.0f, 1e-5f);
  EXPECT_NEAR(body.velocity().x, 3.0f, 1e-5f);
}

TEST_F(PhysicsTest, ForceModesChangeTheVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expected;  // m/s after one step, for 4 units on 2 kg
  };
  // Force divides by the mass and multiplies by the step, 4 / 2 * 0.02 = 0.04; Acceleration leaves
  // out the mass, 0.08; Impulse leaves out the step, 2; VelocityChange leaves out both, 4.
  const Case cases[] = {{ForceMode::Force, 4.0f / 2.0f * 0.02f},
                        {ForceMode::Acceleration, 4.0f * 0.02f},
                        {ForceMode::Impulse, 4.0f / 2.0f},
                        {ForceMode::VelocityChange, 4.0f}};
  physics().SetGravity(Vector3(0.0f));
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameObject& crate = Box("Crate", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    Rigidbody& body = Body(crate, 2.0f);
    body.AddForce({4.0f, 0.0f, 0.0f}, c.mode);
    Step();
    EXPECT_NEAR(body.velocity().x, c.expected, 1e-5f);
    Step();
    EXPECT_NEAR(body.velocity().x, c.expected, 1e-5f) << "a force lasts one step";
    engine::DestroyImmediate(crate);
  }
}

TEST_F(PhysicsTest, DragTakesItsShareOfTheVelocityEveryStep) {
  physics().SetGravity(Vector3(0.0f));
  GameObject& crate = Box("Crate", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
  Rigidbody& body = Body(crate);
  body.SetDrag(1.0f);
  body.SetVelocity({10.0f, 0.0f, 0.0f});
  StepSeconds(1.0f);
  // Each step leaves 98 percent of the speed, so 50 steps give about 3.64 m/s. Continuous decay
  // would give 3.68, which the tolerance of 0.02 keeps apart.
  EXPECT_NEAR(body.velocity().x, 10.0f * std::pow(1.0f - 0.02f, 50.0f), 0.02f);
}

TEST_F(PhysicsTest, CentreOfMassFollowsTheCollidersUntilSet) {
  GameObject& crate = Box("Crate", {0.0f, 5.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
  // The collider's centre is moved up by 1, and the automatic centre of mass follows it. Setting a
  // value replaces the automatic one until the reset, and both changes can be read back without
  // another step.
  crate.GetComponent<BoxCollider>()->SetCenter({0.0f, 1.0f, 0.0f});
  Rigidbody& body = Body(crate, 1.0f, true);
  Step();
  EXPECT_EQ(body.centerOfMass(), Vector3(0.0f, 1.0f, 0.0f));
  body.SetCenterOfMass({0.5f, 0.0f, 0.0f});
  EXPECT_EQ(body.centerOfMass(), Vector3(0.5f, 0.0f, 0.0f));
  body.ResetCenterOfMass();
  EXPECT_EQ(body.centerOfMass(), Vector3(0.0f, 1.0f, 0.0f));
}

// Collisions -----------------------------------------------------------------

TEST_F(PhysicsTest, CollisionsReportTheRelativeVelocityOnce) {
  struct Case {
    const char* label;
    bool kinematicMover;  // else dynamic, launched at 12 m/s
    bool targetOnBody;    // else the target is a static wall
  };
  const Case cases[] = {{"dynamic into a static wall", false, false},
                        {"kinematic into a resting box", true, true},
                        {"dynamic into a child collider of a body", false, true}};
  physics().SetGravity(Vector3(0.0f));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    GameObject& mover = Box("Mover", {-3.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    ContactLog& moverLog = Log(mover);
    Rigidbody& moving = Body(mover, 1.0f, c.kinematicMover);
    if (c.kinematicMover) {
      mover.AddComponent<Glider>(Vector3{12.0f, 0.0f, 0.0f});
    } else {
      moving.SetVelocity({12.0f, 0.0f, 0.0f});
    }
    GameObject& target = Create("Target");
    // Target holds the body, when there is one, while its child Face holds the collider and the
    // log. Events must therefore reach the collider's object even if the body is on its parent.
    target.transform().SetPosition({2.0f, 0.0f, 0.0f});
    GameObject& face =
        Box("Face", {2.0f, 0.0f, 0.0f}, {1.0f, 4.0f, 4.0f}, false, &target.transform());
    ContactLog& faceLog = Log(face);
    if (c.targetOnBody) Body(target, 50.0f);

    // The gap from x -2.5 to 1.5 is 4 m, closed at 12 m/s in a third of a second.
    StepSeconds(1.0f);
    EXPECT_EQ(Count("Mover.hit:Face/Untagged"), 1);
    EXPECT_EQ(Count("Face.hit:Mover/Untagged"), 1);
    // Each side gets the other's velocity minus its own: 0 - 12 = -12 for the mover and +12 for
    // the face.
    EXPECT_NEAR(glm::length(moverLog.relativeVelocity), 12.0f, 0.5f);
    EXPECT_LT(moverLog.relativeVelocity.x, -11.5f) << "the wall's velocity relative to the mover";
    EXPECT_NEAR(faceLog.relativeVelocity.x, -moverLog.relativeVelocity.x, 1e-4f);
    engine::DestroyImmediate(mover);
    engine::DestroyImmediate(target);
    journal.Take();
  }
}

// Joints ---------------------------------------------------------------------

TEST_F(PhysicsTest, JointedBodiesCollideOnlyWhenAskedTo) {
  physics().SetGravity(Vector3(0.0f));
  for (const bool enableCollision : {false, true}) {
    SCOPED_TRACE(enableCollision ? "collision enabled" : "collision disabled");
    GameObject& truck = Box("Truck", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    Log(truck);
    Body(truck, 10.0f);
    GameObject& trailer = Box("Trailer", {0.0f, 0.0f, -3.0f}, {2.0f, 2.0f, 2.0f});
    Rigidbody& towed = Body(trailer, 10.0f);
    auto& joint = trailer.AddComponent<engine::ConfigurableJoint>();
    joint.SetConnectedBody(truck.GetComponent<Rigidbody>());
    joint.SetEnableCollision(enableCollision);
    // Free along z only: the trailer slides along it into the truck.
    joint.SetLinearMotion({engine::ConfigurableJointMotion::Locked,
                           engine::ConfigurableJointMotion::Locked,
                           engine::ConfigurableJointMotion::Free});
    // The trailer's front face at z -2 is 1 m behind the truck's rear face, so contact is due
    // after 0.2 s. With collision off, the two may pass through each other without an event.
    towed.SetVelocity({0.0f, 0.0f, 5.0f});
    StepSeconds(1.0f);
    EXPECT_EQ(Count("Truck.hit:Trailer/Untagged"), enableCollision ? 1 : 0);
    engine::DestroyImmediate(truck);
    engine::DestroyImmediate(trailer);
    journal.Take();
  }
}

// Wheels ---------------------------------------------------------------------

class WheelTest : public PhysicsTest {
 protected:
  /// A 1 t cart on four wheels, resting on the ground.
  GameObject& Cart() {
    // The box is raised by 0.8, so its underside is at y 0.55 and the wheels alone carry the cart.
    GameObject& cart = Box("Cart", {0.0f, 0.0f, 0.0f}, {1.6f, 0.5f, 3.0f});
    cart.GetComponent<BoxCollider>()->SetCenter({0.0f, 0.8f, 0.0f});
    Rigidbody& body = Body(cart, 1000.0f);
    body.SetCenterOfMass({0.0f, 0.4f, 0.0f});
    // The order is front left, front right, rear left, rear right, with z forwards and x to the
    // right; tests rely on it when they index the wheels.
    for (const Vector3& at : {Vector3{-0.8f, 0.6f, 1.2f}, Vector3{0.8f, 0.6f, 1.2f},
                              Vector3{-0.8f, 0.6f, -1.2f}, Vector3{0.8f, 0.6f, -1.2f}}) {
      GameObject& hub = Create("Wheel", &cart.transform());
      hub.transform().SetLocalPosition(at);
      auto& wheel = hub.AddComponent<engine::WheelCollider>();
      wheel.SetRadius(0.35f);
      wheel.SetSuspensionDistance(0.3f);
      wheel.SetSuspensionSpring({40000.0f, 4000.0f});
      wheels.push_back(&wheel);
    }
    return cart;
  }
  std::vector<engine::WheelCollider*> wheels;
};

TEST_F(WheelTest, AWheelOverATriggerKeepsGroundContact) {
  Ground("Road");
  // The bay spans y 0 to 1 and covers all four wheels, so each looks for the ground from inside
  // the trigger. If triggers counted as ground, the hit would name this untagged box instead of
  // the road.
  Box("StopBay", {0.0f, 0.5f, 0.0f}, {6.0f, 1.0f, 8.0f}, true);
  Cart();
  StepSeconds(1.5f);
  for (engine::WheelCollider* wheel : wheels) {
    EXPECT_TRUE(wheel->isGrounded());
    engine::WheelHit hit;
    ASSERT_TRUE(wheel->GetGroundHit(hit));
    ASSERT_TRUE(hit.collider);
    EXPECT_EQ(hit.collider->tag(), "Road");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    // A quarter of 9810 N is about 2450 N; the tolerance allows for the suspension still settling.
    EXPECT_NEAR(hit.force, 1000.0f * 9.81f / 4.0f, 300.0f) << "each wheel carries a quarter";
  }
}

TEST_F(WheelTest, MotorTorqueDrivesForwardsAndASteerAngleTurnsRight) {
  Ground();
  GameObject& cart = Cart();
  StepSeconds(0.5f);
  for (engine::WheelCollider* wheel : wheels) wheel->SetMotorTorque(300.0f);
  StepSeconds(2.0f);
  const Vector3 straight = cart.transform().position();
  EXPECT_GT(straight.z, 2.0f);
  EXPECT_NEAR(straight.x, 0.0f, 0.05f);
  // Steers the two front wheels; a positive angle points them to the right.
  wheels[0]->SetSteerAngle(20.0f);
  wheels[1]->SetSteerAngle(20.0f);
  StepSeconds(1.0f);
  EXPECT_GT(cart.transform().position().x, straight.x + 0.3f) << "turned towards +x";
  engine::WheelHit hit;
  ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
  EXPECT_GT(hit.forwardDir.x, 0.0f) << "the steered wheel rolls to the right of the body";
}

TEST_F(WheelTest, BrakesHoldTheCartAndWheelPosesFollowIt) {
  Ground();
  GameObject& cart = Cart();
  StepSeconds(0.5f);
  for (engine::WheelCollider* wheel : wheels) wheel->SetMotorTorque(300.0f);
  StepSeconds(1.0f);
  for (engine::WheelCollider* wheel : wheels) {
    wheel->SetMotorTorque(0.0f);
    wheel->SetBrakeTorque(3000.0f);
  }
  StepSeconds(2.0f);
  EXPECT_LT(glm::length(cart.GetComponent<Rigidbody>()->velocity()), 0.05f);
  Vector3 position;
  engine::Quaternion rotation;
  wheels[2]->GetWorldPose(position, rotation);
  // The local height is left at 0 because only x and z are compared with this point; the wheel's
  // height depends on the suspension.
  const Vector3 expected = cart.transform().TransformPoint({-0.8f, 0.0f, -1.2f});
  EXPECT_NEAR(position.x, expected.x, 1e-3f);
  EXPECT_NEAR(position.z, expected.z, 1e-3f);
  EXPECT_NEAR(position.y, 0.35f, 0.01f) << "the wheel centre sits one radius above the road";
}

TEST_F(WheelTest, SlidingSidewaysShowsAsSidewaysSlip) {
  Ground();
  GameObject& cart = Cart();
  StepSeconds(0.5f);
  for (engine::WheelCollider* wheel : wheels) wheel->SetMotorTorque(300.0f);
  StepSeconds(1.0f);
  engine::WheelHit hit;
  ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
  EXPECT_LT(std::abs(hit.sidewaysSlip), 0.01f) << "rolling straight";

  Rigidbody& body = *cart.GetComponent<Rigidbody>();
  // Adding to the present velocity keeps the forward roll and isolates the sideways part. The slip
  // is read after a single step, since tyre friction would wear the slide down over more.
  body.SetVelocity(body.velocity() + Vector3{8.0f, 0.0f, 0.0f});
  Step();
  ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
  EXPECT_GT(hit.sidewaysSlip, 0.5f) << "sliding towards the wheel's right";
}

}  // namespace
