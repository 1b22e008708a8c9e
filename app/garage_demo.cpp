/*
 * Plays a scripted trip through the menu, the garage and two driving scenes without a window,
 * pressing buttons by name as a player would. PlayGarageDemo checks the options, loads the garage
 * and catalogue data, locks the save folder and runs one GarageRun inside a HeadlessSession, then
 * prints which saved entries changed. GarageRun is a chain of steps that give false on failure, so
 * a later step can count on what the earlier ones left: the garage pointers from Stand, the bought
 * truck, the filled wallets. Game time moves only while a step runs the session.
 */
#include "app/garage_demo.hpp"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "app/autopilot.hpp"
#include "app/demo_support.hpp"
#include "app/exit_codes.hpp"
#include "app/headless_session.hpp"
#include "app/timeline.hpp"
#include "driving/vehicle_controller_2017.hpp"
#include "economy/coin_controller.hpp"
#include "game/game_controller.hpp"
#include "garage/paint.hpp"
#include "garage/part_holders.hpp"
#include "garage/t_money.hpp"
#include "garage/upgrades.hpp"
#include "garage/vehicle_select.hpp"
#include "platform/app/temporary_folder.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/random.hpp"
#include "platform/prefs/save_folder_lock.hpp"
#include "platform/render/material.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/selectable.hpp"
#include "save/pref_keys.hpp"
#include "scenes/day_scene.hpp"
#include "scenes/day_scene_loader.hpp"
#include "scenes/drift_scene.hpp"
#include "scenes/garage_loader.hpp"
#include "scenes/garage_scene.hpp"
#include "scenes/giris_scene.hpp"
#include "scenes/vehicle_catalogue.hpp"

namespace busdrive {
namespace {

namespace Keys = Korvane::Utils::PrefKeys;
using Korvane::Controllers::CoinController;
using scenes::GarageData;

/// The truck the demo buys and the part of each kind it fits.
constexpr int kTruck = 1;
// Both the index into a kind's items and prices and the number in the button's name: the horn is
// chosen with "Horn 1 Button" and costs prices[1].
constexpr int kItem = 1;
// Index into the palette and the number in the button's name, "Colour 5 Button", so the palette
// needs at least six colours.
constexpr int kPaint = 5;
/// Frames a scene load may take.
constexpr float kLoadSeconds = 2.0f;
/// The truck yard settles its truck (and reloads once on a first entry) in this time.
constexpr float kYardSeconds = 0.5f;

/// What a player's tap on the active button named `name` does; false when there is none.
bool Press(engine::Engine& engine, const std::string& name) {
  for (engine::Button* button : engine.FindObjectsOfType<engine::Button>()) {
    // The search goes on past a namesake that can't be pressed, so a disabled button doesn't hide
    // a usable one of the same name.
    if (button->gameObject().name() == name && button->IsInteractable()) {
      button->OnPointerClick(engine::PointerEventData{});
      return true;
    }
  }
  return false;
}

std::string Colour(const engine::Color& color) {
  return fmt::format("({:.2f}, {:.2f}, {:.2f})", color.r, color.g, color.b);
}

/// The names of the items a holder shows, or "none".
template <class Holder>
std::string Fitted(const scenes::PartKindData& kind) {
  // Looked up anew on each call, because the holder belongs to whichever scene is loaded at the
  // time.
  const Holder* holder = engine::FindObjectOfType<Holder>();
  if (!holder) return "no holder";
  std::string names;
  for (const int item : holder->ShownItems()) {
    if (!names.empty()) names += ", ";
    // The cast turns a negative item into a huge index, so it fails the range test just like one
    // past the end and is printed as a bare number. With four items, 1 gives its name and "(1)",
    // while 7 gives "7".
    names += static_cast<std::size_t>(item) < kind.items.size()
                 ? fmt::format("{} ({})", kind.items[static_cast<std::size_t>(item)].name, item)
                 : std::to_string(item);
  }
  return names.empty() ? "none" : names;
}

// One line for the parts and paint found in the current scene. The garage, the bus scene and the
// truck yard print it in the same form, so the lines can be compared to see what carried over.
std::string Looks(const GarageData& data) {
  const ColorLoader* paint = engine::FindObjectOfType<ColorLoader>();
  return fmt::format("exhaust {}; guard {}; horn {}; roof {}; rings {}; paint {}",
                     Fitted<T_Exhaust>(data.parts.exhaust), Fitted<T_Guard>(data.parts.guard),
                     Fitted<T_Horn>(data.parts.horn), Fitted<T_Roof>(data.parts.roof),
                     Fitted<T_Rings>(data.parts.ring),
                     paint && paint->mat ? Colour(paint->mat->color()) : std::string("none"));
}

/// One run of the demo in its session; what went wrong is told on `out`.
class GarageRun {
 public:
  GarageRun(HeadlessSession& session, Timeline& timeline, const GarageData& data,
            const scenes::VehicleCatalogue& catalogue, std::ostream& out)
      : session_(session), timeline_(timeline), data_(data), catalogue_(catalogue), out_(out) {}

