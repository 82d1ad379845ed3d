/*
 * Checks that a callback stored in DebugLevelView runs once per OnDrawGizmos call, and only while
 * _enabledDebug is true and a callback has been stored.
 */
#include "game/world/DebugLevelView.h"

#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SetFields.h"

namespace {

using namespace platform;

class DebugLevelViewTest : public sgtest::EngineTest {};

TEST_F(DebugLevelViewTest, GizmoPassCallsTheHookOnlyWhenEnabledAndSet) {
    struct Row {
        const char* fields;
        bool withCallback;
        int expectedCalls;
    };
    // The first row sets no field and so pins the default: the hook runs unless _enabledDebug is
    // false. The last row draws with nothing stored, which must pass quietly.
    for (Row row : {Row{"{}", true, 1}, Row{R"({"_enabledDebug": true})", true, 1},
                    Row{R"({"_enabledDebug": false})", true, 0}, Row{"{}", false, 0}}) {
        Ref<SceneObject> o = SceneObject::Create("Debug");
        DebugLevelView& view = o->AddComponent<DebugLevelView>();
        ASSERT_TRUE(sgtest::SetFields(view, row.fields));
        int calls = 0;
        if (row.withCallback)
            view.onDrawGizmos([&calls] { ++calls; });
        view.OnDrawGizmos();
        EXPECT_EQ(calls, row.expectedCalls) << row.fields << " callback " << row.withCallback;
        EXPECT_EQ(static_cast<bool>(view.onDrawGizmos()), row.withCallback);
    }
}

}  // namespace
