#pragma once

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/newest_instance.hpp"

namespace engine {
class Text;
}

namespace Korvane::Controllers {

/// The coin wallet of a scene: the balance in memory (the balance of record
/// while the scene runs), shown in `coinsText` and mirrored into the
/// enciphered stored balance after each change. The newest wallet wins.
///
/// Callers that change the balance themselves follow the same three steps as
/// GiveCoins: SetCoins, PlayerPrefsUtil::SetCoins, SetCoinsText.
class CoinController : public engine::Component, public engine::NewestInstance<CoinController> {
 public:
  /// The balance when the store holds none yet (not stored until the first change).
  int coinsToStart = 500;
  /// Where the balance is shown; may be empty.
  engine::Ref<engine::Text> coinsText;

  /// The balance in memory; may go below 0 (the stored copy never does).
  [[nodiscard]] int Coins() const { return coins_; }
  /// Changes memory only: neither stores nor redraws.
  void SetCoins(int coins) { coins_ = coins; }

  /// Adds `amount` (negative to spend), stores the balance and redraws it.
  void GiveCoins(int amount);
  /// The coin advert's reward: 300 coins, stored and redrawn.
  void altinekle();
  /// Writes `value` into `coinsText` in the money format ("1,000 $").
  void SetCoinsText(int value);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  int coins_ = 0;
};

}  // namespace Korvane::Controllers
