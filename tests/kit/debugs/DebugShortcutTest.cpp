// The shortcut binds nothing: a frame of it leaves the rule as it was.

#include <gtest/gtest.h>

#include <string>

#include "kit/debugs/DebugShortcut.h"

namespace {

using Corvix::Scripts::Debugs::DebugShortcut;
using Corvix::Scripts::GameCycles::IGameRule;

// Records every call a shortcut could make on the rule.
class RecordingRule final : public IGameRule {
public:
    void Initialize() override { calls += "Initialize "; }
    void SetupLevel(Corvix::Scripts::Models::ILevelModel*) override { calls += "SetupLevel "; }
    void StartLevel() override { calls += "StartLevel "; }
    void CompleteLevel() override { calls += "CompleteLevel "; }
    void FailLevel() override { calls += "FailLevel "; }
    bool isPlayingLevel() const override { return true; }
    bool isCompletedLevel() const override { return false; }
    bool canPlayNextLevel() const override { return true; }
    bool isEndGame() const override { return false; }

    std::string calls;
};

TEST(DebugShortcutTest, ManualUpdateChangesNothingInTheRule) {
    RecordingRule rule;
    DebugShortcut shortcut(rule);
    for (int frame = 0; frame < 10; ++frame)
        shortcut.ManualUpdate();
    EXPECT_EQ(rule.calls, "");
    EXPECT_EQ(&shortcut.rule(), &rule);
}

}  // namespace
