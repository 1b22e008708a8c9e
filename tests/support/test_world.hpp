#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/runtime.hpp"
#include "platform/prefs/player_prefs_binding.hpp"
#include "platform/prefs/preference_store.hpp"

namespace testing_support {

/// A journal that components write their callbacks into, as "<name>.<callback>".
class Journal {
 public:
  void Write(std::string line) { lines_.push_back(std::move(line)); }
  [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
  std::vector<std::string> Take() { return std::exchange(lines_, {}); }
  [[nodiscard]] long IndexOf(const std::string& line) const;

 private:
  std::vector<std::string> lines_;
};

/// One engine with a log capture, a journal and a fresh in-memory preference
/// store bound to PlayerPrefs; steps frames with a fixed dt.
class TestWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;

  /// Runs `frames` frames of `dt` seconds each.
  void Step(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) engine.Tick(dt);
  }
  /// Runs frames until `seconds` of unscaled time have passed.
  void StepSeconds(float seconds, float dt = kFrame) {
    Step(static_cast<int>(seconds / dt + 0.5f), dt);
  }
  engine::Scene& scene() { return engine.activeScene(); }
  engine::GameObject& Create(const std::string& name, engine::Transform* parent = nullptr) {
    return scene().CreateGameObject(name, parent);
  }

  // Declared before the engine: callbacks at engine teardown still write here.
  engine::LogCapture log;
  Journal journal;
  engine::PreferenceStore store;
  engine::PlayerPrefsBinding binding{store};
  engine::Engine engine;
};

/// Writes every lifecycle callback into a journal, named by `label`.
class Recorder : public engine::Component {
 public:
  Recorder(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    if (recordUpdates) Note("Update");
  }
  void FixedUpdate() override {
    if (recordUpdates) Note("FixedUpdate");
  }
  void LateUpdate() override {
    if (recordUpdates) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }

  bool recordUpdates = false;

 private:
  void Note(const char* callback) { journal_->Write(label_ + "." + callback); }
  Journal* journal_;
  std::string label_;
};

}  // namespace testing_support
