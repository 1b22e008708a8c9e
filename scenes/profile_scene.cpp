/*
 * Lays out the driver's profile form in code and wires it to a Submit component. BuildProfile
 * makes the camera and canvas, then the panel, and fills in the form's fields as each control
 * comes into being. The button actions share one reference to the form and do nothing if it is
 * empty. The avatar list and the avatar buttons must keep the same order, since a button picks its
 * picture by index.
 */
#include "scenes/profile_scene.hpp"

#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/texture2d.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/sprite.hpp"
#include "scenes/hud_builder.hpp"
#include "scenes/ui_parts.hpp"
#include "scenes/vehicle_catalogue.hpp"
#include "ui/profile_form.hpp"

namespace busdrive::scenes {
namespace {

using engine::Vector2;

constexpr int kAvatarPixels = 64;
constexpr Vector2 kFieldSize{700, 90};
// The layer order of the loading panel.
constexpr int kLoadingOrder = 20;

/// A round face of `skin` on a background of `shade`, made in code.
std::shared_ptr<engine::Sprite> AvatarPicture(const engine::Color& shade,
                                              const engine::Color& skin) {
  auto texture = std::make_shared<engine::Texture2D>(kAvatarPixels, kAvatarPixels);
  // The middle of 64 pixels is 31.5, so dx and dy run from exactly -1 at pixel 0 to 1 at pixel 63
  // and the shapes don't depend on the picture's size.
  const float middle = (kAvatarPixels - 1) * 0.5f;
  for (int y = 0; y < kAvatarPixels; ++y) {
    for (int x = 0; x < kAvatarPixels; ++x) {
      const float dx = (static_cast<float>(x) - middle) / middle;
      const float dy = (static_cast<float>(y) - middle) / middle;
      // A circle of radius 0.4 (0.16 is its square) centred at dy 0.25, so it covers dy from -0.15
      // to 0.65.
      const bool head = dx * dx + (dy - 0.25f) * (dy - 0.25f) < 0.16f;
      // A circle of radius about 0.71 centred on the row at dy -1 and cut off at -0.35. The head
      // ends at -0.15, so a strip of background stays between the two.
      const bool shoulders = dy < -0.35f && dx * dx + (dy + 1.0f) * (dy + 1.0f) < 0.5f;
      texture->SetPixel(x, y, head || shoulders ? skin : shade);
    }
  }
  texture->Apply();
  return Korvane::UI::WholePicture(std::move(texture));
}

engine::InputField& Field(engine::Scene& scene, engine::RectTransform& panel, const char* label,
                          float y) {
  // Caption and input box share the same `y` but hang from opposite sides of the panel, 60 in from
  // each.
  engine::Text& caption =
      Write(Box(scene, std::string(label) + " Label", panel, {0.0f, 1.0f}, {60, y}, {300, 90}),
            label, 40);
  caption.SetAlignment(engine::TextAnchor::MiddleLeft);
  engine::RectTransform& rect =
      Box(scene, std::string(label) + " Field", panel, {1.0f, 1.0f}, {-60, y}, kFieldSize);
  Paint(rect, {1.0f, 1.0f, 1.0f, 0.15f});
  auto& field = rect.gameObject().AddComponent<engine::InputField>();
  // The input draws what is typed through this text, which starts empty and covers the box.
  field.SetTextComponent(&Write(Cover(scene, "Text", rect), "", 40));
  return field;
}

void BuildProfile(engine::Scene& scene) {
  // The result is not used; the call is there to have the event system in place for the form's
  // controls.
  scene.engine().System<engine::UIEventSystem>();
  engine::GameObject& eye = scene.CreateGameObject("Main Camera");
  eye.SetTag(engine::Camera::kMainCameraTag);
  eye.AddComponent<engine::Camera>().SetBackgroundColor({0.12f, 0.16f, 0.22f, 1.0f});

  engine::RectTransform& hud = BuildHudCanvas(scene);
  engine::RectTransform& panel = Box(scene, "Profile Form", hud, {0.5f, 0.5f}, {0, 0}, {1300, 900});
  Paint(panel, kPanelColor);
  Write(Box(scene, "Title", panel, {0.5f, 1.0f}, {0, -30}, {1200, 100}), "Your driver's profile",
        60);

  auto& form = panel.gameObject().AddComponent<Korvane::UI::Submit>();
  form.nameInput = &Field(scene, panel, "Name", -160);
  auto& age = Field(scene, panel, "Age", -270);
  age.SetContentType(engine::InputField::ContentType::IntegerNumber);
  // With whole numbers and three characters the largest age that can be typed is 999.
  age.SetCharacterLimit(3);
  form.ageInput = &age;

  Write(Box(scene, "Truck Label", panel, {0.0f, 1.0f}, {60, -380}, {300, 90}), "Truck", 40)
      .SetAlignment(engine::TextAnchor::MiddleLeft);
  engine::RectTransform& truckRect =
      Box(scene, "Truck Choice", panel, {1.0f, 1.0f}, {-60, -380}, kFieldSize);
  Paint(truckRect, kButtonColor);
  auto& truck = truckRect.gameObject().AddComponent<engine::Dropdown>();
  truck.SetCaptionText(&Write(Cover(scene, "Caption", truckRect), "", 40));
  std::vector<std::string> names;
  // The catalogue lives only as long as this `if`, so the names are copied out. When it fails to
  // load, the list stays empty and the form is still built.
  if (const VehicleCatalogueLoad catalogue = LoadBuiltInVehicleCatalogue(); catalogue.data) {
    for (const auto& vehicle : catalogue.data->vehicles) names.push_back(vehicle.name);
  }
  truck.AddOptions(names);
  form.truckInput = &truck;

  // The avatar shown, and the built-in ones to choose from.
  engine::RectTransform& shown = Box(scene, "Avatar", panel, {0.0f, 0.0f}, {160, 240}, {160, 160});
  form.avatarImage.emplace_back(&shown.gameObject().AddComponent<engine::Image>());
  const engine::Color shades[] = {
      {0.2f, 0.45f, 0.8f, 1.0f}, {0.8f, 0.35f, 0.2f, 1.0f}, {0.25f, 0.6f, 0.3f, 1.0f}};
  const engine::Color skins[] = {
      {0.95f, 0.8f, 0.65f, 1.0f}, {0.55f, 0.38f, 0.25f, 1.0f}, {0.8f, 0.6f, 0.45f, 1.0f}};
  // Index 0 stands for the player's own picture: the built-in ones start at 1.
  form.avatars.push_back(AvatarPicture({0.3f, 0.3f, 0.35f, 1.0f}, {0.7f, 0.7f, 0.7f, 1.0f}));
  // The form opens showing entry 0, the grey stand-by for the player's own picture.
  shown.gameObject().GetComponent<engine::Image>()->SetSprite(form.avatars[0]);
  // The actions below copy this reference instead of a bare pointer, so they can test the form
  // before using it.
  const engine::Ref<Korvane::UI::Submit> ref = &form;
  // The bound must match the lengths of `shades` and `skins`. Buttons stand at x 360, 520 and 680;
  // being 140 wide, they leave gaps of 20.
  for (int i = 0; i < 3; ++i) {
    form.avatars.push_back(AvatarPicture(shades[i], skins[i]));
    engine::Button& choose = AddButton(scene, panel, "Avatar " + std::to_string(i + 1),
                                       {0.0f, 0.0f}, {360.0f + 160.0f * static_cast<float>(i), 250},
                                       [ref, i] {
                                         // `i` is captured by value, so each button keeps its own
                                         // number: the first one, with i = 0, selects entry 1.
                                         if (ref) ref->SelectAvatar(i + 1);
                                       },
                                       {140, 140});
    auto* face = choose.gameObject().GetComponent<engine::Image>();
    face->SetSprite(form.avatars.back());
    // White leaves the picture's own colours as they are, where the button's colour would tint
    // them.
    face->SetColor(engine::Color::white());
    // The picture is the button: no caption over the face.
    if (auto* caption = choose.gameObject().GetComponentInChildren<engine::Text>()) {
      caption->gameObject().SetActive(false);
    }
  }

  engine::Text& status =
      Write(Box(scene, "Status", panel, {0.5f, 0.0f}, {0, 165}, {1200, 60}), "", 36);
  status.SetColor({1.0f, 0.55f, 0.45f, 1.0f});
  form.statusTXT = &status;
  // The error line stays out of sight at first; the form holds the text and can bring it back.
  status.gameObject().SetActive(false);

  AddButton(scene, panel, "Send", {1.0f, 0.0f}, {-220, 60}, [ref] {
    if (ref) ref->SubmitPlayer();
  });
  form.skipButton = AddButton(scene, panel, "Skip", {0.5f, 0.0f}, {0, 60}, [ref] {
                      // The garage scene's name is read from the form at the press, so a value set
                      // after building still counts.
                      if (ref) ref->LoadLevel(ref->garageSceneName);
                    }).gameObject();
  AddButton(scene, panel, "Exit", {0.0f, 0.0f}, {220, 60}, [ref] {
    if (ref) ref->Exit();
  });

  // The panel hangs from the canvas and not from the form's panel, on a layer of its own.
  engine::RectTransform& loading = PanelOnLayer(scene, "Loading", hud, {900, 300}, kLoadingOrder);
  Write(Cover(scene, "Loading Text", loading), "Loading...", 56);
  form.Loading = loading.gameObject();
}

}  // namespace

// Nothing is built here: BuildProfile is handed over as the function that fills the scene.
void RegisterProfileScene(engine::Engine& engine) {
  engine.RegisterScene(kProfileSceneName, BuildProfile);
}

}  // namespace busdrive::scenes
