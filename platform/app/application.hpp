#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/engine.hpp"
#include "platform/core/event.hpp"

namespace engine {

/// Application services of the running engine: quitting, links, the package
/// identifier, where saves live, and the pause and quit notifications from the
/// host. Created by `Engine::System<ApplicationState>()`; belongs to the engine
/// that was current then.
class ApplicationState : public EngineSystem {
 public:
  static constexpr std::string_view kDefaultIdentifier = "com.korvane.busdrive";
  /// Longest link OpenURL accepts.
  static constexpr std::size_t kMaxUrlLength = 2048;

  ApplicationState();

  /// Asks the host to end the program: sets `isQuitRequested` and raises
  /// `quitRequested` (once). The host then calls NotifyQuit and stops.
  void Quit();
  [[nodiscard]] bool isQuitRequested() const { return quitRequested_; }
  Event<> quitRequested;

  /// Hands a link to the host (the window starts the desktop's opener on it)
  /// through `urlOpened`, records it and logs it. Nothing here runs a
  /// program. Only http:// and https:// links of printable characters
  /// without spaces are accepted; anything else is refused (false, logged)
  /// and not recorded.
  bool OpenURL(std::string_view url);
  /// The last link accepted, if any.
  [[nodiscard]] const std::optional<std::string>& lastOpenedURL() const { return lastUrl_; }
  Event<const std::string&> urlOpened;

  /// The package identifier (reverse domain name), e.g. for the store page.
  [[nodiscard]] const std::string& identifier() const { return identifier_; }
  /// A setting of the build. Refused (false, logged) unless it is two or more
  /// dot-separated names of letters, digits and '_', each starting with a letter.
  bool SetIdentifier(std::string identifier);

  /// Where saves and the player's pictures live; the save folder setting.
  [[nodiscard]] const std::filesystem::path& persistentDataPath() const { return dataPath_; }
  void SetPersistentDataPath(std::filesystem::path path) { dataPath_ = std::move(path); }

  // From the host ---------------------------------------------------------
  /// The program went to the background (true) or came back (false): tells
  /// every live component (OnApplicationPause), then on pausing saves the
  /// preference store. Repeating the current state does nothing.
  void NotifyPause(bool paused);
  [[nodiscard]] bool isPaused() const { return paused_; }
  /// The program is ending: tells every live component (OnApplicationQuit)
  /// and saves the preference store. Only the first call does anything.
  void NotifyQuit();

 private:
  Engine& engine_;
  bool quitRequested_ = false;
  bool paused_ = false;
  bool quitSent_ = false;
  std::optional<std::string> lastUrl_;
  std::string identifier_{kDefaultIdentifier};
  std::filesystem::path dataPath_;
};

/// Static access to the running engine's application services, for game code.
class Application {
 public:
  [[nodiscard]] static ApplicationState& State() {
    return Engine::Current().System<ApplicationState>();
  }
  static void Quit() { State().Quit(); }
  static bool OpenURL(std::string_view url) { return State().OpenURL(url); }
  [[nodiscard]] static const std::string& identifier() { return State().identifier(); }
  [[nodiscard]] static const std::filesystem::path& persistentDataPath() {
    return State().persistentDataPath();
  }
};

}  // namespace engine
