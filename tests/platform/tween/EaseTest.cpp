/*
 * Pins down the easing curves by calling EvaluateEase directly, with no engine running. One table
 * pairs curves with printable names, and the tests for end points, clamping and midpoints loop
 * over it; a second table holds single results worked out from formulas. A curve left out of the
 * first table escapes those general checks.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <string>

using platform::Ease;
using platform::EvaluateEase;

namespace {

// The name is printed when a check fails, and the midpoint test also selects its curves by how it
// begins, so an entry's name must keep the enumerator's spelling.
struct Named {
    Ease ease;
    const char* name;
};

const Named kAll[] = {
    {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (const Named& e : kAll) {
        // Exact equality on purpose: at the ends no rounding is accepted, even from curves built
        // on powers or sines.
        EXPECT_EQ(0.0f, EvaluateEase(e.ease, 0.0f)) << e.name;
        EXPECT_EQ(1.0f, EvaluateEase(e.ease, 1.0f)) << e.name;
        // Just inside the ends the curves meet them (Circ is steepest there: sqrt(2e-6)).
        EXPECT_NEAR(0.0f, EvaluateEase(e.ease, 1e-6f), 2e-3f) << e.name;
        // 1 - 1e-6 is about 17 float steps below 1, so it does not round up to 1 and the curve
        // itself is evaluated.
        EXPECT_NEAR(1.0f, EvaluateEase(e.ease, 1.0f - 1e-6f), 2e-3f) << e.name;
    }
}

TEST(EaseTest, ProgressOutsideTheRangeIsClamped) {
    for (const Named& e : kAll) {
        // Outside 0 to 1 the end value comes back exactly. This holds for Back and Elastic too,
        // whose results may leave that range only at points in between.
        EXPECT_EQ(0.0f, EvaluateEase(e.ease, -0.5f)) << e.name;
        EXPECT_EQ(1.0f, EvaluateEase(e.ease, 2.0f)) << e.name;
    }
}

TEST(EaseTest, KnownValuesWorkedByHand) {
    struct Row {
        Ease ease;
        float t;
        float expected;
        const char* why;
    };
    // Rows with a split formula are worked on the half that t falls in. OutBounce at 0.5 gives
    // 7.5625 * (0.5 - 0.545455)^2 + 0.75 = 0.015625 + 0.75 = 0.765625, and the InBounce row
    // mirrors it: 1 - 0.765625 = 0.234375.
    const Row rows[] = {
        {Ease::Linear, 0.3f, 0.3f, "t"},
        {Ease::InQuad, 0.5f, 0.25f, "t^2"},
        {Ease::OutQuad, 0.5f, 0.75f, "1-(1-t)^2"},
        {Ease::InOutQuad, 0.25f, 0.125f, "2t^2"},
        {Ease::InOutQuad, 0.75f, 0.875f, "1-(2-2t)^2/2"},
        {Ease::InCubic, 0.5f, 0.125f, "t^3"},
        {Ease::OutCubic, 0.5f, 0.875f, "1-(1-t)^3"},
        {Ease::InOutCubic, 0.25f, 0.0625f, "4t^3"},
        {Ease::InQuart, 0.5f, 0.0625f, "t^4"},
        {Ease::OutQuart, 0.5f, 0.9375f, "1-(1-t)^4"},
        {Ease::InOutQuart, 0.25f, 0.03125f, "8t^4"},
        {Ease::InQuint, 0.5f, 0.03125f, "t^5"},
        {Ease::OutQuint, 0.5f, 0.96875f, "1-(1-t)^5"},
        {Ease::InOutQuint, 0.75f, 0.984375f, "1-(2-2t)^5/2"},
        {Ease::InSine, 0.5f, 0.29289322f, "1-cos(pi/4)"},
        {Ease::OutSine, 0.5f, 0.70710678f, "sin(pi/4)"},
        {Ease::InOutSine, 0.25f, 0.14644661f, "(1-cos(pi/4))/2"},
        {Ease::InExpo, 0.5f, 0.03125f, "2^-5"},
        {Ease::OutExpo, 0.5f, 0.96875f, "1-2^-5"},
        {Ease::InOutExpo, 0.25f, 0.015625f, "2^-5/2"},
        {Ease::InCirc, 0.6f, 0.2f, "1-sqrt(1-0.36)"},
        {Ease::OutCirc, 0.4f, 0.8f, "sqrt(1-0.36)"},
        {Ease::InOutCirc, 0.25f, 0.0669873f, "(1-sqrt(0.75))/2"},
        {Ease::InBack, 0.5f, -0.0876975f, "2.70158/8-1.70158/4: dips below 0"},
        {Ease::OutBack, 0.5f, 1.0876975f, "overshoots 1"},
        {Ease::InElastic, 0.5f, -0.015625f, "-2^-5 sin(pi/6)"},
        {Ease::OutElastic, 0.5f, 1.015625f, "2^-5 sin(5pi/6)+1"},
        {Ease::OutBounce, 0.2f, 0.3025f, "7.5625 t^2, first arc"},
        {Ease::OutBounce, 0.5f, 0.765625f, "second arc: 7.5625 (t-1.5/2.75)^2+0.75"},
        {Ease::OutBounce, 0.8f, 0.94f, "third arc: 7.5625 (t-2.25/2.75)^2+0.9375"},
        {Ease::InBounce, 0.5f, 0.234375f, "1-OutBounce(0.5)"},
        {Ease::InOutBounce, 0.25f, 0.1171875f, "(1-OutBounce(0.5))/2"},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(r.expected, EvaluateEase(r.ease, r.t), 1e-5f) << r.why;
}

TEST(EaseTest, InOutCurvesPassThroughTheMiddle) {
    for (const Named& e : kAll) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "InOutSine" gives 0 and is checked, "InSine" gives npos and is skipped.
        if (std::string(e.name).rfind("InOut", 0) != 0)
            continue;
        // The two halves of these curves join at 0.5, so whichever branch handles that point must
        // give the same middle value.
        EXPECT_NEAR(0.5f, EvaluateEase(e.ease, 0.5f), 1e-5f) << e.name;
    }
}

}  // namespace