  // The chain stops at the first step that fails, and its order matters: the truck is bought
  // before it is fitted, and Drive leaves the garage, so the garage steps must come before it. The
  // truck yard is visited only when level 1 was finished.
  bool Run() {
    return Menu() && BuyTruck() && FitParts() && Paint() && Upgrade() && Drive() && PlayLevel() &&
           TruckYard();
  }

 private:
  engine::Engine& engine() { return session_.engine(); }
  void Note(const std::string& text) {
    timeline_.Poll();
    timeline_.Note(text);
  }
  // Gives false every time, so a step can tell the fault and stop in one return statement.
  bool Fail(const std::string& text) {
    timeline_.Poll();
    out_ << "garage demo: " << text << '\n';
    return false;
  }
  bool Tap(const std::string& name) {
    if (Press(engine(), name)) return true;
    return Fail(fmt::format("no button \"{}\" to press", name));
  }
  // The condition is never met, so the whole time is played: 0.5 s makes 25 frames of 0.02 s. The
  // result is always true.
  bool Frames(float seconds) {
    session_.RunUntil([] { return false; }, seconds);
    timeline_.Poll();
    return true;
  }
  bool UntilScene(const std::string& scene) {
    // kLoadSeconds allows 100 frames; the wait ends early once the scene is the active one.
    if (!session_.RunUntil([&] { return engine().activeScene().name() == scene; }, kLoadSeconds)) {
      return Fail(fmt::format("\"{}\" did not load", scene));
    }
    // One more frame lets the new scene run before the next step looks for its objects.
    session_.RunUntil([] { return false; }, HeadlessSession::kFrameSeconds);
    timeline_.Poll();
    return true;
  }
  static int Stored(std::string_view key) { return engine::PlayerPrefs::GetInt(std::string(key)); }

  bool Menu() {
    // Read before the scene is loaded, since the menu writes this key itself; afterwards a first
    // run could no longer be told from a used save.
    const bool fresh = !engine::PlayerPrefs::HasKey(std::string(Keys::FirstRun2));
    engine().LoadScene(scenes::kGirisSceneName);
    Frames(HeadlessSession::kFrameSeconds);
    Note(fmt::format("main menu \"{}\": {}", scenes::kGirisSceneName,
                     fresh && Stored(Keys::FirstRun2) == 3
                         ? fmt::format("first-run defaults written (\"Coins\" = {}, truck 0 "
                                       "owned, part 0 of every kind owned on trucks 0 to 9)",
                                       Stored(Keys::Coins))
                         : std::string("the save has its first-run defaults already")));
    Note("pressing Play");
    return Tap(scenes::kMenuPlayButton) && UntilScene(scenes::kGarageSceneName) && Stand();
  }

  // Finds the garage objects and checks the coin controller. BuyTruck and FitParts use them
  // without testing again, so this must succeed first.
  bool Stand() {
    stand_ = engine().FindObjectOfType<VehicleSelect>();
    wallet_ = engine().FindObjectOfType<T_Money>();
    if (!stand_ || !wallet_ || !CoinController::Instance()) {
      return Fail("the garage has no stand or wallets");
    }
    Note(
        fmt::format("garage: the stand shows truck {} \"{}\" ({}), price {}; coins {} (trucks), "
                    "garage money {} (parts and upgrades)",
                    stand_->ID, catalogue_.vehicles[0].name,
                    VehicleSelect::Owned(stand_->ID) ? "owned" : "locked",
                    stand_->vehiclePriceText->text(), CoinsText(), MoneyText()));
    return true;
  }
  std::string CoinsText() const {
    const CoinController* coins = CoinController::Instance();
    return coins && coins->coinsText ? coins->coinsText->text() : "?";
  }
  std::string MoneyText() const {
    return wallet_ && wallet_->totalMoneyText ? wallet_->totalMoneyText->text() : "?";
  }

