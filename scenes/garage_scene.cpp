/*
 * Registers the garage scene and, when the engine builds it, sets up the hall, the stand, the
 * orbiting camera and the HUD from loaded data. The registered callback loads the garage data and
 * the vehicle catalogue, and calls BuildGarage only if both are there. VehicleSelect is the hub:
 * it is created before the HUD, the builders then store their panels and texts in its fields, and
 * buttons call back into it. Order matters, because some builders use what earlier ones made, such
 * as the parts panel and palette that the customise buttons open.
 */
#include "scenes/garage_scene.hpp"

#include <fmt/format.h>

#include <string>

#include "driving/camera_move.hpp"
#include "economy/ad_identifiers.hpp"
#include "economy/ads_controller.hpp"
#include "garage/t_shop.hpp"
#include "garage/upgrades.hpp"
#include "garage/vehicle_select.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "scenes/game_sounds.hpp"
#include "scenes/garage_menus.hpp"
#include "scenes/hud_builder.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/truck_templates.hpp"
#include "scenes/ui_parts.hpp"

namespace busdrive::scenes {
namespace {

using engine::Ref;
using engine::Vector2;
using engine::Vector3;

constexpr float kSunIntensity = 1.1f;
constexpr float kFieldOfView = 50.0f;
constexpr int kText = 30;
// Shared by the loading panel and the "Not Enough Coins" dialog.
constexpr int kLoadingLayerOrder = 40;
// Besides sizing the Buy, Drive and customise buttons, its x is the width of the customise strip.
constexpr Vector2 kMenuButton{300, 90};
/// The coin wallet's balance before anything is stored, as in the bus scene.
constexpr int kCoinsToStart = 500;

// The floor is 0.1 thick and centred at -0.05, which puts its top at y = 0. Walls 8 high are
// centred at 4 so that they stand on it, and they close three sides, leaving negative z open. The
// turntable takes x and z from the stand, so it follows when the data moves the stand.
void BuildHall(engine::Scene& scene, const GarageStandData& stand) {
  AddPiece(scene, "Floor", nullptr, engine::MeshKind::Box, {0.0f, -0.05f, 0.0f},
           {40.0f, 0.1f, 40.0f}, MakeMaterial("Garage Floor", {0.35f, 0.36f, 0.4f, 1.0f}),
           Solidity::Solid);
  const auto wall = MakeMaterial("Garage Wall", {0.55f, 0.6f, 0.68f, 1.0f});
  AddPiece(scene, "Back Wall", nullptr, engine::MeshKind::Box, {0.0f, 4.0f, 20.0f},
           {40.0f, 8.0f, 0.3f}, wall);
  AddPiece(scene, "Left Wall", nullptr, engine::MeshKind::Box, {-20.0f, 4.0f, 0.0f},
           {0.3f, 8.0f, 40.0f}, wall);
  AddPiece(scene, "Right Wall", nullptr, engine::MeshKind::Box, {20.0f, 4.0f, 0.0f},
           {0.3f, 8.0f, 40.0f}, wall);
  // The turntable's top is the floor the stand's truck rests on.
  AddPiece(scene, "Turntable", nullptr, engine::MeshKind::Cylinder,
           {stand.position.x, 0.0f, stand.position.z}, {11.0f, 0.02f, 11.0f},
           MakeMaterial("Turntable", {0.2f, 0.22f, 0.25f, 1.0f}));
  engine::GameObject& sun = scene.CreateGameObject("Sun");
  sun.transform().SetRotation(engine::Euler(50.0f, -30.0f, 0.0f));
  sun.AddComponent<engine::Light>(engine::LightType::Directional).SetIntensity(kSunIntensity);
}

// The returned stand object has two users: the camera orbits it here, and BuildGarage hands it to
// VehicleSelect as its `point`. Both must get the same object, or the view would turn around a
// different spot.
engine::GameObject& BuildStandAndCamera(engine::Scene& scene, const GarageSceneData& data) {
  engine::GameObject& stand = scene.CreateGameObject(kGarageStandName);
  stand.transform().SetPositionAndRotation(data.stand.position, Facing(data.stand.heading));
  engine::GameObject& eye = scene.CreateGameObject(kGarageCameraName);
  eye.SetTag(engine::Camera::kMainCameraTag);
  eye.transform().SetRotation(engine::Euler(20.0f, 0.0f, 0.0f));
  eye.AddComponent<engine::Camera>().SetFieldOfView(kFieldOfView);
  auto& orbit = eye.AddComponent<CameraMove>();
  orbit.isGarage = true;
  orbit.canDrag = true;
  orbit.target = stand;
  // The zoom limits and offsets come from the garage data, so they are tuned there. The eye gets
  // only a rotation here, no position.
  orbit.distance = data.orbitCamera.distance;
  orbit.minDistance = data.orbitCamera.minDistance;
  orbit.maxDistance = data.orbitCamera.maxDistance;
  orbit.yOffset = data.orbitCamera.yOffset;
  orbit.pinchSpeed = data.orbitCamera.pinchSpeed;
  orbit.cameraSpeed = 1;
  return stand;
}

// Gives a set of buttons one parent over the whole HUD, so their anchors refer to the HUD's edges
// and VehicleSelect needs to hold just one object for the set.
engine::RectTransform& Group(engine::Scene& scene, const char* name, engine::RectTransform& hud) {
  return Cover(scene, name, hud);
}

/// The loading panel: a bar that fills with the load and its " %" label.
void BuildLoading(engine::Scene& scene, engine::RectTransform& hud, VehicleSelect& stand) {
  engine::RectTransform& panel =
      PanelOnLayer(scene, "Loading", hud, {1000, 300}, kLoadingLayerOrder);
  Paint(panel, kPanelColor);
  Write(Box(scene, "Title", panel, {0.5f, 1.0f}, {0, -30}, {800, 70}), "Loading", 48);
  engine::RectTransform& frame = Box(scene, "Bar", panel, {0.5f, 0.5f}, {0, -20}, {800, 50});
  Paint(frame, {0.0f, 0.0f, 0.0f, 0.5f});
  engine::Image& bar = Paint(Cover(scene, "Bar Fill", frame), kButtonColor);
  // As a filled image the bar shows progress through its fill amount rather than its width, and 0
  // starts it empty, in step with the "0 %" label.
  bar.SetType(engine::Image::Type::Filled);
  bar.SetFillMethod(engine::Image::FillMethod::Horizontal);
  bar.SetFillAmount(0.0f);
  stand.Loading = panel.gameObject();
  stand.LoadingImage = bar;
  stand.LoadingText =
      Write(Box(scene, "Percent", panel, {0.5f, 0.0f}, {0, 30}, {400, 60}), "0 %", 36);
}

/// Previous and next at the screen's sides.
void BuildSelectButtons(engine::Scene& scene, engine::RectTransform& hud, VehicleSelect& stand) {
  engine::RectTransform& group = Group(scene, "Select Buttons", hud);
  // The click handlers run long after this function has returned, so they capture a Ref by value
  // and test it on each click instead of keeping the `stand` reference.
  const Ref<VehicleSelect> ref = stand;
  AddButton(scene, group, "<", {0.0f, 0.5f}, {40, 0},
            [ref] {
              if (ref) ref->PrevCar();
            },
            {140, 180});
  AddButton(scene, group, ">", {1.0f, 0.5f}, {-40, 0},
            [ref] {
              if (ref) ref->NextCar();
            },
            {140, 180});
  stand.selectButtons = group.gameObject();
}

/// Price, lock badge, buy, free unlock, the driving scene's choice and drive.
void BuildStandMenu(engine::Scene& scene, engine::RectTransform& hud, VehicleSelect& stand,
                    const GarageSceneData& data) {
  engine::RectTransform& menu = Group(scene, "Stand Menu", hud);
  const Ref<VehicleSelect> ref = stand;
  // Left empty here; the stand receives the text through vehiclePriceText.
  engine::Text& price = Write(Box(scene, "Price", menu, {0.5f, 0.0f}, {0, 40}, {360, 80}), "", 56);
  stand.vehiclePriceText = price;
  engine::RectTransform& lock = Box(scene, "Lock", menu, {0.5f, 0.0f}, {0, 130}, {260, 60});
  Paint(lock, {0.75f, 0.12f, 0.12f, 0.9f});
  Write(Cover(scene, "Lock Text", lock), "Locked", kText);
  stand.Lock = lock.gameObject();
  stand.Buy = AddButton(
                  scene, menu, "Buy", {0.5f, 0.0f}, {-340, 40},
                  [ref] {
                    if (ref) ref->BuyCar();
                  },
                  kMenuButton)
                  .gameObject();
  // The truck is earned by watching the car advert to its end.
  stand.Free = AddButton(scene, menu, "Free Unlock (advert)", {0.5f, 0.0f}, {340, 40},
                         [ref] {
                           // FreeCar runs before the advert is requested, and FreeCarOpen runs
                           // only from the reward callback. That callback can come much later, so
                           // it captures the handle again and repeats the test. Without an ads
                           // controller, the click ends after FreeCar.
                           if (!ref) return;
                           ref->FreeCar();
                           if (auto* ads = Korvane::Controllers::AdsController::Instance()) {
                             ads->ShowCarRewardedAd([ref](const engine::AdReward&) {
                               if (ref) ref->FreeCarOpen();
                             });
                           }
                         },
                         {360, 90})
                   .gameObject();
  // The driving scene: the first choice unless the player picks another.
  stand.levelName = data.drivingScenes.front().scene;
  // This label and levelName both take the first entry, so the list must hold at least one driving
  // scene before this runs. They must also name the same choice, or the text would announce one
  // scene while Drive used another.
  engine::Text& chosen =
      Write(Box(scene, "Driving Scene", menu, {1.0f, 0.0f}, {-40, 260}, {560, 60}), "", kText);
  chosen.SetText("Drive to: " + data.drivingScenes.front().label);
  const Ref<engine::Text> chosenRef = chosen;
  // Buttons are placed from the right edge leftwards, so the list is walked backwards to make it
  // read left to right in data order. With three choices the last sits at -40, the second at -330
  // and the first at -620; the step of 290 is the 270 width plus a gap of 20.
  float x = -40.0f;
  for (auto choice = data.drivingScenes.rbegin(); choice != data.drivingScenes.rend(); ++choice) {
    // Copied for the click handler, since the loaded data is a local of the registered callback
    // and is gone once the scene is built.
    const DrivingSceneChoice picked = *choice;
    AddButton(scene, menu, picked.label, {1.0f, 0.0f}, {x, 160},
              [ref, chosenRef, picked] {
                if (!ref) return;
                // The choice is stored even if the label no longer exists; the text only mirrors
                // it.
                ref->levelName = picked.scene;
                if (chosenRef) chosenRef->SetText("Drive to: " + picked.label);
              },
              {270, 80});
    x -= 290.0f;
  }
  AddButton(
      scene, menu, "Drive", {1.0f, 0.0f}, {-40, 40},
      [ref] {
        if (ref) ref->SelectCar();
      },
      kMenuButton);
  // BuildGarage later passes this same object to the upgrade system, so this function has to run
  // before that.
  stand.mainMenu = menu.gameObject();
}

/// The customise strip of an owned truck: parts, paint and upgrades.
void BuildCustomizeMenu(engine::Scene& scene, engine::RectTransform& hud, VehicleSelect& stand,
                        engine::RectTransform& parts, engine::RectTransform& palette,
                        UpgradeSystem& upgrades) {
  // The height of 330 holds three rows of 110: a 90 high button and a gap of 20. The buttons below
  // sit at 0, -110 and -220, so a fourth one needs a taller strip.
  engine::RectTransform& strip =
      Box(scene, "Customize Menu", hud, {1.0f, 1.0f}, {-40, -40}, {kMenuButton.x, 3 * 110.0f});
  const Ref<VehicleSelect> ref = stand;
  const Ref<engine::GameObject> partsPanel = parts.gameObject();
  const Ref<engine::GameObject> palettePanel = palette.gameObject();
  const Ref<UpgradeSystem> upgrade = upgrades;
  AddButton(
      scene, strip, "Parts", {0.5f, 1.0f}, {0, 0},
      [ref, partsPanel] {
        // Ownership is tested at the click, not at build time, because the player can change or
        // buy trucks in between. The stand switches its menus first, and then the panel is shown.
        if (!ref || !VehicleSelect::Owned(ref->ID)) return;
        ref->OpenCustomizeMenu();
        if (partsPanel) partsPanel->SetActive(true);
      },
      kMenuButton);
  AddButton(
      scene, strip, "Paint", {0.5f, 1.0f}, {0, -110},
      [upgrade, palettePanel] {
        // The toggle takes the panel by reference, so both handles are tested before the palette
        // is dereferenced.
        if (upgrade && palettePanel) upgrade->ToggleUpgradeMenu(*palettePanel);
      },
      kMenuButton);
  AddButton(
      scene, strip, "Upgrades", {0.5f, 1.0f}, {0, -220},
      [upgrade] {
        if (upgrade) upgrade->OpenUpgrade();
      },
      kMenuButton);
  stand.customizeMenu = strip.gameObject();
}

void BuildKeysLine(engine::Scene& scene, engine::RectTransform& hud) {
  // The bonus comes from the wallet's own constant, so the hint follows if that amount changes.
  Write(Box(scene, "Keys", hud, {0.5f, 1.0f}, {0, -30}, {900, 40}),
        fmt::format("Drag to turn the view   E: +{} garage money", T_Money::kKeyBonus), 30);
}

/// The app's rewarded adverts, when no scene before made them (the first controller wins).
void BuildAdverts(engine::Scene& scene) {
  namespace Ids = Korvane::Controllers::AdIdentifiers;
  auto& ads =
      scene.CreateGameObject("Ads Controller").AddComponent<Korvane::Controllers::AdsController>();
  ads.appId = Ids::kAppId;
  ads.bannerAdUnitId = Ids::kTopBannerAdUnitId;
  ads.interstitialAdUnitId = Ids::kInterstitialAdUnitId;
  ads.rewardedAdUnitId = Ids::kRewardedAdUnitId;
}

void BuildGarage(engine::Scene& scene, const GarageData& data, const VehicleCatalogue& vehicles) {
  scene.engine().System<engine::UIEventSystem>();
  BuildAdverts(scene);
  // The stand is later given trucks by template name only, so the templates behind those names are
  // registered first.
  RegisterTruckTemplates(scene.engine(), vehicles);
  BuildHall(scene, data.garage.stand);
  engine::GameObject& point = BuildStandAndCamera(scene, data.garage);

  // The stand starts first: when the garage comes before the menu, its
  // first-run defaults are stored before the wallets read their balances.
  auto& stand = scene.CreateGameObject("Vehicle Select").AddComponent<VehicleSelect>();
  // All the panels below are parented to this one canvas.
  engine::RectTransform& hud = BuildHudCanvas(scene);
  T_Money& wallet = BuildGarageWallets(scene, hud, kCoinsToStart);
  BuildKeysLine(scene, hud);
  stand.point = point;
  stand.tMoney = wallet;
  stand.startingScore = data.garage.startingScore;
  // Both lists are filled in the same pass so that one index means one truck: the second catalogue
  // entry supplies vehicles[1] and Values[1]. Adding to just one of them would pair trucks with
  // the wrong prices.
  for (const VehicleData& vehicle : vehicles.vehicles) {
    stand.vehicles.push_back(vehicle.truck.templateName);
    stand.Values.push_back(vehicle.price);
  }
  BuildSelectButtons(scene, hud, stand);
  BuildStandMenu(scene, hud, stand, data.garage);
  // This dialog is what the stand's `Shop` field holds. The window for buying parts is a separate
  // T_Shop, built further down.
  engine::RectTransform& notEnough =
      DialogOnLayer(scene, "Not Enough Coins", hud, {900, 320}, kLoadingLayerOrder);
  Write(Box(scene, "Message", notEnough, {0.5f, 1.0f}, {0, -40}, {820, 140}),
        "Not enough coins for this truck. Finish bus levels to earn more.", kText);
  // The handler keeps a handle to the dialog's object, not the local reference, and tests it
  // before hiding the dialog.
  const Ref<engine::GameObject> notEnoughObject = notEnough.gameObject();
  AddButton(scene, notEnough, "Close", {0.5f, 0.0f}, {0, 60}, [notEnoughObject] {
    if (notEnoughObject) notEnoughObject->SetActive(false);
  });
  stand.Shop = notEnough.gameObject();

  // The order follows the parameters: the parts panel needs the shop, and the customise menu needs
  // the parts panel, the palette and the upgrade system.
  T_Shop& shop = BuildPurchaseWindow(scene, hud, wallet, data.parts);
  engine::RectTransform& parts = BuildPartsPanel(scene, hud, shop, data.parts, stand);
  engine::RectTransform& palette = BuildPalette(scene, hud, data, vehicles);
  UpgradeSystem& upgrades = BuildUpgradeMenu(scene, hud, wallet, data.upgrades);
  // BuildStandMenu has already set mainMenu by now; before that call there would be no menu to
  // hand over.
  upgrades.controlls = stand.mainMenu;
  BuildCustomizeMenu(scene, hud, stand, parts, palette, upgrades);
  BuildLoading(scene, hud, stand);
  BuildInterfaceSounds(scene);
}

}  // namespace

// The source is moved into the callback, which the engine keeps after this function returns.
// Loading happens inside the callback, so each build of the scene asks the source for its data
// again.
void RegisterGarageScene(engine::Engine& engine, GarageSceneSource source) {
  engine.RegisterScene(kGarageSceneName, [source = std::move(source)](engine::Scene& scene) {
    const GarageLoad garage = source.garage();
    const VehicleCatalogueLoad vehicles = source.vehicles();
    // Both loads are done before this test, so one run logs the faults of both. With 2 in the
    // garage data and 1 in the catalogue, three errors are logged, then a summary with "3 faults";
    // a single one gives "1 fault".
    if (!garage.data || !vehicles.data) {
      std::size_t faults = 0;
      for (const auto* errors : {&garage.errors, &vehicles.errors}) {
        for (const std::string& error : *errors) engine::Debug::LogError(error);
        faults += errors->size();
      }
      engine::Debug::LogError(fmt::format("{} was not built: its data has {} fault{}",
                                          kGarageSceneName, faults, faults == 1 ? "" : "s"));
      // Leaves the scene without any of the objects BuildGarage would add, rather than half built.
      // Past this point both data pointers can be dereferenced.
      return;
    }
    BuildGarage(scene, *garage.data, *vehicles.data);
  });
}

}  // namespace busdrive::scenes
