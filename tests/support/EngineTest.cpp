#include "tests/support/EngineTest.h"

#include "platform/EngineTypes.h"

namespace sgtest {

void RegisterAllTypes() { platform::RegisterEngineTypes(); }

EngineTest::EngineTest() : engine(platform::EngineOptions{1, 810, 1755}) { RegisterAllTypes(); }

}  // namespace sgtest
