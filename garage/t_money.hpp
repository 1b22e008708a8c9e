#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"
#include "save/pref_keys.hpp"

namespace engine {
class AudioClip;
class AudioSource;
class Text;
}  // namespace engine

/// The garage wallet of parts and upgrades: a plain balance stored under
/// `totalMoneyKey`, loaded once when the wallet starts.
class T_Money : public engine::Component {
 public:
  /// The cheat key's bonus.
  static constexpr int kKeyBonus = 1000000;

  std::int32_t totalMoney = 0;
  /// "Coins": the key the upgrade screen checks too.
  std::string totalMoneyKey{Korvane::Utils::PrefKeys::Coins};
  /// Shows the balance (money format) after every change; may be empty.
  engine::Ref<engine::Text> totalMoneyText;
  /// Shown when the money is short.
  engine::Ref<engine::GameObject> showOfferWindow;
  engine::Ref<engine::AudioSource> audioSource;
  std::shared_ptr<engine::AudioClip> buyClip;
  std::shared_ptr<engine::AudioClip> errorClip;

  [[nodiscard]] int GetMoney() const { return totalMoney; }
  /// Both add `value` (negative pays) to the balance and store it.
  void SetMoney(int value);
  void ChangeMoney(int value);
  /// Writes the balance into `totalMoneyText`.
  void UpdateDisplay();
  /// `buyClip` for 0, `errorClip` for any other id, once, at full volume.
  void PlayAudio(int id);

  void Start() override;
  /// Key E adds kKeyBonus to the balance, stored and shown.
  void Update() override;
};
