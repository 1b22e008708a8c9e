/*
 * Runs the picture folder, the profile form and the plate loaders against real files in a
 * temporary folder and against an in-memory preference store. PictureFolderTest makes the folder
 * and captures the log; the form and plate fixtures build on it. Files and stored values have to
 * be in place before the components are built, because their start reads them. The frames stepped
 * afterwards let the pictures and scenes load.
 */
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/files.hpp"
#include "platform/prefs/player_prefs_binding.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/texture2d.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/sprite.hpp"
#include "tests/support/bus_level_fixture.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_world.hpp"
#include "ui/picture_folder.hpp"
#include "ui/picture_loaders.hpp"
#include "ui/profile_form.hpp"

namespace {

namespace fs = std::filesystem;
using Korvane::UI::ImageLoader;
using Korvane::UI::PictureFolder;
using Korvane::UI::PlateLoader;
using Korvane::UI::Submit;

/// A PNG of one colour.
std::vector<std::uint8_t> Png(int width, int height) {
  // Four bytes a pixel, each 200, alpha included: a 3 x 2 picture has 24 bytes.
  const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height) * 4, 200);
  std::vector<std::uint8_t> png;
  // Encodes into memory: the callback receives `png` as its context and appends, so the result is
  // right however many pieces the data comes in. The last argument is the length of a row in
  // bytes, here without padding.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
      },
      &png, width, height, 4, pixels.data(), width * 4);
  return png;
}

void Put(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  // ASSERT_TRUE leaves Put alone, not the test that called it: the failure is recorded and the
  // test goes on.
  ASSERT_TRUE(engine::File::WriteAllBytes(file, bytes)) << file;
}

class PictureFolderTest : public testing_support::TestWorld {
 protected:
  PictureFolderTest() {
    engine::Debug::SetConsoleEnabled(false);
    fs::create_directories(avatars);
  }
  ~PictureFolderTest() override { engine::Debug::SetConsoleEnabled(true); }

  engine::LogCapture log;
  // Declared before `avatars`, whose path is made from it.
  testing_support::TempFolder folder{"pictures"};
  fs::path avatars = folder / "avatar";
};

// Only regular files directly inside count, in name order; links that lead
// out, folders and oversized files are left out.
TEST_F(PictureFolderTest, TheListingHoldsOnlyTheFilesInsideInNameOrder) {
  Put(avatars / "b.png", Png(2, 2));
  Put(avatars / "a.png", Png(2, 2));
  fs::create_directories(avatars / "c-folder");
  Put(folder / "outside.png", Png(2, 2));
  fs::create_symlink(folder / "outside.png", avatars / "0-out.png");
  // Unlike the link above, this one points to a file inside the folder, so it is listed, and under
  // its own name rather than as a second "b.png".
  fs::create_symlink(avatars / "b.png", avatars / "d-in.png");
  {
    // Seeking to kMaxBytes and writing one byte makes the file one byte too large without writing
    // the rest. The block closes the stream, so the full size is on disk before the listing.
    std::ofstream big(avatars / "e-big.png", std::ios::binary);
    big.seekp(static_cast<std::streamoff>(PictureFolder::kMaxBytes));
    big.put('x');
  }
  const std::vector<std::string> expected = {
      (avatars / "a.png").string(), (avatars / "b.png").string(), (avatars / "d-in.png").string()};
  EXPECT_EQ(PictureFolder::Listing(avatars), expected);
  EXPECT_TRUE(log.Contains("0-out.png leads out of the folder; skipped"));
  EXPECT_TRUE(log.Contains("e-big.png is larger than 16777216 bytes; skipped"));
  EXPECT_TRUE(PictureFolder::Listing(folder / "missing").empty());
}

