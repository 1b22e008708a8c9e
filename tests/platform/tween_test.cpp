/*
 * Checks the easing curves on their own and then the tweens that use them to move an image's fill
 * amount. The curve tests call the evaluation directly with a progress value and need no engine.
 * The tween tests start a tween, run whole frames with Step and read the fill back, so the
 * expected values follow from the number of frames. They also cover how a tween ends: by running
 * out, by being killed or by losing its target.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/tween/ease.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::Ease;

struct EaseCase {
  const char* name;
  Ease ease;
  float progress;
  float expected;
};

TEST(EaseTest, CurvesPassThroughTheirKnownPoints) {
  // The bounce values derive from one another: OutBounce gives 0.765625 at a half, so InBounce
  // gives 1 - 0.765625 = 0.234375. InOutBounce squeezes both into half the range: 0.234375 / 2 =
  // 0.1171875 at a quarter and 0.5 + 0.765625 / 2 = 0.8828125 at three quarters.
  const EaseCase cases[] = {
      {"Linear quarter", Ease::Linear, 0.25f, 0.25f},
      {"InSine half", Ease::InSine, 0.5f, 1.0f - std::cos(std::numbers::pi_v<float> / 4.0f)},
      {"OutSine half", Ease::OutSine, 0.5f, std::sin(std::numbers::pi_v<float> / 4.0f)},
      {"InOutSine half", Ease::InOutSine, 0.5f, 0.5f},
      {"InQuad half", Ease::InQuad, 0.5f, 0.25f},
      {"OutQuad half", Ease::OutQuad, 0.5f, 0.75f},
      {"InOutQuad quarter", Ease::InOutQuad, 0.25f, 0.125f},
      {"InOutQuad three quarters", Ease::InOutQuad, 0.75f, 0.875f},
      {"InCubic half", Ease::InCubic, 0.5f, 0.125f},
      {"OutCubic half", Ease::OutCubic, 0.5f, 0.875f},
      {"InOutCubic quarter", Ease::InOutCubic, 0.25f, 0.0625f},
      {"InBack dips below zero", Ease::InBack, 0.5f, -0.0876975f},
      {"OutBack overshoots", Ease::OutBack, 0.5f, 1.0876975f},
      {"OutBounce first landing", Ease::OutBounce, 1.0f / 2.75f, 1.0f},
      {"OutBounce half", Ease::OutBounce, 0.5f, 0.765625f},
      {"InBounce half", Ease::InBounce, 0.5f, 0.234375f},
      {"InOutBounce quarter", Ease::InOutBounce, 0.25f, 0.1171875f},
      {"InOutBounce half", Ease::InOutBounce, 0.5f, 0.5f},
      {"InOutBounce three quarters", Ease::InOutBounce, 0.75f, 0.8828125f},
  };
  for (const EaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(engine::Evaluate(c.ease, c.progress), c.expected, 1e-5f);
  }
}

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsProgress) {
  // Counts through the enum by number, so it relies on values without gaps from 0 and on
  // InOutBounce being the last. A curve added after it would not be tested until this bound is
  // moved.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(i);
    EXPECT_NEAR(engine::Evaluate(ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(engine::Evaluate(ease, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(engine::Evaluate(ease, -3.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(engine::Evaluate(ease, 7.0f), 1.0f, 1e-6f);
    // NaN fails ordinary range comparisons, so it is checked apart from the clamping: it must
    // count as the start.
    EXPECT_NEAR(engine::Evaluate(ease, std::nanf("")), 0.0f, 1e-6f);
  }
}

class TweenTest : public testing_support::TestWorld {
 protected:
  // The fill is set before the image is handed out because a tween takes its starting value when
  // it is created.
  engine::Image& MakeImage(float fill) {
    engine::Image& image = Create("Gauge").AddComponent<engine::Image>();
    image.SetFillAmount(fill);
    return image;
  }
  engine::TweenSystem& tweens() { return engine.System<engine::TweenSystem>(); }
};

TEST_F(TweenTest, FillRunsFromItsValueAtCreationToTheEndOverTheDuration) {
  engine::Image& image = MakeImage(0.5f);
  engine::Tween tween = engine::TweenFillAmount(image, 1.0f, 1.0f);
  // Set after creation in the same frame: the first step overwrites it.
  image.SetFillAmount(1.0f);
  // A frame is 0.02 s, so 25 frames are half of the duration: halfway from 0.5 to 1 is 0.75. Had
  // the start been read at the first step, the fill would stay at 1.
  Step(25);
  EXPECT_NEAR(image.fillAmount(), 0.75f, 1e-4f);
  EXPECT_TRUE(tween.isActive());
  Step(25);
  EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
  EXPECT_FALSE(tween.isActive()) << "killed when done";
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, TheEaseShapesTheWay) {
  engine::Image& image = MakeImage(0.0f);
  engine::TweenFillAmount(image, 1.0f, 1.0f).SetEase(Ease::InOutBounce);
  // Halfway, this curve gives 0.5 just as a linear one would. The check at 0.74 s tells them
  // apart: about 0.89 against 0.74.
  Step(25);
  EXPECT_NEAR(image.fillAmount(), 0.5f, 1e-4f);
  Step(12);  // 0.74 s
  EXPECT_NEAR(image.fillAmount(), engine::Evaluate(Ease::InOutBounce, 0.74f), 1e-4f);
}

TEST_F(TweenTest, StoppedGameTimeHoldsOnlyTweensOnScaledTime) {
  engine::Image& scaled = MakeImage(0.0f);
  engine::Image& unscaled = MakeImage(0.0f);
  engine::TweenFillAmount(scaled, 1.0f, 1.0f);
  engine::TweenFillAmount(unscaled, 1.0f, 1.0f).SetIgnoreTimeScale(true);
  engine::Time::SetTimeScale(0.0f);
  Step(25);
  EXPECT_FLOAT_EQ(scaled.fillAmount(), 0.0f);
  EXPECT_NEAR(unscaled.fillAmount(), 0.5f, 1e-4f);
  // The time scale is a static setting, so it is put back. The checks above are EXPECT, which
  // carry on after a failure, so this line is still reached.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, KillStopsWhereItIsOrJumpsToTheEnd) {
  engine::Image& stopped = MakeImage(0.0f);
  engine::Image& completed = MakeImage(0.0f);
  engine::Tween first = engine::TweenFillAmount(stopped, 1.0f, 1.0f);
  engine::Tween second = engine::TweenFillAmount(completed, 1.0f, 1.0f);
  Step(10);
  first.Kill();
  second.Kill(true);
  // Read before the next frames run, so the later comparison shows that the killed tween no longer
  // moves the fill. Ten frames of 0.02 s give 0.2.
  const float where = stopped.fillAmount();
  Step(10);
  EXPECT_NEAR(where, 0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(stopped.fillAmount(), where);
  EXPECT_FLOAT_EQ(completed.fillAmount(), 1.0f);
  EXPECT_FALSE(first.isActive());
  EXPECT_FALSE(second.isActive());
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweenQuietly) {
  engine::Image& image = MakeImage(0.0f);
  engine::Tween tween = engine::TweenFillAmount(image, 1.0f, 1.0f);
  Step(5);
  // The image reference dangles from here on, so only the handle and the system are asked. The 60
  // frames are 1.2 s, longer than the tween would have run.
  engine::DestroyImmediate(image.gameObject());
  EXPECT_FALSE(tween.isActive());
  Step(60);
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, AZeroDurationReachesTheEndAtTheNextStep) {
  engine::Image& image = MakeImage(0.2f);
  engine::TweenFillAmount(image, 0.9f, 0.0f);
  // Creating the tween must not write the target, even with no time to run; the value arrives with
  // the next frame.
  EXPECT_FLOAT_EQ(image.fillAmount(), 0.2f);
  Step();
  EXPECT_FLOAT_EQ(image.fillAmount(), 0.9f);
}

TEST(TweenHandleTest, AnEmptyHandleDoesNothing) {
  engine::Tween tween;
  // Each setter must return a usable handle even when there is no tween behind it, or the chain
  // would break.
  tween.SetEase(Ease::OutQuad).SetIgnoreTimeScale(true).Kill(true);
  EXPECT_FALSE(tween.isActive());
}

}  // namespace
