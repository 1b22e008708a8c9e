/*
 * Records the player's drive of a level as a row of poses and plays the kept one back as a
 * see-through vehicle. The recorder and the runner each step their own LevelWatch, on fixed steps
 * and on frames, and both count fixed steps from the start it reports. That count ties a kept pose
 * to its moment: the recorder takes one at every kGhostPoseSteps-th step, and GhostPoseAt blends
 * for the steps between. A drive passes from one to the other only through the save folder.
 */
#include "app/record_ghost_run.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <memory>
#include <variant>
#include <vector>

#include "app/record_driving.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/transform.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/settings_builder.hpp"

namespace busdrive {
namespace {

constexpr float kGhostAlpha = 0.35f;

GhostPose PoseOf(const engine::Transform& transform) {
  GhostPose pose;
  const engine::Vector3 position = transform.position();
  const engine::Quaternion rotation = transform.rotation();
  for (int i = 0; i < 3; ++i) pose.position[i] = position[i];
  // Kept as x, y, z, w; RotationOf has to read the same order back.
  pose.rotation[0] = rotation.x;
  pose.rotation[1] = rotation.y;
  pose.rotation[2] = rotation.z;
  pose.rotation[3] = rotation.w;
  return pose;
}

engine::Quaternion RotationOf(const GhostPose& pose) {
  // glm takes w first.
  return engine::Quaternion(pose.rotation[3], pose.rotation[0], pose.rotation[1], pose.rotation[2]);
}

// Copies the mesh renderers of `from` and of everything below it as direct children of `into`,
// which flattens the tree. Each part is therefore placed against `root`, not against its own
// parent: with an unturned root at (10, 0, 5), a part at (11, 0, 7) gets the local position (1, 0,
// 2).
void CopyLook(const engine::Transform& from, const engine::Transform& root,
              engine::Transform& into) {
  if (const auto* renderer = from.gameObject().GetComponent<engine::MeshRenderer>()) {
    engine::GameObject& part =
        engine::Engine::Current().activeScene().CreateGameObject(from.gameObject().name());
    part.transform().SetParent(&into, false);
    const engine::Quaternion inverse = glm::inverse(root.rotation());
    part.transform().SetLocalPosition(inverse * (from.position() - root.position()));
    part.transform().SetLocalRotation(inverse * from.rotation());
    part.transform().SetLocalScale(from.lossyScale());
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (const auto& material : renderer->sharedMaterials()) {
      // The renderer's materials are shared, so each is copied before its alpha changes; otherwise
      // the player's own vehicle would change with the ghost. An empty slot gets a default
      // material, which keeps the list's length and order.
      auto seeThrough =
          std::make_shared<engine::Material>(material ? *material : engine::Material());
      engine::Color color = seeThrough->color();
      color.a = kGhostAlpha;
      seeThrough->SetColor(color);
      materials.push_back(std::move(seeThrough));
    }
    part.AddComponent<engine::MeshRenderer>(renderer->mesh())
        .SetSharedMaterials(std::move(materials));
  }
  for (const engine::Transform* child : from.children()) CopyLook(*child, root, into);
}

}  // namespace

bool GhostSwitchedOn() {
  return engine::PlayerPrefs::GetInt(scenes::kGhostSettingKey, scenes::kGhostOn) ==
         scenes::kGhostOn;
}

void GhostRecorder::Follow(bool fixedStep) {
  const LevelWatch::Change change = watch_.Step();
  if (change == LevelWatch::Change::Started) {
    drive_ = GhostDrive{watch_.level(), 0, 0.0f, {}};
    step_ = 0;
  }
  if (!drive_) return;
  if (change == LevelWatch::Change::Started || change == LevelWatch::Change::Running) {
    // A frame only watches for the start and the end; counting it as a step would upset the even
    // spacing of the poses.
    if (!fixedStep) return;
    const engine::GameObject* vehicle = PlayerVehicle();
    if (vehicle && step_ % kGhostPoseSteps == 0) {
      drive_->poses.push_back(PoseOf(vehicle->transform()));
    }
    ++step_;
    return;
  }
  if (change == LevelWatch::Change::Finished && !drive_->poses.empty()) {
    const DriveResult result = CurrentResult();
    drive_->stars = result.stars;
    // One minute and 12.5 seconds become 72.5; a negative rest counts as 0.
    drive_->secondsLeft = std::max(result.minutes * 60.0f + result.seconds, 0.0f);
    // The ghost keeps collisions in one byte, so 300 is kept as 255 instead of wrapping to 44.
    drive_->collisions = static_cast<std::uint8_t>(std::clamp(result.collisions, 0, 255));
    std::string fault;
    // False with an empty fault means the kept ghost was not beaten, which needs no warning.
    if (!OfferGhost(folder_, *drive_, fault) && !fault.empty()) engine::Debug::LogWarning(fault);
  }
  drive_.reset();
}

void GhostRunner::Follow(bool fixedStep) {
  const LevelWatch::Change change = watch_.Step();
  if (change == LevelWatch::Change::Started) {
    Remove();
    const engine::GameObject* vehicle = PlayerVehicle();
    // The switch is read only at the start, so a change during a level counts from the next one.
    if (vehicle && GhostSwitchedOn()) Start(*vehicle);
  } else if (change != LevelWatch::Change::Running) {
    if (change != LevelWatch::Change::None) Remove();
    return;
  }
  engine::GameObject* ghost = ghost_.get();
  if (!fixedStep || !ghost || !drive_) return;
  // The count goes up after use, so the first fixed step shows pose 0, as the recorder took it.
  const GhostPose pose = GhostPoseAt(*drive_, step_++);
  ghost->transform().SetPositionAndRotation({pose.position[0], pose.position[1], pose.position[2]},
                                            RotationOf(pose));
}

void GhostRunner::Start(const engine::GameObject& vehicle) {
  auto kept = ReadGhost(folder_, watch_.level());
  if (auto* fault = std::get_if<std::string>(&kept)) {
    // A level never finished here has no ghost; anything else is worth a word.
    if (!fault->ends_with(": no such file")) engine::Debug::LogWarning(*fault);
    return;
  }
  drive_ = std::move(std::get<GhostDrive>(kept));
  // Without poses there is nothing to show; Remove also lets go of the drive just taken.
  if (drive_->poses.empty()) return Remove();
  ghost_ = &BuildGhostVehicle(vehicle);
  step_ = 0;
}

void GhostRunner::Remove() {
  if (engine::GameObject* ghost = ghost_.get()) engine::Destroy(*ghost);
  ghost_ = nullptr;
  drive_.reset();
}

engine::GameObject& BuildGhostVehicle(const engine::GameObject& vehicle) {
  engine::GameObject& ghost = engine::Engine::Current().activeScene().CreateGameObject("Ghost");
  ghost.transform().SetPositionAndRotation(vehicle.transform().position(),
                                           vehicle.transform().rotation());
  CopyLook(vehicle.transform(), vehicle.transform(), ghost.transform());
  return ghost;
}

// With four poses, step 12 falls between poses 2 and 3, 2/5 = 0.4 of the way along. From step 15
// on there is no next pose, so the ghost rests on the last one.
GhostPose GhostPoseAt(const GhostDrive& drive, std::uint32_t step) {
  if (drive.poses.empty()) return {};
  const std::size_t index = step / kGhostPoseSteps;
  if (index + 1 >= drive.poses.size()) return drive.poses.back();
  const GhostPose& from = drive.poses[index];
  const GhostPose& to = drive.poses[index + 1];
  const float along =
      static_cast<float>(step % kGhostPoseSteps) / static_cast<float>(kGhostPoseSteps);
  GhostPose pose;
  for (int i = 0; i < 3; ++i) {
    pose.position[i] = from.position[i] + (to.position[i] - from.position[i]) * along;
  }
  const engine::Quaternion rotation =
      glm::normalize(glm::slerp(RotationOf(from), RotationOf(to), along));
  pose.rotation[0] = rotation.x;
  pose.rotation[1] = rotation.y;
  pose.rotation[2] = rotation.z;
  pose.rotation[3] = rotation.w;
  return pose;
}

}  // namespace busdrive
