#include "platform/physics/wheel_vehicle.hpp"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_convert.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_core.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/solid_ray.hpp"
#include "platform/physics/wheel_collider.hpp"

namespace engine::detail {
namespace {

// The suspension force is the spring's: no cap of Bullet's own.
constexpr float kUnlimitedSuspensionForce = 1e9f;
// How much sideways tyre forces roll the body (Bullet's usual 0.1 keeps tall
// vehicles upright in turns).
constexpr float kRollInfluence = 0.1f;
// Below this rolling speed, slip is measured against it instead.
constexpr float kSlipSpeedFloor = 1.0f;

Vector3 AlongGround(const Vector3& direction, const Vector3& normal) {
  const Vector3 flat = direction - normal * glm::dot(direction, normal);
  const float length = glm::length(flat);
  return length > 1e-6f ? flat / length : direction;
}

}  // namespace

/// Casts each wheel's ray against solids other than its own body and
/// remembers what each wheel stands on.
class WheelVehicle::SolidRaycaster final : public btVehicleRaycaster {
 public:
  struct Hit {
    const btCollisionObject* object = nullptr;
    int child = -1;
  };

  SolidRaycaster(btCollisionWorld& world, const btCollisionObject& chassis)
      : world_(world), chassis_(chassis) {}

  void BeginPass(std::size_t wheels) {
    next_ = 0;
    hits_.assign(wheels, Hit{});
  }
  [[nodiscard]] Hit HitOf(std::size_t wheel) const {
    return wheel < hits_.size() ? hits_[wheel] : Hit{};
  }

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    // Bullet casts once per wheel, in wheel order.
    const std::size_t wheel = next_++;
    SolidRayHit hit;
    if (!CastSolidRay(world_, from, to, group::kWheelRayMask, &chassis_, hit)) return nullptr;
    if (wheel < hits_.size()) hits_[wheel] = {hit.object, hit.child};
    result.m_hitPointInWorld = hit.point;
    result.m_hitNormalInWorld = hit.normal;
    result.m_distFraction = hit.fraction;
    return const_cast<btCollisionObject*>(hit.object);
  }

 private:
  btCollisionWorld& world_;
  const btCollisionObject& chassis_;
  std::size_t next_ = 0;
  std::vector<Hit> hits_;
};

WheelVehicle::WheelVehicle(std::weak_ptr<PhysicsCore> core, Rigidbody& body)
    : core_(std::move(core)), body_(body) {}

WheelVehicle::~WheelVehicle() = default;

void WheelVehicle::SetWheels(const std::vector<Ref<WheelCollider>>& wheels) {
  auto core = core_.lock();
  if (!core) return;
  btRaycastVehicle::btVehicleTuning tuning;
  raycaster_ = std::make_unique<SolidRaycaster>(core->world(), *body_.body_);
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, body_.body_.get(), raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);
  wheels_ = wheels;
  for (const Ref<WheelCollider>& entry : wheels_) {
    const WheelCollider* wheel = entry.get();
    const float radius = wheel ? wheel->radius() : 0.5f;
    const float travel = wheel ? wheel->suspensionDistance() : 0.0f;
    // The axle points left so that Bullet's rolling direction is +z.
    vehicle_->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0), travel, radius,
                       tuning, false);
  }
}

