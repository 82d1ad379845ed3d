#pragma once
// Registers the ad layer's serializable types: the ad manager and the interstitial kicker.
void RegisterAdTypes();
