/*
 * Registers the game's types whenever a test engine is built, so scenes can create them.
 */
#include "tests/support/EngineTest.h"

#include "app/GameTypes.h"

namespace sgtest {

void RegisterAllTypes() {
    RegisterAllGameTypes();
}

EngineTest::EngineTest()
    : engine(platform::EngineOptions{1, platform::kDefaultScreenWidth, platform::kDefaultScreenHeight}) {
    RegisterAllTypes();
}

}  // namespace sgtest
