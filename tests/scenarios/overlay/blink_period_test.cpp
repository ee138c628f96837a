/*
 * Checks that the stored ssjg value sets how many milliseconds the overlay stays hidden and then
 * shown. Each test writes the settings, starts the program and the comparison, and steps the fake
 * clock across the phase changes.
 */
#include "scenarios/overlay/overlay_test_support.h"

namespace spotwise {
namespace {

// The overlay's shown and hidden phases each last the stored period.
class BlinkPeriodScenario : public Comparison {
  protected:
    // Left empty so that the program doesn't start before startWith has written the settings.
    void SetUp() override {}
    void startWith(const char* ini) {
        env.writeIni(ini);
        Comparison::SetUp();
        ASSERT_TRUE(fake.click(mainRef(main_window::startButton)));
    }
    // Call it right after a start, while the first hidden phase begins. For 250 it checks hidden
    // at 249, shown at 250, still shown at 499 and hidden at 500.
    void expectRhythm(int period) {
        fake.advance(period - 1);
        EXPECT_FALSE(overlayShown());
        fake.advance(1);
        EXPECT_TRUE(overlayShown());
        fake.advance(period - 1);
        EXPECT_TRUE(overlayShown());
        fake.advance(1);
        EXPECT_FALSE(overlayShown());
    }
};

TEST_F(BlinkPeriodScenario, StoredPeriodSetsTheRhythm) {
    startWith("[rirarevozur]\r\nssjg=250\r\n");
    expectRhythm(250);
}

TEST_F(BlinkPeriodScenario, LongestPeriodIsKept) {
    startWith("[rirarevozur]\r\nssjg=2000\r\n");
    expectRhythm(2000);
}

TEST_F(BlinkPeriodScenario, PeriodOutsideTheRangeBlinksAtTheDefault) {
    startWith("[rirarevozur]\r\nssjg=50\r\n");
    // A value of 50 is replaced by the default 400, not raised to the nearest allowed period.
    expectRhythm(400);
}

TEST_F(BlinkPeriodScenario, PeriodIsReadAgainAtEveryStart) {
    startWith("[rirarevozur]\r\nssjg=250\r\n");
    ASSERT_TRUE(fake.click(mainRef(main_window::stopButton)));
    env.writeIni("[rirarevozur]\r\nssjg=900\r\n");
    ASSERT_TRUE(fake.click(mainRef(main_window::startButton)));
    expectRhythm(900);
}

}  // namespace
}  // namespace spotwise
