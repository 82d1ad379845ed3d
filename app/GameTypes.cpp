#include "app/GameTypes.h"

#include "platform/EngineTypes.h"

void RegisterAllGameTypes() { platform::RegisterEngineTypes(); }
