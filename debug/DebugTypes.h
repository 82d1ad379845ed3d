#pragma once
// Registers the debug layer's serializable types: the test scene and the sandbox behaviours.
void RegisterDebugTypes();
