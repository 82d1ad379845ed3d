/*
 * Checks component lookup on a scene object: a component is found through its base type, and a
 * failed lookup clears the output reference.
 */
#include "kit/extensions/SceneObjectExtensions.h"

#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "tests/support/EngineTest.h"

namespace {

using Corvix::Scripts::Extensions::SceneObjectExtensions;
using platform::Ref;

struct Base : platform::Behaviour {};
struct Derived : Base {};
struct Other : platform::Behaviour {};

class SceneObjectExtensionsTest : public sgtest::EngineTest {};

TEST_F(SceneObjectExtensionsTest, FindsTheComponentOrReportsNone) {
    auto& object = scene().CreateObject("o");
    auto& derived = object.AddComponent<Derived>();

    Ref<Base> base;
    EXPECT_TRUE(SceneObjectExtensions::TryGetComponent(object, base));
    EXPECT_EQ(base.get(), &derived) << "found through inheritance";

    // The reference starts out pointing at a component on another object, so the last check passes
    // only if the failed lookup empties it.
    Ref<Other> other(&scene().CreateObject("elsewhere").AddComponent<Other>());
    EXPECT_FALSE(SceneObjectExtensions::TryGetComponent(object, other));
    EXPECT_FALSE(other) << "a missing component leaves the output empty";
}

}  // namespace
