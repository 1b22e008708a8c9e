#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

class T_Money;
class VehicleController2017;

/// The upgrade screen of the truck under "TruckID": engine, top speed and
/// brakes, each raised level by level up to `maxUpgradeLevel`, paid from the
/// garage wallet. A purchase needs a balance above the price (an equal
/// balance is refused).
class UpgradeSystem : public engine::Component {
 public:
  /// The price label from this level on.
  static constexpr int kCompletedLevel = 10;

  std::int32_t tEngine = 0;
  std::int32_t tSpeed = 0;
  std::int32_t tBrake = 0;
  std::int32_t maxUpgradeLevel = 10;
  engine::Ref<engine::Text> EngineTXT;
  engine::Ref<engine::Text> SpeedTXT;
  engine::Ref<engine::Text> BrakeTXT;
  /// Prices by current level.
  std::vector<std::int32_t> enginePrice;
  std::vector<std::int32_t> speedPrice;
  std::vector<std::int32_t> brakePrice;
  engine::Ref<engine::Text> enginePriceText;
  engine::Ref<engine::Text> speedPriceText;
  engine::Ref<engine::Text> brakePriceText;
  engine::Ref<engine::AudioSource> boxSound;
  /// Shown when the money is short.
  engine::Ref<engine::GameObject> Shop;
  engine::Ref<T_Money> tMoney;
  engine::Ref<engine::GameObject> upgradeMenu;
  engine::Ref<engine::GameObject> controlls;

  /// Reads the three levels of the truck and writes the labels.
  void LoadUpgrade();
  void EngineUpgrade();
  void SpeedUpgrade();
  void BrakeUpgrade();
  /// Flips `object` when the truck under "TruckID" is owned.
  void ToggleUpgradeMenu(engine::GameObject& object);
  /// Flips the upgrade menu and the controls when the truck on display is owned.
  void OpenUpgrade();

  /// "Completed" from level 10 on (or where no price is listed), else the price and " $".
  [[nodiscard]] static std::string PriceLabel(int level, const std::vector<std::int32_t>& prices);

  void Start() override;

 private:
  /// One kind's purchase: its level field, key word, prices and labels.
  void Upgrade(std::int32_t& level, std::string_view word, const std::vector<std::int32_t>& prices,
               const engine::Ref<engine::Text>& levelText,
               const engine::Ref<engine::Text>& priceText);
  void ShowLevel(int level, const engine::Ref<engine::Text>& levelText) const;
};

/// Applies the stored upgrade levels of the truck under "TruckID" to the
/// truck controller of its own object when it starts, outside the garage
/// and the menu; a level beyond a list takes its last entry (with a warning).
class UpgradeLoader : public engine::Component {
 public:
  /// Values by upgrade level, 0 to the screen's maxUpgradeLevel.
  std::vector<float> enginePower;
  std::vector<float> maxSpeed;
  std::vector<float> brakeUpgrade;
  engine::Ref<VehicleController2017> truck;

  void Start() override;
};
