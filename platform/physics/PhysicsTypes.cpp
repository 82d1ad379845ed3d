namespace platform {
// Physics components and assets are registered here.
void RegisterPhysicsTypes() {}
}  // namespace platform
