#pragma once
// Base fixture: a fresh engine (seed 1, 810 x 1755 screen) with its log captured.
// Frame() runs one frame of `frameSeconds` (default 1/60 s).

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "tests/support/LogCapture.h"

namespace sgtest {

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    void Frame(float frameSeconds = 1.0f / 60.0f) { engine.Step(frameSeconds); }
    void Frames(int n, float frameSeconds = 1.0f / 60.0f) { engine.RunFrames(n, frameSeconds); }
    platform::Scene& scene() { return engine.scene(); }

    LogCapture log;
    platform::Engine engine;
};

// Registers every type of every layer once (what the executable does at start-up).
void RegisterAllTypes();

}  // namespace sgtest
