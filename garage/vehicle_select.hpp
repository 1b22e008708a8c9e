#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

class T_Money;

/// The garage's display stand: browses the trucks one at a time, shows each
/// one's price and lock state, buys a truck with coins of the coin wallet or
/// unlocks it for free, opens the customise menus for an owned truck, and
/// drives the selected truck, loading `levelName` with a progress bar.
///
/// Ownership and selection live in the store ("Truck" + index = 3 owned,
/// "TruckID" the selected truck); the displayed index and the trucks made on
/// the stand start fresh with every garage scene.
class VehicleSelect : public engine::Component {
 public:
  /// Vehicle templates by truck index (the catalogue's order).
  std::vector<std::string> vehicles;
  /// The stand: position and rotation of the shown truck.
  engine::Ref<engine::GameObject> point;
  /// Prices by truck index.
  std::vector<std::int32_t> Values;
  engine::Ref<engine::GameObject> Lock;
  /// Shown when the coins are not enough.
  engine::Ref<engine::GameObject> Shop;
  engine::Ref<engine::GameObject> Buy;
  engine::Ref<engine::GameObject> Free;
  /// The truck on display.
  std::int32_t ID = 0;
  engine::Ref<engine::Text> vehiclePriceText;
  engine::Ref<engine::GameObject> Loading;
  /// Filled 0..1 with the load's progress.
  engine::Ref<engine::Image> LoadingImage;
  engine::Ref<engine::Text> LoadingText;
  engine::Ref<engine::GameObject> mainMenu;
  engine::Ref<engine::GameObject> customizeMenu;
  engine::Ref<engine::GameObject> selectButtons;
  /// The driving scene to load.
  std::string levelName{"Day_Scene"};
  engine::Ref<T_Money> tMoney;
  /// Trucks made on the stand by index; kept for the rest of the scene.
  std::map<int, engine::Ref<engine::GameObject>> vehiclesDict;
  /// "Coins" of the first-run defaults when the garage is the first to write them.
  std::int32_t startingScore = 0;

  void NextCar();
  void PrevCar();
  /// An owned truck only: stores it under "TruckID" and loads `levelName`.
  void SelectCar();
  void BuyCar();
  /// Stores "freecar" = 1.
  void FreeCar();
  /// Unlocks the truck on display without coins.
  void FreeCarOpen();
  void OpenCustomizeMenu();
  /// An owned truck only: deactivates `object`.
  void GoToCustomize(engine::GameObject& object);
  engine::Routine LoadLevelAsyncScene();

  /// Whether truck `index` is owned ("Truck" + index holds 3).
  [[nodiscard]] static bool Owned(int index);
  /// The truck object on the stand now; null before start.
  [[nodiscard]] engine::GameObject* Displayed() const;
  /// The driving scene's load once SelectCar started it; null before.
  [[nodiscard]] const std::shared_ptr<engine::AsyncOperation>& loading() const { return loading_; }

  void Start() override;

 private:
  void Browse(int step, bool freeWhenOwned);
  void Show(int index);
  /// The lock badge, buy button, free control (unchanged when empty) and customise menu.
  void ApplyRow(bool lock, bool buy, std::optional<bool> free, bool customize);
  void ShowPrice();

  std::shared_ptr<engine::AsyncOperation> loading_;
};
