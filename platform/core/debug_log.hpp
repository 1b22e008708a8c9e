#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// The game's log. Messages go to the console (spdlog) and to every active
/// LogCapture; texts are passed through unchanged.
class Debug {
 public:
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  /// Silences the console sink (captures still receive everything). Tools that
  /// print their own output use this to keep stdout readable. Returns whether
  /// the console was on before.
  static bool SetConsoleEnabled(bool enabled);
};

/// Silences the console sink while it lives, then restores it as it was.
/// Captures still receive everything.
class QuietConsole {
 public:
  QuietConsole() : wasEnabled_(Debug::SetConsoleEnabled(false)) {}
  ~QuietConsole() { Debug::SetConsoleEnabled(wasEnabled_); }
  QuietConsole(const QuietConsole&) = delete;
  QuietConsole& operator=(const QuietConsole&) = delete;

 private:
  bool wasEnabled_;
};

struct LogEntry {
  LogLevel level;
  std::string text;
  bool operator==(const LogEntry&) const = default;
};

/// Records every message written while it lives (tests assert exact texts).
/// Captures nest; each sees all messages written during its lifetime.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] const std::vector<LogEntry>& entries() const { return entries_; }
  [[nodiscard]] std::vector<std::string> Texts(LogLevel level) const;
  [[nodiscard]] bool Contains(std::string_view fragment) const;
  void Clear() { entries_.clear(); }

 private:
  friend class Debug;
  std::vector<LogEntry> entries_;
};

}  // namespace engine
