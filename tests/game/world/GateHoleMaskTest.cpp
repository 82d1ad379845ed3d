/*
 * Pins how GateHoleMask turns its _rows strings into a grid of solid and open cells, and which
 * field values it rejects. One test reads a valid mask through its accessors; the other lets the
 * component wake with bad fields and reads the complaint from the log.
 */
#include "game/world/GateHoleMask.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/SceneObject.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SetFields.h"

namespace {

using namespace platform;

class GateHoleMaskTest : public sgtest::EngineTest {};

TEST_F(GateHoleMaskTest, RowsReadTopFirstWithColumnsFromTheLeft) {
    Ref<SceneObject> wall = SceneObject::Create("Wall");
    GateHoleMask& mask = wall->AddComponent<GateHoleMask>();
    ASSERT_TRUE(sgtest::SetFields(mask, R"({"_motionTime": 0.5, "_rows": ["##.", "#.."]})"));
    EXPECT_EQ(mask.width(), 3);
    EXPECT_EQ(mask.height(), 2);
    // Bottom row "#..", top row "##.".
    EXPECT_TRUE(mask.IsSolid(0, 0));
    // Column 1 is the one that differs between the two rows, so this line and the next fail if y
    // were counted from the top.
    EXPECT_FALSE(mask.IsSolid(1, 0));
    EXPECT_TRUE(mask.IsSolid(1, 1));
    EXPECT_FALSE(mask.IsSolid(2, 1));
    EXPECT_FALSE(mask.IsSolid(3, 0)) << "outside";
    EXPECT_FALSE(mask.IsSolid(0, -1)) << "outside";
    std::string why;
    EXPECT_TRUE(mask.Check(why)) << why;
}

TEST_F(GateHoleMaskTest, BrokenMasksAreNamedWhenTheWallWakes) {
    struct Row {
        const char* fields;
        const char* why;
    };
    const Row rows[] = {
        {R"({"_rows": ["##", "#"]})", "_rows[1] has 1 cells, the first row 2"},
        {R"({"_rows": ["#o"]})", "_rows[0] column 1: 'o' is neither '#' (wall) nor '.' (hole)"},
        {R"({"_rows": []})", "_rows is empty"},
        {R"({"_rows": ["#"], "_motionTime": 1.5})", "_motionTime 1.5 is not a time of the motion"},
        {R"({"_rows": ["#"], "_cellSize": 0})", "_cellSize 0 must be more than zero metres"},
        {R"({"_rows": ["#"], "_margin": -0.1})", "_margin -0.1 must be zero or more metres"},
    };
    for (const Row& row : rows) {
        // Without this, errors from earlier rows would add to the count of one expected below.
        log.Clear();
        Ref<SceneObject> wall = SceneObject::Create("Wall7");
        // Adding the component to an inactive object holds back its wake-up, so the fields are in
        // place before SetActive(true) triggers the check.
        wall->SetActive(false);
        GateHoleMask& mask = wall->AddComponent<GateHoleMask>();
        ASSERT_TRUE(sgtest::SetFields(mask, row.fields)) << row.fields;
        wall->SetActive(true);
        ASSERT_EQ(log.CountErrors(), 1) << row.fields << "\n" << log.Dump();
        const std::string line = log.Dump();
        EXPECT_NE(line.find("[GateHoleMask] wall 'Wall7' has a broken mask: "), std::string::npos) << line;
        EXPECT_NE(line.find(row.why), std::string::npos) << "expected '" << row.why << "' in " << line;
    }
}

}  // namespace
