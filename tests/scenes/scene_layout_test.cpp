#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "app/game_scenes.hpp"
#include "app/headless_session.hpp"
#include "platform/app/screen.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/text_fit.hpp"
#include "tests/support/layout_check.hpp"
#include "tests/support/temp_folder.hpp"

namespace scene_tests {
namespace {

struct ScreenSize {
  int width;
  int height;
};
constexpr ScreenSize kSizes[] = {{900, 506}, {1280, 720}, {1920, 1080}};
// Long enough for a scene's first screens to show (a level's message after
// the boarding, a reload).
constexpr float kSettleSeconds = 8.0f;

std::vector<std::string> GameSceneNames() {
  engine::Engine engine;
  return busdrive::RegisterGameScenes(engine);
}

class SceneLayoutTest : public ::testing::TestWithParam<std::string> {
 protected:
  const engine::QuietConsole quiet;
  testing_support::TempFolder folder{"layout"};
  engine::LogCapture log;
  std::unique_ptr<busdrive::HeadlessSession> session =
      std::make_unique<busdrive::HeadlessSession>(folder.path());
};

// Every panel of the scene at each size: texts fit their rectangles, nothing
// leaves the screen, and no two controls within reach overlap.
TEST_P(SceneLayoutTest, NothingOverlapsOrRunsOutOfItsBoxAtAnySize) {
  engine::Engine& engine = session->engine();
  busdrive::RegisterGameScenes(engine);
  engine.LoadScene(GetParam());
  session->RunUntil([] { return false; }, kSettleSeconds);
  ASSERT_FALSE(engine::RootCanvases().empty()) << GetParam() << " shows no UI";
  const engine::FixedAdvanceMeasure measure;
  std::string report;
  for (const ScreenSize size : kSizes) {
    for (const std::string& problem :
         testing_support::PanelProblemsAt(engine, size.width, size.height, measure)) {
      report += problem + "\n";
    }
  }
  EXPECT_EQ(report, "");
}

INSTANTIATE_TEST_SUITE_P(EveryGameScene, SceneLayoutTest, ::testing::ValuesIn(GameSceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name;
                           for (const char c : info.param) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

}  // namespace
}  // namespace scene_tests