void WheelVehicle::BeforeStep(float dt) {
  btRigidBody& chassis = *body_.body_;
  const Pose toObject = body_.ObjectPose().Inverse();
  const Vector3 centerOfMass = body_.centerOfMass();
  const float mass = body_.mass();
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    btWheelInfo& info = vehicle_->getWheelInfo(static_cast<int>(i));
    const WheelCollider* wheel = wheels_[i].get();
    if (!wheel) {
      info.m_engineForce = 0.0f;
      info.m_brake = 0.0f;
      continue;
    }
    const Vector3 top = wheel->transform().TransformPoint(wheel->center());
    const Vector3 local = toObject.position + toObject.rotation * top;
    info.m_chassisConnectionPointCS = ToBullet(local - centerOfMass);
    info.m_suspensionRestLength1 = wheel->suspensionDistance();
    info.m_maxSuspensionTravelCm = wheel->suspensionDistance() * 100.0f;
    info.m_wheelsRadius = wheel->radius();
    // Bullet scales its spring and damper by the body's mass.
    info.m_suspensionStiffness = wheel->suspensionSpring().spring / mass;
    info.m_wheelsDampingCompression = wheel->suspensionSpring().damper / mass;
    info.m_wheelsDampingRelaxation = wheel->suspensionSpring().damper / mass;
    info.m_frictionSlip = wheel->friction();
    info.m_maxSuspensionForce = kUnlimitedSuspensionForce;
    info.m_rollInfluence = kRollInfluence;
    info.m_steering = glm::radians(wheel->steerAngle());

    const float drive = wheel->motorTorque() / wheel->radius();
    const float brake = wheel->brakeTorque() / wheel->radius();
    if (brake > 0.0f) {
      // Bullet brakes only an undriven wheel, holding it with at most this
      // impulse per step; the drive then pushes at the contact by hand.
      info.m_engineForce = 0.0f;
      info.m_brake = brake * dt;
      if (drive != 0.0f && wheel->grounded_) {
        chassis.applyForce(ToBullet(wheel->hit_.forwardDir * drive),
                           ToBullet(wheel->hit_.point) - chassis.getCenterOfMassPosition());
      }
    } else {
      info.m_engineForce = drive;
      info.m_brake = 0.0f;
    }
  }
  // Bullet's vehicle runs here rather than as an action after the step's
  // integration, so its suspension and tyre impulses take part in this step
  // and a car at rest reads a velocity of zero.
  raycaster_->BeginPass(wheels_.size());
  vehicle_->updateVehicle(dt);
}

void WheelVehicle::AfterStep() {
  const btRigidBody& chassis = *body_.body_;
  const Quaternion chassisRotation = FromBullet(chassis.getCenterOfMassTransform().getRotation());
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    WheelCollider* wheel = wheels_[i].get();
    if (!wheel) continue;
    const int index = static_cast<int>(i);
    const btWheelInfo& info = vehicle_->getWheelInfo(index);
    const SolidRaycaster::Hit ground = raycaster_->HitOf(i);
    wheel->grounded_ = info.m_raycastInfo.m_isInContact && ground.object;
    if (wheel->grounded_) {
      WheelHit& hit = wheel->hit_;
      hit.collider = ResolveCollider(*ground.object, ground.child);
      hit.point = FromBullet(info.m_raycastInfo.m_contactPointWS);
      hit.normal = FromBullet(info.m_raycastInfo.m_contactNormalWS);
      const Quaternion steered = chassisRotation * glm::angleAxis(info.m_steering, axes::kUp);
      hit.forwardDir = AlongGround(steered * axes::kForward, hit.normal);
      hit.sidewaysDir = AlongGround(steered * axes::kRight, hit.normal);
      hit.force = info.m_wheelsSuspensionForce;
      const Vector3 velocity = FromBullet(chassis.getVelocityInLocalPoint(
          info.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition()));
      const float rolling = glm::dot(velocity, hit.forwardDir);
      hit.sidewaysSlip =
          glm::dot(velocity, hit.sidewaysDir) / std::max(std::abs(rolling), kSlipSpeedFloor);
      const float demand = info.m_brake > 0.0f         ? -1.0f
                           : info.m_engineForce > 0.0f ? 1.0f
                           : info.m_engineForce < 0.0f ? -1.0f
                                                       : 0.0f;
      hit.forwardSlip = (1.0f - info.m_skidInfo) * demand;
    }
    // Resets Bullet's contact flag; it is read above and cast again next step.
    vehicle_->updateWheelTransform(index, false);
    wheel->pose_ = FromBullet(info.m_worldTransform);
    wheel->posed_ = true;
  }
}

}  // namespace engine::detail
