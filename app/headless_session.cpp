/*
 * Runs the engine in fixed frames and saves once at the end, with the destructor covering a caller
 * that didn't quit.
 */
#include "app/headless_session.hpp"

namespace busdrive {

HeadlessSession::HeadlessSession(const std::filesystem::path& saveFolder)
    : prefs_(saveFolder / engine::kPrefsFileName) {}

HeadlessSession::HeadlessSession()
    : temporary_(std::in_place, "busdrive-session-"),
      prefs_(temporary_->path().empty() ? std::filesystem::path()
                                        : *temporary_ / engine::kPrefsFileName) {}

HeadlessSession::~HeadlessSession() { Quit(); }

bool HeadlessSession::RunUntil(const std::function<bool()>& done, float maxGameSeconds) {
  // Whole frames only: 2 s gives 100, and less than 0.02 s gives none, leaving just the final
  // check.
  const auto maxFrames = static_cast<long>(maxGameSeconds / kFrameSeconds);
  for (long frame = 0; frame < maxFrames; ++frame) {
    if (done()) return true;
    engine_.Tick(kFrameSeconds);
  }
  return done();
}

void HeadlessSession::Quit() {
  if (quit_) return;
  // Set first, so a nested call returns at once.
  quit_ = true;
  engine_.SendApplicationQuit();
  prefs_.Save();
}

}  // namespace busdrive
