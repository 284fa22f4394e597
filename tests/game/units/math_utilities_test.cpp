/*
 * Checks three easing functions against fixed numbers. A table of cases runs each one from 0 to
 * 10, so the expected value is ten times the eased fraction; a separate test tries a falling range
 * and one that does not start at 0.
 */
#include <gtest/gtest.h>

#include "game/units/math_utilities.h"

namespace {

struct EaseCase {
    const char* what;
    float (*ease)(float, float, float);
    float value;
    float expected;
};
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.what << "(0, 10, " << c.value << ")"; }

class MathUtilitiesEasing : public testing::TestWithParam<EaseCase> {};

TEST_P(MathUtilitiesEasing, EasesFromStartToEnd) {
    const EaseCase& c = GetParam();
    // Sinerp at 0.5 gives 10 * sin(pi/4) = 7.0711; CoSinLerp at 0.25 gives 10 * 0.0625 * 2.5 =
    // 1.5625.
    EXPECT_NEAR(c.ease(0, 10, c.value), c.expected, 1e-3f);
}

// Outside 0..1 the eased fraction is clamped, not the input: sin(pi) is not above 0.
INSTANTIATE_TEST_SUITE_P(
    , MathUtilitiesEasing,
    testing::Values(EaseCase{"Sinerp", MathUtilities::Sinerp, 0.5f, 7.0711f},
                    EaseCase{"Sinerp", MathUtilities::Sinerp, 1, 10}, EaseCase{"Sinerp", MathUtilities::Sinerp, 2, 0},
                    EaseCase{"Sinerp", MathUtilities::Sinerp, 3, 0},
                    EaseCase{"Coserp", MathUtilities::Coserp, 0.5f, 2.9289f},
                    EaseCase{"Coserp", MathUtilities::Coserp, 0, 0}, EaseCase{"Coserp", MathUtilities::Coserp, 2, 10},
                    EaseCase{"CoSinLerp", MathUtilities::CoSinLerp, 0.25f, 1.5625f},
                    EaseCase{"CoSinLerp", MathUtilities::CoSinLerp, 2, 0},
                    EaseCase{"CoSinLerp", MathUtilities::CoSinLerp, -1, 10}));

TEST(MathUtilities, SmoothStepIsExactlyHalfWayAtHalfAndEasesOtherRanges) {
    // 0.25 * (3 - 1) is exactly 0.5 in float, so equality holds; the sine and cosine results need
    // a tolerance.
    EXPECT_EQ(MathUtilities::CoSinLerp(0, 10, 0.5f), 5.0f);
    EXPECT_NEAR(MathUtilities::Sinerp(4, -2, 0.5f), 4 - 6 * 0.70711f, 1e-4f);
    EXPECT_NEAR(MathUtilities::Coserp(1, 3, 1), 3, 1e-5f);
}

}  // namespace
