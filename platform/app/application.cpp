/*
 * Checks links and package identifiers before accepting them, and passes the host's pause and quit
 * notices on to the engine. Refused input is logged and leaves the stored value as it was.
 * Quitting takes two steps: Quit raises an event, and the saving happens once the host answers
 * with NotifyQuit.
 */
#include "platform/app/application.hpp"

#include <fmt/format.h>
#include <algorithm>
#include <cctype>

#include "platform/core/debug_log.hpp"
#include "platform/prefs/preference_store.hpp"

namespace engine {
namespace {

constexpr std::string_view kAcceptedSchemes[] = {"http://", "https://"};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           // The casts matter because tolower is undefined for negative char values other than
           // EOF.
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

/// Why the link is refused, or empty when it is fine.
std::string_view UrlProblem(std::string_view url) {
  if (url.empty()) return "the address is empty";
  if (url.size() > ApplicationState::kMaxUrlLength) return "the address is too long";
  const bool printable = std::all_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass, so an address holding raw UTF-8 is accepted.
    return byte > 0x20 && byte != 0x7f;
  });
  if (!printable) return "the address holds spaces or control characters";
  for (std::string_view scheme : kAcceptedSchemes) {
    if (StartsWithNoCase(url, scheme)) {
      return url.size() > scheme.size() ? "" : "the address names no place";
    }
  }
  return "only http and https links are opened";
}

/// The link as it may appear in the log: control characters become '?'.
std::string Printable(std::string_view url) {
  // Cuts the text to 200 bytes so that an overlong link cannot fill the log.
  std::string shown(url.substr(0, 200));
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) c = '?';
  }
  return shown;
}

bool ValidIdentifier(std::string_view identifier) {
  int names = 0;
  std::size_t start = 0;
  // The "<=" gives a trailing dot one more round: for "com." start becomes 4, the size, and the
  // empty name found there is refused. Without the dot, start ends one past the size and the loop
  // stops.
  while (start <= identifier.size()) {
    std::size_t end = identifier.find('.', start);
    if (end == std::string_view::npos) end = identifier.size();
    const std::string_view name = identifier.substr(start, end - start);
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name.front()))) return false;
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
    if (!plain) return false;
    ++names;
    start = end + 1;
  }
  return names >= 2;
}

}  // namespace

ApplicationState::ApplicationState() : engine_(Engine::Current()), dataPath_(DefaultSaveFolder()) {}

void ApplicationState::Quit() {
  if (quitRequested_) return;
  // Set before the event, so a handler that calls Quit again returns at once.
  quitRequested_ = true;
  quitRequested.Invoke();
}

bool ApplicationState::OpenURL(std::string_view url) {
  if (std::string_view problem = UrlProblem(url); !problem.empty()) {
    Debug::LogWarning(
        fmt::format("Application.OpenURL refused \"{}\": {}", Printable(url), problem));
    return false;
  }
  // Recorded before the event, so handlers already find the link in lastOpenedURL.
  lastUrl_ = std::string(url);
  Debug::Log(fmt::format("Application.OpenURL: {}", url));
  urlOpened.Invoke(*lastUrl_);
  return true;
}

bool ApplicationState::SetIdentifier(std::string identifier) {
  if (!ValidIdentifier(identifier)) {
    Debug::LogError(
        fmt::format("Application: \"{}\" is not a package identifier (like com.example.game)",
                    Printable(identifier)));
    return false;
  }
  identifier_ = std::move(identifier);
  return true;
}

void ApplicationState::NotifyPause(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  engine_.SendApplicationPause(paused);
  // Saving comes after the components are told, so preferences they set in response are included.
  if (paused) PlayerPrefs::Save();
}

void ApplicationState::NotifyQuit() {
  if (quitSent_) return;
  quitSent_ = true;
  engine_.SendApplicationQuit();
  PlayerPrefs::Save();
}

}  // namespace engine
