/*
 * Builds small canvases with known layouts and compares the layout checker's report with the
 * expected wording, rectangles included. Further tests check how hidden panels are shown for
 * checking: what shares their place or is replaced by them goes off meanwhile, and everything is
 * put back afterwards. The expected coordinates follow from anchors and offsets on a 1920 x 1080
 * screen with y pointing up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/text_fit.hpp"
#include "scenes/shown_in_place_of.hpp"
#include "scenes/ui_parts.hpp"
#include "tests/support/layout_check.hpp"

namespace scene_tests {
namespace {

using busdrive::scenes::AddLabelledButton;
using busdrive::scenes::Box;
using busdrive::scenes::DialogOnLayer;
using busdrive::scenes::PanelOnLayer;
using busdrive::scenes::ShownInPlaceOf;
using busdrive::scenes::Write;
using engine::Vector2;

/// A canvas of scale 1 on the default 1920 x 1080 screen.
engine::RectTransform& Canvas(engine::Scene& scene) {
  return *engine::Canvas::Create(scene, "HUD").rectTransform();
}

// Takes no engine, as the checker finds the live UI by itself; call it while the engine under test
// still exists. Each problem ends in a newline, so an empty string means that none was found.
std::string Problems() {
  std::string all;
  const testing_support::LayoutLimits limits{14.0f, 48.0f};
  for (const std::string& problem :
       testing_support::LayoutProblems(engine::FixedAdvanceMeasure{}, limits)) {
    all += problem + "\n";
  }
  return all;
}

TEST(LayoutCheckTest, FindsWhatOverlapsOrRunsOutTable) {
  // Each case fills an empty canvas and names the text that its report must contain.
  struct Case {
    const char* name;
    std::function<void(engine::Scene&, engine::RectTransform&)> build;
    const char* expected;  // a part of the report; "" for none at all
  };
  const Case cases[] = {
      {"buttons apart",
       [](engine::Scene& scene, engine::RectTransform& hud) {
         // A button is 320 x 90 unless a size is given, so these span x 600 to 920 and 1000 to
         // 1320, with 80 px between them.
         AddLabelledButton(scene, hud, "A", {0.5f, 0.5f}, {-200, 0});
         AddLabelledButton(scene, hud, "B", {0.5f, 0.5f}, {200, 0});
       },
       ""},
      {"buttons overlapping",
       [](engine::Scene& scene, engine::RectTransform& hud) {
         // The centres are 200 px apart, less than a button's width, so both cover x 900 to 1020.
         AddLabelledButton(scene, hud, "A", {0.5f, 0.5f}, {-100, 0});
         AddLabelledButton(scene, hud, "B", {0.5f, 0.5f}, {100, 0});
       },
       "HUD/A Button (700, 495)-(1020, 585) and HUD/B Button (900, 495)-(1220, 585) overlap"},
      {"a text under another's button",
       [](engine::Scene& scene, engine::RectTransform& hud) {
         Write(Box(scene, "Message", hud, {0.5f, 0.5f}, {0, 0}, {800, 100}), "Good luck", 40);
         AddLabelledButton(scene, hud, "Close", {0.5f, 0.5f}, {0, 0}, {200, 90});
       },
       "HUD/Message \"Good luck\" runs under HUD/Close Button"},
      {"a text too long for its box at the smallest size",
       [](engine::Scene& scene, engine::RectTransform& hud) {
         // The report speaks of 30 px although 40 was asked for: a text counts as too long only
         // after it has been shrunk.
         Write(Box(scene, "Title", hud, {0.5f, 0.5f}, {0, 0}, {100, 40}), "Completed", 40);
       },
       "HUD/Title: \"Completed\" at 30.0 px does not fit its 100 x 40 box"},
      {"a text that shrinks to fit",
       [](engine::Scene& scene, engine::RectTransform& hud) {
         Write(Box(scene, "Title", hud, {0.5f, 0.5f}, {0, 0}, {300, 60}), "Completed", 80);
       },
       ""},
      {"a picture off the screen",
       [](engine::Scene& scene, engine::RectTransform& hud) {
         // The anchor is the pivot too: the right edge lies at 1920 + 40 = 1960, past the screen,
         // while the top just touches 1080.
         busdrive::scenes::Paint(Box(scene, "Badge", hud, {1.0f, 1.0f}, {40, 0}, {80, 80}),
                                 engine::Color::white());
       },
       "HUD/Badge: (1880, 1000)-(1960, 1080) leaves the 1920 x 1080 screen"},
      {"a control too small to touch",
       [](engine::Scene& scene, engine::RectTransform& hud) {
         // The width of 200 is ample; one side under 48 px is enough for a report.
         AddLabelledButton(scene, hud, "X", {0.5f, 0.5f}, {0, 0}, {200, 40});
       },
       "HUD/X Button: (860, 520)-(1060, 560) is smaller than 48 px across"},
      {"a dialog over a button: out of reach",
       [](engine::Scene& scene, engine::RectTransform& hud) {
         // Map and Next both sit at the centre of the screen, yet no overlap is expected, because
         // the open dialog keeps Map out of reach.
         AddLabelledButton(scene, hud, "Map", {0.5f, 0.5f}, {0, 0});
         engine::RectTransform& dialog = DialogOnLayer(scene, "Dialog", hud, {900, 500}, 3);
         AddLabelledButton(scene, dialog, "Next", {0.5f, 0.5f}, {0, 0});
         dialog.gameObject().SetActive(true);
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case keeps one case's canvas out of the next one's report.
    engine::Engine engine;
    engine::RectTransform& hud = Canvas(engine.activeScene());
    c.build(engine.activeScene(), hud);
    const std::string report = Problems();
    // Searching for an empty string succeeds in any report, so a case without problems needs the
    // exact comparison.
    if (std::string(c.expected).empty()) {
      EXPECT_EQ(report, "");
    } else {
      EXPECT_NE(report.find(c.expected), std::string::npos) << report;
    }
  }
}

TEST(LayoutCheckTest, ShowingAPanelSwitchesOffWhatSharesItsPlaceAndPutsItBack) {
  engine::Engine engine;
  engine::Scene& scene = engine.activeScene();
  engine::RectTransform& hud = Canvas(scene);
  // Next and Endless have the same anchor and offset, like alternatives of which one shows at a
  // time. Both span x 800 to 1120; Beside spans 40 to 360 and is clear of them.
  engine::Button& next = AddLabelledButton(scene, hud, "Next", {0.5f, 0.0f}, {0, 40});
  engine::Button& endless = AddLabelledButton(scene, hud, "Endless", {0.5f, 0.0f}, {0, 40});
  engine::Button& beside = AddLabelledButton(scene, hud, "Beside", {0.0f, 0.0f}, {40, 40});
  endless.gameObject().SetActive(false);
  const std::vector<engine::Ref<engine::GameObject>> hidden = testing_support::HiddenUiObjects();
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(hidden[0].get(), &endless.gameObject());
  {
    // Shows the object for as long as this guard lives; the closing brace puts back both it and
    // what it switched off.
    const testing_support::ShownWithParents shown(endless.gameObject());
    EXPECT_TRUE(endless.gameObject().activeSelf());
    EXPECT_FALSE(next.gameObject().activeSelf()) << "an alternative in the same place";
    EXPECT_TRUE(beside.gameObject().activeSelf());
    // With Next still on, the two buttons would cover each other completely and be reported.
    EXPECT_EQ(Problems(), "");
  }
  EXPECT_FALSE(endless.gameObject().activeSelf());
  EXPECT_TRUE(next.gameObject().activeSelf());
}

// A strip whose Close lies where the menu's Drive button is: reported unless
// the strip is shown in the menu's place, as the game shows it.
TEST(LayoutCheckTest, APanelShownInPlaceOfAMenuIsCheckedWithoutItTable) {
  for (const bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "in place of the menu" : "beside the menu");
    engine::Engine engine;
    engine::Scene& scene = engine.activeScene();
    engine::RectTransform& hud = Canvas(scene);
    engine::RectTransform& menu = busdrive::scenes::Cover(scene, "Menu", hud);
    AddLabelledButton(scene, menu, "Drive", {1.0f, 0.0f}, {-40, 40});
    engine::RectTransform& strip = PanelOnLayer(scene, "Strip", hud, {1800, 300}, 20);
    strip.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    strip.SetPivot({0.5f, 0.0f});
    strip.SetAnchoredPosition({0, 20});
    // The strip spans x 60 to 1860 and starts at y 20, so Close ends at 1860 - 40 = 1820 and
    // starts at y 40. Drive ends at 1920 - 40 = 1880 and starts at y 40 as well, so they share x
    // 1560 to 1820.
    AddLabelledButton(scene, strip, "Close", {1.0f, 0.0f}, {-40, 20});
    if (inPlace) strip.gameObject().AddComponent<ShownInPlaceOf>().replaced = {menu.gameObject()};
    std::string report;
    // The strip is never shown by the test: the check itself opens hidden panels one after another
    // and heads their problems with "shown:".
    for (const std::string& problem :
         testing_support::PanelProblemsAt(engine, 1920, 1080, engine::FixedAdvanceMeasure{})) {
      report += problem + "\n";
    }
    if (inPlace) {
      EXPECT_EQ(report, "");
    } else {
      EXPECT_NE(report.find("HUD/Strip shown: HUD/Menu/Drive Button (1560, 40)-(1880, 130) and "
                            "HUD/Strip/Close Button (1500, 40)-(1820, 130) overlap"),
                std::string::npos)
          << report;
    }
    EXPECT_TRUE(menu.gameObject().activeSelf()) << "back as it was";
    EXPECT_FALSE(strip.gameObject().activeSelf());
  }
}

}  // namespace
}  // namespace scene_tests
