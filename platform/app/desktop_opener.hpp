#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Opens accepted links (Application::OpenURL) with the desktop's opener.
/// The opener is started directly with the link as its one argument (no
/// shell, so no character of a link can become a command) and is not waited
/// for; its output goes nowhere.
class DesktopOpener {
 public:
  static constexpr std::string_view kDefaultProgram = "xdg-open";

  /// The opener program, looked up on PATH unless it holds a slash.
  explicit DesktopOpener(std::string program = std::string(kDefaultProgram))
      : program_(std::move(program)) {}

  /// Starts the opener on `url`; false (logged) when it cannot be started.
  bool Open(const std::string& url) const;

 private:
  std::string program_;
};

}  // namespace engine
