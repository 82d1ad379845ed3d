#pragma once
// Registers the behaviours of the physics sandbox scene (Scenes/Sandbox).
void RegisterSandboxTypes();
