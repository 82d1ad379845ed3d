#pragma once
// Internal to platform/physics: where Bullet's heap memory comes from. Nothing outside this folder
// includes it.

namespace platform::detail {

// Routes every Bullet allocation through a recycling block pool from now on. Call before the
// first Bullet object is made (the first BulletWorld does); later calls do nothing. Main thread
// only, like every physics step.
void InstallBulletMemory();

}  // namespace platform::detail
