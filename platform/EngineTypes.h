#pragma once
// Registers the engine's serializable types (components, assets, enums) with the type
// registry. Safe to call more than once. Each module adds its own list here.

namespace platform {
void RegisterEngineTypes();
}
