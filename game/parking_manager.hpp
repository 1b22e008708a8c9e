#pragma once

#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class MeshRenderer;
class Text;
}  // namespace engine

/// Runs one truck parking level: watches the six parking flags the bay's
/// volumes set, counts down 4 s while all six hold, then scores the finish
/// by the collisions (coins into the plain "Coins" key, stars, best time,
/// progress). The clock running out (when `timeLimit` is set) fails it; so
/// does a fourth collision (see CollisionItem). Found by the other parking
/// components as the object tagged "Manager". Every scene reference may be
/// empty.
///
/// A level's end stands: a finish check that was pending when the clock ran
/// out does nothing, and neither a second failure nor a clock running out
/// after the finish (a stand-alone TimeDown) changes anything.
class ParkingManager : public engine::Component {
 public:
  /// The corner volumes (ParkingTrigger) and the front and back markers' volumes.
  bool t0 = false;
  bool t1 = false;
  bool t2 = false;
  bool t3 = false;
  bool tFront = false;
  bool tBack = false;

  engine::Ref<engine::GameObject> FinishMenu;
  engine::Ref<engine::GameObject> FailedMenu;
  engine::Ref<engine::GameObject> PauseOverlay;
  engine::Ref<engine::GameObject> yolcular;
  engine::Ref<engine::GameObject> TimerCountMen;
  engine::Ref<engine::GameObject> Controller;

  /// Coins for a finish with 0, 1, 2 or 3 collisions.
  int CollisionScore0 = 3;
  int CollisionScore1 = 2;
  int CollisionScore2 = 1;
  int CollisionScore3 = 0;

  bool isFinish = false;
  bool FinisheD = false;
  bool Score = false;
  bool canLoadinnn = true;
  /// Game time at which the count-down ends.
  float endTime = 0.0f;

  engine::Ref<engine::Text> CountDownText;
  engine::Ref<engine::Text> CollistionCountText;
  engine::Ref<engine::Text> FinishScoreText;
  int CollisionCount = 0;
  engine::Ref<engine::MeshRenderer> ParkRenderer;
  engine::Ref<engine::AudioSource> AlarmSound;
  engine::Ref<engine::GameObject> star1;
  engine::Ref<engine::GameObject> star2;
  engine::Ref<engine::GameObject> star3;
  std::shared_ptr<engine::AudioClip> clipSucces;
  std::shared_ptr<engine::AudioClip> clipLost;
  /// Made when the level starts; plays the two clips.
  engine::Ref<engine::AudioSource> As;

  bool timeLimit = false;
  engine::Ref<engine::GameObject> TimeDownMenu;
  engine::Ref<engine::Text> bestTime;
  engine::Ref<engine::Text> currentTime;
  engine::Ref<engine::Text> _text;
  /// Time left: whole minutes and the seconds of the current minute.
  float seconds = 59.0f;
  float minutes = 0.0f;

  /// All six flags hold.
  [[nodiscard]] bool Parked() const { return t0 && t1 && t2 && t3 && tFront && tBack; }
  /// The level failed by time (or was told so by TimeFailed).
  [[nodiscard]] bool failed() const { return failed_; }
  /// A finish check is waiting for its 4 s.
  [[nodiscard]] bool checkPending() const { return static_cast<bool>(check_); }

  /// The level fails by time: the failure sound and menu, "TotalFailed" + 1,
  /// the count-down and the controls hidden, the manager disabled, the clock
  /// "00:00", the truck frozen. Does nothing once the level is over.
  void TimeFailed();

  void Start() override;
  void Update() override;

 private:
  engine::Routine FinishCheck();
  void Finish();
  void RunClock();
  void ResetCountDown();

  engine::RoutineHandle check_;
  bool failed_ = false;
};

namespace parking {
/// The truck's rigid body (the object tagged "Player") stops where it is.
void FreezeTruck();
/// Shows or hides the object, when there is one.
void Show(const engine::Ref<engine::GameObject>& object, bool shown);
}  // namespace parking
