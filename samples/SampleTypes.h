#pragma once
// Registers the sample scenes' component types. Safe to call more than once.

void RegisterSampleTypes();
