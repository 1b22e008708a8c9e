#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Korvane::UI {

/// The service panel of a drive: the tank level and repair state of the
/// player vehicle, the coin balance, the two prices, and for each service a
/// paid button (coins) and a free one (the scene offers it against a
/// rewarded advert), plus the way to the garage.
///
/// Every enable recomputes buttons, gauges and texts from the vehicle and
/// the wallet. A service done disables both its buttons until the panel is
/// enabled again. A paid service is charged only while the balance exceeds
/// its price, and after a charge the other paid button follows the new
/// balance, so a purchase never overdraws the wallet.
class BuyGasUI : public engine::Component {
 public:
  /// Prices in coins.
  int damageCoins = 50;
  int fuelCoins = 50;
  /// The scene GoToGarage loads.
  std::string garageScene = "Garage";

  engine::Ref<engine::Text> coinsText;
  engine::Ref<engine::Text> damageCoinsText;
  engine::Ref<engine::Text> fuelCoinsText;
  /// Fill 1 when repaired, 0.5 when not; fuel fill is tank level / capacity.
  engine::Ref<engine::Image> damageFillImage;
  engine::Ref<engine::Image> fuelFillImage;
  engine::Ref<engine::Button> damageButton;
  engine::Ref<engine::Button> fuelButton;
  engine::Ref<engine::Button> freeDamageButton;
  engine::Ref<engine::Button> freeFuelButton;

  /// Refreshes the buttons (paid ones by affordability, free ones on), the
  /// gauges and the texts.
  void Check();
  /// The balance in the coin format, the prices as "{0} $".
  void SetTexts();
  /// Paid repair and refuel: charge the price, then do the service.
  void FullDamage();
  void FullFuel();
  /// The free services.
  void ArabaTamirEt();
  void BenziniDoldur();
  /// Store that a free repair or refuel was claimed.
  void FreeDamage();
  void FreeFuel();
  void GoToGarage();

  void OnEnable() override;
  void Start() override;

 private:
  void Repair();
  void Refuel();
  /// Takes `price` from the wallet when the balance exceeds it; false otherwise.
  bool Charge(int price);
  void RefreshPaidButtons();

  // Services done since the panel was last enabled.
  bool repairDone_ = false;
  bool refuelDone_ = false;
};

}  // namespace Korvane::UI
