/*
 * Decides when a parking level is won or lost. While the truck is parked, Update keeps one
 * FinishCheck routine waiting and shows the seconds left; as soon as Parked() is false,
 * ResetCountDown cancels the wait and starts the count over. The wait ends in Finish, which pays,
 * records and unlocks, while the level clock can end in TimeFailed instead. FinisheD and failed_
 * keep the two outcomes apart, so the first one reached stands.
 */
#include "game/parking_manager.hpp"

#include <string>

#include "game/parking_clock.hpp"
#include "game/parking_records.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/text/number_format.hpp"
#include "platform/ui/graphic.hpp"
#include "save/pref_keys.hpp"

namespace parking {

// A kinematic body no longer reacts to forces or collisions, so physics cannot push the truck
// under the end screens; without a tagged truck or a body nothing happens.
void FreezeTruck() {
  engine::GameObject* truck = engine::GameObject::FindWithTag("Player");
  if (auto* body = truck ? truck->GetComponent<engine::Rigidbody>() : nullptr) {
    body->SetIsKinematic(true);
  }
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* live = object.get()) live->SetActive(shown);
}

}  // namespace parking

namespace {

using engine::PlayerPrefs;
namespace PrefKeys = Korvane::Utils::PrefKeys;

constexpr float kCountDownSeconds = 4.0f;

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (engine::Text* live = text.get()) live->SetText(std::move(value));
}

void ShowText(const engine::Ref<engine::Text>& text, bool shown) {
  if (engine::Text* live = text.get()) live->gameObject().SetActive(shown);
}

void PaintBay(const engine::Ref<engine::MeshRenderer>& bay, const engine::Color& color) {
  if (engine::MeshRenderer* live = bay.get()) live->material()->SetColor(color);
}

void Play(const engine::Ref<engine::AudioSource>& source,
          const std::shared_ptr<engine::AudioClip>& clip) {
  engine::AudioSource* live = source.get();
  if (!live || !clip) return;
  live->SetClip(clip);
  live->Play();
}

int LevelIndex() { return PlayerPrefs::GetInt(std::string(PrefKeys::TruckLevelID)); }

}  // namespace

void ParkingManager::Start() {
  parking::Show(TimeDownMenu, timeLimit);
  endTime = engine::Time::time() + kCountDownSeconds;
  SetText(CountDownText, "3");
  auto& source = gameObject().AddComponent<engine::AudioSource>();
  source.SetSpatialBlend(0.0f);
  source.SetPlayOnAwake(false);
  source.SetLoop(false);
  As = source;
}

void ParkingManager::Update() {
  if (FinisheD) return;
  if (Parked()) {
    // The handle is set for as long as a check waits, so the 4 seconds are started once and not
    // again in every parked frame.
    if (!check_) check_ = StartCoroutine(FinishCheck());
    isFinish = true;
    PaintBay(ParkRenderer, engine::Color::green());
    if (canLoadinnn) {
      parking::Show(TimerCountMen, true);
      ShowText(CountDownText, true);
    }
    // endTime moves only while the truck is not parked, so the remainder shrinks here. Cutting to
    // whole seconds shows 3.9 as 3 and 0.9 as 0, which is why the text is reset to 3 and not 4.
    const float left = endTime - engine::Time::time();
    SetText(CountDownText, engine::NumberFormat::Int(left > 0.0f ? static_cast<int>(left) : 0));
  } else {
    ResetCountDown();
  }
  if (timeLimit) RunClock();
}

void ParkingManager::ResetCountDown() {
  if (check_) {
    StopCoroutine(check_);
    check_ = {};
  }
  isFinish = false;
  parking::Show(TimerCountMen, false);
  endTime = engine::Time::time() + kCountDownSeconds;
  SetText(CountDownText, "3");
  PaintBay(ParkRenderer, engine::Color::white());
}

engine::Routine ParkingManager::FinishCheck() {
  co_await engine::WaitForSeconds(kCountDownSeconds);
  check_ = {};
  // A level that failed while the check waited stays failed.
  if (failed_) co_return;
  if (isFinish && !Score) Finish();
}

void ParkingManager::Finish() {
  FinisheD = true;
  Score = true;
  const int level = LevelIndex();
  struct Row {
    int coins;
    engine::Ref<engine::GameObject> star;
    int stars;
    const std::shared_ptr<engine::AudioClip>* sound;
  };
  const Row rows[] = {{CollisionScore0, star3, 3, &clipSucces},
                      {CollisionScore1, star2, 2, &clipSucces},
                      {CollisionScore2, star1, 1, &clipSucces},
                      {CollisionScore3, nullptr, 0, &clipLost}};
  // Counts outside 0 to 3 use the nearest row: 5 collisions give CollisionScore3 coins, no star
  // and the lost sound, but the level still counts as passed.
  const Row& row = rows[CollisionCount < 0 ? 0 : (CollisionCount > 3 ? 3 : CollisionCount)];
  parking::AddToCount(std::string(PrefKeys::Coins), row.coins);
  SetText(FinishScoreText, "Awarded Coins : " + engine::NumberFormat::Int(row.coins));
  parking::Show(row.star, true);
  // A finish without stars leaves the stars stored earlier alone.
  if (row.stars > 0) PlayerPrefs::SetInt(PrefKeys::Star(level), row.stars);
  Play(As, *row.sound);
  parking::StoreBestTime(level, minutes, seconds);
  parking::AddToCount(std::string(PrefKeys::LevelXP), row.coins);
  // The time is stored first, since BestTimeLine is given the level only and not this run's time.
  SetText(bestTime, parking::BestTimeLine(level));
  SetText(currentTime, parking::CurrentTimeLine(minutes, seconds));
  parking::FreezeTruck();

  parking::AddToCount(std::string(PrefKeys::TotalPassed));
  // Finishing the highest unlocked level unlocks the next.
  if (level + 1 == PlayerPrefs::GetInt(std::string(PrefKeys::TruckLevelNum))) {
    // With 3 levels unlocked, finishing index 2 gets here and raises the count to 4; replaying
    // index 0 does not.
    parking::AddToCount(std::string(PrefKeys::TruckLevelNum));
    parking::AddToCount(std::string(PrefKeys::PassedLevels));
  }

  parking::Show(FinishMenu, true);
  parking::Show(PauseOverlay, true);
  parking::Show(yolcular, false);
  parking::Show(TimerCountMen, false);
  ShowText(CountDownText, false);
  parking::Show(Controller, false);
}

void ParkingManager::RunClock() {
  const parking::ClockTick tick = parking::TickClock(minutes, seconds, engine::Time::deltaTime(),
                                                     parking::ClockText::TwoDigits);
  if (tick.text) SetText(_text, *tick.text);
  if (tick.ranOut) TimeFailed();
}

void ParkingManager::TimeFailed() {
  // Bars a second failure from being counted, and a failure after a finish.
  if (failed_ || FinisheD) return;
  failed_ = true;
  Play(As, clipLost);
  parking::Show(FailedMenu, true);
  parking::AddToCount(std::string(PrefKeys::TotalFailed));
  parking::Show(TimerCountMen, false);
  ShowText(CountDownText, false);
  parking::Show(Controller, false);
  // Disabled, the component gets no more updates, so RunClock does not run again and the 00:00
  // written next stays.
  SetEnabled(false);
  SetText(_text, "00:00");
  parking::FreezeTruck();
}