  bool BuyTruck() {
    if (!Tap("> Button")) return false;
    const int price = stand_->Values[static_cast<std::size_t>(kTruck)];
    Note(fmt::format(
        "next: truck {} \"{}\", {}, price {}", stand_->ID, catalogue_.vehicles[kTruck].name,
        stand_->Lock->activeSelf() ? "locked" : "owned", stand_->vehiclePriceText->text()));
    CoinController& coins = *CoinController::Instance();
    // Only the shortfall is given: at a price of 500 with 120 coins in the wallet, 380 are added;
    // with 500 or more, nothing is.
    if (coins.Coins() < price) {
      const int needed = price - coins.Coins();
      coins.GiveCoins(needed);
      Note(fmt::format("the coin wallet is given {} coins (GiveCoins): {}", needed, CoinsText()));
    }
    if (!Tap("Buy Button")) return false;
    // A press that went through doesn't prove a purchase, so ownership is asked for separately.
    if (!VehicleSelect::Owned(kTruck)) return Fail("buying truck 1 failed");
    Note(fmt::format("bought truck {} for {} coins: coins {}; the customise menu is open to it",
                     kTruck, price, CoinsText()));
    return true;
  }

  /// Money the parts and the first upgrade levels need, with the upgrades' margin.
  int GarageCosts() const {
    // Adds prices[1] of the five part kinds and the first price plus one of the three upgrades. If
    // every price were 100, that would be 5 x 100 + 3 x 101 = 803.
    int total = 0;
    for (const auto* kind : {&data_.parts.exhaust, &data_.parts.guard, &data_.parts.horn,
                             &data_.parts.roof, &data_.parts.ring}) {
      total += kind->prices[kItem];
    }
    for (const auto* prices :
         {&data_.upgrades.enginePrice, &data_.upgrades.speedPrice, &data_.upgrades.brakePrice}) {
      // An upgrade needs more than its price.
      total += (*prices)[0] + 1;
    }
    return total;
  }

  bool FitParts() {
    // Topped up once for parts and upgrades together, so Upgrade adds no money of its own. With
    // costs of 803 and a balance of 300, the wallet is given 503.
    if (wallet_->GetMoney() < GarageCosts()) {
      const int needed = GarageCosts() - wallet_->GetMoney();
      wallet_->ChangeMoney(needed);
      Note(fmt::format("the garage wallet is given {} (ChangeMoney): {}", needed, MoneyText()));
    }
    if (!Tap("Parts Button")) return false;
    Frames(HeadlessSession::kFrameSeconds);
    struct Row {
      const char* name;
      const scenes::PartKindData* kind;
    };
    for (const Row row : {Row{"Exhaust", &data_.parts.exhaust}, Row{"Guard", &data_.parts.guard},
                          Row{"Horn", &data_.parts.horn}, Row{"Roof", &data_.parts.roof},
                          Row{"Rings", &data_.parts.ring}}) {
      // Three presses in this order: the kind, its item, then the purchase. The first missing
      // button ends the step, and Tap has already told the fault by then.
      if (!Tap(fmt::format("{} Button", row.name)) ||
          !Tap(fmt::format("{} {} Button", row.name, kItem)) || !Tap("Buy Button")) {
        return false;
      }
      Note(fmt::format("{}: bought and fitted \"{}\" for {}: garage money {}", row.name,
                       row.kind->items[kItem].name, row.kind->prices[kItem], MoneyText()));
    }
    Note("the stand's truck: " + Looks(data_));
    return Tap("Close Button");
  }

  bool Paint() {
    // Paint has no share in GarageCosts: the colour is chosen by its own button and no "Buy
    // Button" follows.
    if (!Tap("Paint Button") || !Tap(fmt::format("Colour {} Button", kPaint))) return false;
    Note(fmt::format("painted truck {} with palette colour {} {}", kTruck, kPaint,
                     Colour(data_.palette[kPaint])));
    return Tap("Close Button");
  }

