/*
 * Records each message in every registered capture, then prints it to stderr unless the console is
 * switched off. Debug and LogCapture share one state object that has no locking, so they must not
 * be used from several threads at once.
 */
#include "platform/core/debug_log.hpp"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

namespace engine {
namespace {

struct LogState {
  std::vector<LogCapture*> captures;
  bool consoleEnabled = true;
  std::shared_ptr<spdlog::logger> console;

  spdlog::logger& Console() {
    // Made on first use and then kept, because spdlog registers the logger by name and throws if
    // the same name is created twice.
    if (!console) {
      console = spdlog::stderr_color_st("busdrive");
      console->set_pattern("[%l] %v");
    }
    return *console;
  }
};

LogState& State() {
  // Built on the first call, so logging also works during static initialisation elsewhere.
  static LogState state;
  return state;
}

}  // namespace

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  for (LogCapture* capture : state.captures) {
    // Copies the text, since the view may point into a temporary string.
    capture->entries_.push_back({level, std::string(message)});
  }
  if (!state.consoleEnabled) return;
  switch (level) {
    case LogLevel::Info:
      // Passed as an argument, not as the format, so braces in a message print as they are.
      state.Console().info("{}", message);
      break;
    case LogLevel::Warning:
      state.Console().warn("{}", message);
      break;
    case LogLevel::Error:
      state.Console().error("{}", message);
      break;
  }
}

bool Debug::SetConsoleEnabled(bool enabled) {
  // Returns the previous setting so that a caller can restore it.
  return std::exchange(State().consoleEnabled, enabled);
}

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() { std::erase(State().captures, this); }

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> texts;
  for (const LogEntry& entry : entries_) {
    if (entry.level == level) texts.push_back(entry.text);
  }
  return texts;
}

// Searches all levels. An empty fragment matches any entry, but the result is still false when
// nothing was captured.
bool LogCapture::Contains(std::string_view fragment) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& entry) {
    return entry.text.find(fragment) != std::string::npos;
  });
}

}  // namespace engine
