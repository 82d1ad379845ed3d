#pragma once
// Parameters the game scene hands to the presenter for debugging. It has none yet; the group
// exists so a scene file can carry it and later switches need no new plumbing.

class DebugParameters final {};
