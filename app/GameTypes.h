#pragma once
// Registers the serializable types of every layer: engine, toolkit, game, ads and debug.
void RegisterAllGameTypes();