TEST_F(PictureFolderTest, OnlyUsablePicturesDecode) {
  // The two wide pictures mark the limit: a side of exactly kMaxSide is accepted, one pixel more
  // is refused.
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool usable;
  } cases[] = {
      {"small.png", Png(3, 2), true},
      {"text.png", {'h', 'e', 'l', 'l', 'o'}, false},
      {"wide.png", Png(PictureFolder::kMaxSide + 1, 1), false},
      {"edge.png", Png(PictureFolder::kMaxSide, 1), true},
  };
  for (const auto& c : cases) {
    Put(avatars / c.name, c.bytes);
    const auto request = PictureFolder::Request((avatars / c.name).string());
    // A refused picture comes back as null, so a caller has to check the result before using it.
    EXPECT_EQ(PictureFolder::Decode(*request) != nullptr, c.usable) << c.name;
  }
  EXPECT_TRUE(log.Contains("text.png is not a usable picture; skipped"));
}

/// The form with every field, its own avatar folder and a garage to go to.
class ProfileFormTest : public PictureFolderTest {
 protected:
  // Called by each test rather than by the constructor, so that a test can first store preferences
  // or put pictures in the folder for the form's start to find. It wires two avatar images and
  // three built-in avatars, numbered 0 to 2. The loading object and the status text begin switched
  // off, so a test can see the form switch them on.
  void BuildForm() {
    engine.RegisterScene("Garage", [](engine::Scene& scene) { scene.CreateGameObject("Garage"); });
    engine.Build([&] {
      form = &Create("Form").AddComponent<Submit>();
      form->avatarPath = avatars.string();
      form->Loading = &Create("Loading");
      form->Loading->SetActive(false);
      form->skipButton = &Create("Skip");
      for (const char* name : {"Main Avatar", "Small Avatar"}) {
        form->avatarImage.emplace_back(&Create(name).AddComponent<engine::Image>());
      }
      for (int i = 0; i < 3; ++i) {
        form->avatars.push_back(
            Korvane::UI::WholePicture(std::make_shared<engine::Texture2D>(4, 4)));
      }
      form->nameInput = &Create("Name").AddComponent<engine::InputField>();
      form->ageInput = &Create("Age").AddComponent<engine::InputField>();
      form->truckInput = &Create("Truck").AddComponent<engine::Dropdown>();
      form->truckInput->AddOptions({"Red", "Blue", "Green"});
      form->statusTXT = &Create("Status").AddComponent<engine::Text>();
      form->statusTXT->gameObject().SetActive(false);
    });
    Step(3);  // each picture the start routine loads takes a frame
  }
  void Fill(const std::string& name, const std::string& age) {
    // Call this after BuildForm: the start writes the stored name and age into these fields and
    // would replace what was typed.
    form->nameInput->SetText(name);
    form->ageInput->SetText(age);
  }
  bool GarageLoaded() {
    // The frames run even where no load is expected, so false means that nothing arrived within
    // ten frames. Check the form's objects before calling this, since a load that succeeds
    // replaces their scene.
    Step(10);  // a background load takes a few frames
    return engine.activeScene().name() == "Garage";
  }
  // Gives the bare pointer, so that tests can compare which sprite is shown; null means the image
  // has none.
  engine::Sprite* Avatar(std::size_t image) { return form->avatarImage[image]->sprite().get(); }

  // Hides the store and binding of TestWorld; the tests here fill and read this one.
  engine::PreferenceStore store;
  engine::PlayerPrefsBinding binding{store};
  engine::Ref<Submit> form;
};

TEST_F(ProfileFormTest, AFirstStartShowsAnEmptyFormWithoutTheSkipButton) {
  BuildForm();
  EXPECT_FALSE(form->skipButton->activeSelf());
  EXPECT_EQ(form->nameInput->text(), "");
  // With no age stored the field shows "0" rather than nothing, and the AgeZero case below treats
  // that "0" as not filled in.
  EXPECT_EQ(form->ageInput->text(), "0");
  EXPECT_EQ(form->truckInput->value(), 0);
  EXPECT_FALSE(form->Loading->activeSelf());
  EXPECT_TRUE(fs::is_directory(avatars));
}