  bool Upgrade() {
    if (!Tap("Upgrades Button")) return false;
    Frames(HeadlessSession::kFrameSeconds);
    // Looked for only after the menu's button was pressed and a frame has passed; finding none is
    // taken to mean that the menu did not open.
    const UpgradeSystem* upgrades = engine().FindObjectOfType<UpgradeSystem>();
    if (!upgrades) return Fail("the upgrade menu did not open");
    // One press for each upgrade, matching the single price of each that GarageCosts counted.
    for (const char* kind : {"Engine", "Top Speed", "Brakes"}) {
      if (!Tap(fmt::format("Upgrade {} Button", kind))) return false;
    }
    Note(fmt::format(
        "upgrades: engine {}, top speed {}, brakes {} (next {}, {}, {}): garage "
        "money {}",
        upgrades->EngineTXT->text(), upgrades->SpeedTXT->text(), upgrades->BrakeTXT->text(),
        upgrades->enginePriceText->text(), upgrades->speedPriceText->text(),
        upgrades->brakePriceText->text(), MoneyText()));
    return Tap("Close Button");
  }

  bool Drive() {
    // The first driving scene listed supplies the button, named by its label with " Button" added,
    // so the list must not be empty.
    const scenes::DrivingSceneChoice& busLevels = data_.garage.drivingScenes.front();
    if (!Tap(busLevels.label + " Button") || !Tap("Drive Button")) return false;
    Note(fmt::format("driving truck {} to \"{}\"", Stored(Keys::TruckID), stand_->levelName));
    // Kept as a reference of its own, so the wait below can test it each frame without going
    // through the stand, which belongs to the garage being left.
    const engine::Ref<engine::Text> text = stand_->LoadingText;
    std::string shown;
    const bool loaded = session_.RunUntil(
        [&] {
          // The scene is tested first, so the garage's loading text is no longer read once the bus
          // scene is active.
          if (engine().activeScene().name() == scenes::kDaySceneName) return true;
          // Only a changed text is printed: a bar that stays at one value for ten frames gives one
          // line, and a text that is still empty gives none.
          if (text && text->text() != shown) {
            shown = text->text();
            Note("loading " + shown);
          }
          return false;
        },
        kLoadSeconds);
    if (!loaded) return Fail("the driving scene did not load");
    session_.RunUntil([] { return false; }, HeadlessSession::kFrameSeconds);
    timeline_.Poll();
    // Null when no object has the tag. The line then says "vehicle" and the run goes on, because
    // this part only reports.
    const engine::GameObject* bus = engine::GameObject::FindWithTag("Player");
    Note(fmt::format("{}: the player's {} carries {}", scenes::kDaySceneName,
                     bus ? "\"" + bus->name() + "\"" : std::string("vehicle"), Looks(data_)));
    Note(
        "the bus drives on the bus package; the upgrades tune the truck controller, in the "
        "truck yard");
    return true;
  }

  bool PlayLevel() {
    Korvane::Game::GameController* controller = Korvane::Game::GameController::Instance();
    const scenes::DaySceneLoad town = scenes::LoadBuiltInDayScene();
    if (!controller || !town.data) return Fail("the bus scene has no game controller");
    // The autopilot goes into the active scene, so Drive must have loaded the bus scene before
    // this.
    engine().activeScene().CreateGameObject("Autopilot").AddComponent<Autopilot>(town.data->town);
    // Lets at most one frame pass for a level to be selected; PlayToResult is called whether or
    // not one was.
    session_.RunUntil([&] { return static_cast<bool>(controller->selectedLevel); },
                      HeadlessSession::kFrameSeconds);
    finished_ = PlayToResult(session_, timeline_, out_);
    return finished_;
  }

  bool TruckYard() {
    engine().LoadScene(scenes::kDriftSceneName);
    Frames(kYardSeconds);
    const VehicleController2017* truck = engine().FindObjectOfType<VehicleController2017>();
    if (!truck) return Fail("the truck yard has no truck");
    // The stock figures come from the catalogue and the others from the truck in the scene, so
    // each printed pair shows what the upgrades changed.
    const scenes::TruckData& stock = catalogue_.vehicles[kTruck].truck;
    Note(fmt::format("truck yard \"{}\": the truck carries {}", scenes::kDriftSceneName,
                     Looks(data_)));
    Note(
        fmt::format("its tuning: engine power {:.0f} (stock {:.0f}), top speed {:.0f} mph "
                    "(stock {:.0f}), brake power {:.0f} (stock {:.0f})",
                    truck->enginePower, stock.enginePower, truck->maxSpeed, stock.maxSpeed,
                    truck->brakePower, stock.brakePower));
    return true;
  }

