/*
 * Drives the profile form, with the preference store as its only lasting state. On start, a
 * coroutine reads the store, goes on to the garage if the form is already marked done, fills the
 * fields and puts up the avatar. A chosen avatar is stored at once, while name, age and truck are
 * written only by a successful submit. Submitting and loading a level both set the done mark that
 * the next start reads.
 */
#include "ui/profile_form.hpp"

#include <fmt/format.h>

#include <charconv>

#include "platform/app/application.hpp"
#include "platform/app/file_request.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/texture2d.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/sprite.hpp"
#include "save/pref_keys.hpp"
#include "ui/picture_folder.hpp"

namespace Korvane::UI {
namespace {

namespace Keys = Korvane::Utils::PrefKeys;

// Value under the StartMenu key that means sent or skipped; the start routine compares with it, so
// stored profiles depend on it.
constexpr int kDone = 3;
constexpr float kPixelsPerUnit = 100.0f;

// A string_view does not convert to std::string implicitly, hence the explicit copy.
std::string Key(std::string_view key) { return std::string(key); }

/// The whole text as a decimal integer, or nothing.
std::optional<int> WholeNumber(const std::string& text) {
  // from_chars skips no spaces and takes no plus sign, so "12" gives 12, while "", " 12", "+12"
  // and "12a" give nothing, as does a number too large for int.
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

std::shared_ptr<engine::Sprite> WholePicture(std::shared_ptr<engine::Texture2D> texture) {
  if (!texture) return nullptr;
  // The size is read before the texture is moved away below. A 512 by 256 texture gives a sprite
  // of 5.12 by 2.56 units.
  const engine::Rect whole{0.0f, 0.0f, static_cast<float>(texture->width()),
                           static_cast<float>(texture->height())};
  return engine::Sprite::Create(std::move(texture), whole, engine::Vector2{0.0f}, kPixelsPerUnit);
}

void SetTrue(engine::GameObject* target) {
  if (target) target->SetActive(true);
}
void SetFalse(engine::GameObject* target) {
  if (target) target->SetActive(false);
}
void ToggleObject(engine::GameObject* target) {
  if (target) target->SetActive(!target->activeSelf());
}

void Submit::Start() { StartCoroutine(StartCR()); }

engine::Routine Submit::StartCR() {
  // The load runs in the background, so the routine still goes on to fill the form after this
  // call.
  if (engine::PlayerPrefs::GetInt(Key(Keys::StartMenu)) == kDone) {
    LoadLevel(garageSceneName);
  } else {
    SetFalse(skipButton.get());
  }
  if (nameInput) nameInput->SetText(engine::PlayerPrefs::GetString(Key(Keys::PlayerName), ""));
  if (ageInput)
    ageInput->SetText(std::to_string(engine::PlayerPrefs::GetInt(Key(Keys::PlayerAge))));
  if (truckInput) truckInput->SetValue(engine::PlayerPrefs::GetInt(Key(Keys::PlayerTruck)));

  const int avatarId = engine::PlayerPrefs::GetInt(Key(Keys::AvatarID));
  if (avatarId == 0) {
    const std::filesystem::path folder =
        avatarPath.empty() ? PictureFolder::Default("avatar") : std::filesystem::path(avatarPath);
    PictureFolder::Ensure(folder);
    // Tries the files in listing order, one request at a time, and stops at the first that
    // decodes. With a text file listed before a picture, the text file is passed over and the
    // picture goes to every avatar image that is set. If none decodes, the images stay as they
    // are.
    for (const std::string& file : PictureFolder::Listing(folder)) {
      auto request = PictureFolder::Request(file);
      co_await engine::WaitFor(request);
      auto picture = WholePicture(PictureFolder::Decode(*request));
      if (!picture) continue;  // not a picture: the next one
      for (const auto& image : avatarImage) {
        if (image) image->SetSprite(picture);
      }
      break;
    }
  } else {
    // A built-in avatar goes to the main image only, unlike the player's own picture above.
    ShowAvatar(0, avatarId);
  }
  co_await engine::WaitForEndOfFrame();
}

void Submit::ShowAvatar(std::size_t image, int index) {
  if (image >= avatarImage.size() || !avatarImage[image]) return;
  // Must come before the cast below, where -1 would turn into a huge index. With 4 avatars, 0 to 3
  // pass.
  if (index < 0 || index >= static_cast<int>(avatars.size())) {
    engine::Debug::LogWarning(
        fmt::format("Avatar {} is not among the {} built-in avatars", index, avatars.size()));
    return;
  }
  avatarImage[image]->SetSprite(avatars[static_cast<std::size_t>(index)]);
}

void Submit::SelectAvatar(int index) {
  engine::PlayerPrefs::SetInt(Key(Keys::AvatarID), index);
  ShowAvatar(0, index);
}

void Submit::SubmitPlayer() {
  // A missing input counts as empty text, so a form without a name or age field is refused.
  const std::string name = nameInput ? nameInput->text() : std::string();
  const std::string ageText = ageInput ? ageInput->text() : std::string();
  const std::optional<int> age = WholeNumber(ageText);
  if (name.empty() || !age || *age == 0) {
    if (statusTXT) {
      statusTXT->gameObject().SetActive(true);
      statusTXT->SetText("Please fill informations or skip");
    }
    return;
  }
  engine::PlayerPrefs::SetString(Key(Keys::PlayerName), name);
  engine::PlayerPrefs::SetInt(Key(Keys::PlayerAge), *age);
  engine::PlayerPrefs::SetInt(Key(Keys::PlayerTruck), truckInput ? truckInput->value() : 0);
  engine::PlayerPrefs::SetInt(Key(Keys::StartMenu), kDone);
  LoadLevel(garageSceneName);
}

// Also marks the form done by itself, so it can be called without a submit and still skip the form
// next time.
void Submit::LoadLevel(const std::string& name) {
  engine::PlayerPrefs::SetInt(Key(Keys::StartMenu), kDone);
  SetTrue(Loading.get());
  engine::SceneManager::LoadSceneAsync(name);
}

void Submit::Exit() { engine::Application::Quit(); }

void Submit::OpenURL(const std::string& val) { engine::Application::OpenURL(val); }

}  // namespace Korvane::UI
