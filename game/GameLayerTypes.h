#pragma once
// Registers the game layer's serializable types.
void RegisterGameLayerTypes();
