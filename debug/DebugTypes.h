#pragma once
// Registers the debug layer's serializable types.
void RegisterDebugTypes();
