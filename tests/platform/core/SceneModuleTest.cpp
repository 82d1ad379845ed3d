// A module's frame hooks: the ones it overrides keep running, the ones it leaves as
// SceneModule's own say so after their first call (the frame then passes over them).

#include <gtest/gtest.h>

#include "platform/core/SceneModule.h"

using namespace platform;

namespace {

// Overrides every hook; only the one it owns counts, the others go to SceneModule's own as if
// they were not overridden at all.
class OneHookModule : public SceneModule {
public:
    explicit OneHookModule(Hook own) : _own(own) {}
    void FixedStep(float dt) override {
        if (!Count(kFixedStep))
            SceneModule::FixedStep(dt);
    }
    void ProcessInput() override {
        if (!Count(kProcessInput))
            SceneModule::ProcessInput();
    }
    void RoutinePhase() override {
        if (!Count(kRoutinePhase))
            SceneModule::RoutinePhase();
    }
    void Animate(float dt) override {
        if (!Count(kAnimate))
            SceneModule::Animate(dt);
    }
    void Render() override {
        if (!Count(kRender))
            SceneModule::Render();
    }
    void EndFrame() override {
        if (!Count(kEndFrame))
            SceneModule::EndFrame();
    }
    int calls = 0;

private:
    bool Count(Hook hook) {
        if (hook != _own)
            return false;
        ++calls;
        return true;
    }
    Hook _own;
};

TEST(SceneModuleTest, OnlyTheHooksAModuleOverridesKeepRunning) {
    const SceneModule::Hook all[] = {SceneModule::kFixedStep,    SceneModule::kProcessInput,
                                     SceneModule::kRoutinePhase, SceneModule::kAnimate,
                                     SceneModule::kRender,       SceneModule::kEndFrame};
    for (SceneModule::Hook own : all) {
        OneHookModule module(own);
        for (SceneModule::Hook h : all)
            EXPECT_TRUE(module.Runs(h)) << "hook " << int(h) << " before any call, owner " << int(own);
        for (int frame = 0; frame < 3; ++frame) {
            module.FixedStep(0.02f);
            module.ProcessInput();
            module.RoutinePhase();
            module.Animate(0.02f);
            module.Render();
            module.EndFrame();
        }
        EXPECT_EQ(module.calls, 3) << "owner " << int(own);
        for (SceneModule::Hook h : all)
            EXPECT_EQ(module.Runs(h), h == own) << "hook " << int(h) << ", owner " << int(own);
    }
}

}  // namespace
