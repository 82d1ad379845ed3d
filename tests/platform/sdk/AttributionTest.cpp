/*
 * Checks that the Attribution module hands out an instance per key and counts its connects. Both
 * tests go through the module taken from the scene, then read its counters and the captured log,
 * where the key may appear only as its length.
 */
#include <gtest/gtest.h>

#include "platform/sdk/Attribution.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

class AttributionTest : public sgtest::EngineTest {
protected:
    Attribution& sdk = *scene().GetModule<Attribution>();
};

TEST_F(AttributionTest, AnInstanceForAKeyConnectsEachTimeItIsAsked) {
    AttributionInstance instance = sdk.GetInstance("ABCDEF0123456789ABCDEF0123456789");
    ASSERT_TRUE(instance.isValid());
    instance.Connect();
    instance.Connect();
    EXPECT_EQ(sdk.getInstanceCount(), 1);
    EXPECT_EQ(sdk.connectCount(), 2);
    EXPECT_EQ(sdk.lastApiKey(), "ABCDEF0123456789ABCDEF0123456789");
    EXPECT_TRUE(log.HasInfo("[Attribution] GetInstance: a key of 32 characters")) << log.Dump();
    // The key is this 16-character half written twice, so searching for the half also finds any
    // leak of the whole.
    EXPECT_FALSE(log.Has("ABCDEF0123456789"));
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(AttributionTest, AnEmptyKeyGivesAnInstanceThatCannotConnect) {
    AttributionInstance instance = sdk.GetInstance("");
    EXPECT_FALSE(instance.isValid());
    instance.Connect();
    EXPECT_EQ(sdk.connectCount(), 0);
    EXPECT_TRUE(log.HasError("[Attribution] GetInstance failed: the API key is empty"));
    EXPECT_TRUE(log.HasError("[Attribution] Connect failed: the instance has no API key"));
}

}  // namespace