  HeadlessSession& session_;
  Timeline& timeline_;
  const GarageData& data_;
  const scenes::VehicleCatalogue& catalogue_;
  std::ostream& out_;
  // Set by Stand, as is the wallet. Neither is owned here, and neither is read after Drive has
  // left the garage.
  VehicleSelect* stand_ = nullptr;
  T_Money* wallet_ = nullptr;
  bool finished_ = false;
};

}  // namespace

DemoRun PlayGarageDemo(const DemoOptions& options, std::ostream& out) {
  // Checked before any folder or session exists, so bad options leave the disk alone and end with
  // kExitUsage.
  if (const auto problem = DemoOptionsProblem(options, 1)) {
    out << "demo: " << *problem << '\n';
    DemoRun refused;
    refused.exitCode = kExitUsage;
    return refused;
  }
  const scenes::GarageLoad garage = scenes::LoadBuiltInGarage();
  const scenes::VehicleCatalogueLoad catalogue = scenes::LoadBuiltInVehicleCatalogue();
  // Both loads have run by now, so the errors of both are printed in one go.
  if (!garage.data || !catalogue.data) {
    for (const auto* errors : {&garage.errors, &catalogue.errors}) {
      for (const std::string& error : *errors) out << error << '\n';
    }
    return {};
  }
  // Declared before the lock and the session, so it is destroyed after them and the folder
  // outlives whatever uses it.
  const engine::TemporaryFolder temporary("busdrive-demo-");
  const std::filesystem::path folder =
      options.saveDir ? std::filesystem::path(*options.saveDir) : temporary.path();
  if (folder.empty()) {
    out << "demo: cannot create a temporary save folder\n";
    return {};
  }
  // Held until the function returns, which covers the session and both snapshots.
  const engine::SaveFolderLock lock(folder);
  if (!lock.held()) {
    out << "demo: not starting: " << lock.error() << '\n';
    return {};
  }
  out << fmt::format(
      "busdrive demo --garage: the main menu, the garage, then level 1 of {} "
      "with the customised truck; {}\n",
      scenes::kDaySceneName,
      options.saveDir ? "save folder " + folder.string()
                      : std::string("a fresh save in a temporary folder"));
  // Taken before the session opens the store, so the comparison at the end includes the defaults
  // the menu writes.
  const SaveSnapshot before = Snapshot(folder);
  DemoRun run;
  bool worked = false;
  {
    const engine::QuietConsole quiet;
    Timeline timeline(out);
    HeadlessSession session(folder);
    if (const auto& error = session.prefs().openError()) {
      out << "demo: not starting: " << *error << '\n';
      return {};
    }
    // Seeded before the first scene is loaded, so the draws the scenes make from engine::Random
    // follow the seed from the start.
    if (options.seed) engine::Random::InitState(*options.seed);
    scenes::RegisterGirisScene(session.engine());
    scenes::RegisterGarageScene(session.engine());
    scenes::RegisterDayScene(session.engine());
    scenes::RegisterDriftScene(session.engine());
    worked = GarageRun(session, timeline, *garage.data, *catalogue.data, out).Run();
    // Must come before lastSave is read, because Quit is what writes the store at the end. The
    // session's destructor calls it again, which then does nothing.
    session.Quit();
    timeline.Poll();
    if (!session.prefs().lastSave()) run.saveError = session.prefs().lastSave().message();
    run.frames = session.engine().clock().frameCount;
    run.gameSeconds = session.engine().clock().unscaledTime;
  }
  PrintChanges(before, Snapshot(folder), out);
  out << (worked ? "the garage run and level 1 were finished\n"
                 : "the garage run did not reach its end\n");
  // A finished run still ends with 1 when the save failed, as the check below overrides this.
  run.exitCode = worked ? 0 : 1;
  if (!run.saveError.empty()) {
    out << "the game was not saved: " << run.saveError << '\n';
    run.exitCode = 1;
  }
  return run;
}

}  // namespace busdrive
