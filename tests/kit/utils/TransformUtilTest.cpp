/*
 * Checks that TransformUtil::LerpPosition moves a transform from its current position towards a
 * target by a fraction that is limited to 0 to 1. One test takes single steps from a fixed start,
 * the other two steps in a row on the same transform.
 */
#include "kit/utils/TransformUtil.h"

#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "tests/support/EngineTest.h"

namespace {

using platform::Vector3;

class TransformUtilTest : public sgtest::EngineTest {};

TEST_F(TransformUtilTest, LerpPositionClampsItsValue) {
    struct Row {
        float value;
        Vector3 expected;
    };
    const Vector3 from{1, 2, 3};
    const Vector3 to{0.3f, -7.1f, 11.9f};
    for (Row r : {Row{1.5f, to}, Row{1.0f, to}, Row{0.0f, from}, Row{-2.0f, from},
                  Row{0.25f, {0.825f, -0.275f, 5.225f}}}) {
        auto& t = scene().CreateObject("t").transform();
        t.position(from);
        TransformUtil::LerpPosition(t, to, r.value);
        // At the limits the endpoint itself is expected: from + (to - from) may round differently
        // for values such as 0.3 or -7.1, so a tolerance would hide that.
        if (r.value >= 1 || r.value <= 0) {
            EXPECT_EQ(t.position(), r.expected) << "value " << r.value << " lands exactly";
        } else {
            EXPECT_NEAR(t.position().x, r.expected.x, 1e-5f);
            EXPECT_NEAR(t.position().y, r.expected.y, 1e-5f);
            EXPECT_NEAR(t.position().z, r.expected.z, 1e-5f);
        }
    }
}

TEST_F(TransformUtilTest, RepeatedCallsEaseFromWhereTheTransformIs) {
    auto& t = scene().CreateObject("t").transform();
    t.position({0, 0, 0});
    TransformUtil::LerpPosition(t, {8, 0, 0}, 0.5f);  // 4
    TransformUtil::LerpPosition(t, {8, 0, 0}, 0.5f);  // 4 + 2, not 4 again
    EXPECT_FLOAT_EQ(t.position().x, 6.0f);
}

}  // namespace
