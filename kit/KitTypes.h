#pragma once
// Registers the toolkit's serializable components.
void RegisterKitTypes();