// `name` becomes the end of the test's name; the other two are typed into the form.
struct IncompleteCase {
  const char* name;
  const char* playerName;
  const char* age;
};

class IncompleteFormTest : public ProfileFormTest,
                           public ::testing::WithParamInterface<IncompleteCase> {};

TEST_P(IncompleteFormTest, SaysWhatIsMissingAndStoresNothing) {
  BuildForm();
  Fill(GetParam().playerName, GetParam().age);
  form->SubmitPlayer();
  EXPECT_TRUE(form->statusTXT->gameObject().activeSelf());
  EXPECT_EQ(form->statusTXT->text(), "Please fill informations or skip");
  // One bad field blocks the whole form: with a good name and a bad age, not even the name may be
  // stored.
  for (const char* key : {"PlayerName", "PlayerAge", "PlayerTruck", "StartMenu"}) {
    EXPECT_FALSE(store.HasKey(key)) << key;
  }
  EXPECT_FALSE(GarageLoaded());
}

// The age must be a whole positive number and nothing else. "21y" must not pass as 21, and the
// twenty nines are more than a 64-bit integer can hold, so the conversion has to report overflow
// instead of giving some other number.
INSTANTIATE_TEST_SUITE_P(
    Forms, IncompleteFormTest,
    ::testing::Values(IncompleteCase{"NoName", "", "21"}, IncompleteCase{"NoAge", "Ayla", ""},
                      IncompleteCase{"AgeZero", "Ayla", "0"},
                      IncompleteCase{"AgeNotANumber", "Ayla", "twenty"},
                      IncompleteCase{"AgeWithText", "Ayla", "21y"},
                      IncompleteCase{"AgeTooLarge", "Ayla", "99999999999999999999"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileFormTest, ACompleteFormIsStoredAndLeadsToTheGarageForGood) {
  BuildForm();
  Fill("Ayla", "21");
  // The dropdown counts from 0, so 2 is "Green", and the index is what gets stored.
  form->truckInput->SetValue(2);
  form->SubmitPlayer();
  EXPECT_EQ(store.GetString("PlayerName"), "Ayla");
  EXPECT_EQ(store.GetInt("PlayerAge"), 21);
  EXPECT_EQ(store.GetInt("PlayerTruck"), 2);
  // The same value that ALaterStartMovesOnToTheGarage stores beforehand to be taken past the form.
  EXPECT_EQ(store.GetInt("StartMenu"), 3);
  EXPECT_TRUE(form->Loading->activeSelf());
  EXPECT_TRUE(GarageLoaded());
}

TEST_F(ProfileFormTest, ALaterStartMovesOnToTheGarage) {
  // Stored before BuildForm because the form reads both at its start; no submit follows, so the
  // load comes from the start alone.
  store.SetInt("StartMenu", 3);
  store.SetString("PlayerName", "Ayla");
  BuildForm();
  EXPECT_TRUE(form->skipButton->activeSelf());
  EXPECT_EQ(form->nameInput->text(), "Ayla");
  EXPECT_TRUE(GarageLoaded());
}

TEST_F(ProfileFormTest, TheOwnPictureFillsEveryAvatarAndABuiltInOneOnlyTheFirst) {
  // Sorts before "b-me.png", so the form meets the unusable file first and has to go on to the
  // next.
  Put(avatars / "a-note.png", {'n', 'o'});
  Put(avatars / "b-me.png", Png(8, 6));
  BuildForm();
  ASSERT_NE(Avatar(0), nullptr);
  EXPECT_EQ(Avatar(0)->texture()->name(), "b-me.png") << "the text file is skipped";
  // Both images share one sprite object, not two copies of the picture.
  EXPECT_EQ(Avatar(1), Avatar(0));
  EXPECT_EQ(Avatar(0)->pivot(), engine::Vector2{0.0f});

  // The built-in avatar replaces the picture in image 0 alone; image 1 keeps the player's own.
  form->SelectAvatar(2);
  EXPECT_EQ(store.GetInt("AvatarID"), 2);
  EXPECT_EQ(Avatar(0), form->avatars[2].get());
  EXPECT_EQ(Avatar(1)->texture()->name(), "b-me.png");
}

TEST_F(ProfileFormTest, AStoredBuiltInAvatarOutsideTheListIsIgnoredWithAWarning) {
  // The three built-in avatars have indices 0 to 2, so 9 must be caught before it is used as an
  // index.
  store.SetInt("AvatarID", 9);
  BuildForm();
  EXPECT_EQ(Avatar(0), nullptr);
  EXPECT_TRUE(log.Contains("Avatar 9 is not among the 3 built-in avatars"));
}

class PlateTest : public PictureFolderTest {
 protected:
  engine::GameObject& Plate(const char* name) {
    engine::GameObject& object = Create(name);
    // Each plate gets a material of its own, so a texture on one cannot show up on another.
    object.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box,
                                              std::make_shared<engine::Material>(name));
    return object;
  }
  static std::string MainTextureName(engine::GameObject& object) {
    // The main texture is a variant. The result is "" when it holds something other than a 2D
    // texture, or a null one, so "" stands for a plate without a picture.
    const auto binding = object.GetComponent<engine::MeshRenderer>()->material()->mainTexture();
    const auto* texture = std::get_if<std::shared_ptr<engine::Texture2D>>(&binding);
    return texture && *texture ? (*texture)->name() : "";
  }
};

TEST_F(PlateTest, PlateLoaderTexturesBothTargetsWithTheChosenFileOnly) {
  Put(avatars / "1.png", Png(2, 2));
  Put(avatars / "2.png", Png(2, 2));
  // FileIndex counts from 0 in name order: 1 picks "2.png", while 2 is past the end of the two
  // files and must leave both plates untextured.
  for (const auto& [index, expected] : {std::pair{1, "2.png"}, std::pair{2, ""}}) {
    // New plates for every round, so that a texture from the first cannot pass for a result of the
    // second.
    engine::GameObject& front = Plate("Front");
    engine::GameObject& back = Plate("Back");
    engine.Build([&] {
      auto& loader = Create("Plates").AddComponent<PlateLoader>();
      loader.path = avatars.string();
      loader.FileIndex = index;
      loader.target1 = &front;
      loader.target2 = &back;
    });
    Step(2);
    EXPECT_EQ(MainTextureName(front), expected) << "index " << index;
    EXPECT_EQ(MainTextureName(back), expected) << "index " << index;
  }
}

TEST_F(PlateTest, ImageLoaderShowsTheFirstPictureAndLeavesTheImageForAnEmptyFolder) {
  // Just a path so far: the folder does not exist until the loader makes it.
  const fs::path empty = folder / "empty";
  engine::Image* image = nullptr;
  engine.Build([&] {
    image = &Create("Plate Image").AddComponent<engine::Image>();
    auto& loader = Create("Loader").AddComponent<ImageLoader>();
    loader.path = empty.string();
    loader.Plate = image;
  });
  Step(2);
  EXPECT_EQ(image->sprite(), nullptr);
  EXPECT_TRUE(fs::is_directory(empty)) << "the folder is made for the player";

  // The folder now holds one picture, and a second loader with the same image reads it from its
  // own start. The width of 4 shows that the sprite came from this file.
  Put(empty / "plate.png", Png(4, 2));
  engine.Build([&] {
    auto& loader = Create("Loader").AddComponent<ImageLoader>();
    loader.path = empty.string();
    loader.Plate = image;
  });
  Step(2);
  ASSERT_NE(image->sprite(), nullptr);
  EXPECT_EQ(image->sprite()->texture()->width(), 4);
}

}  // namespace
