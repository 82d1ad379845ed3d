namespace platform {
// Render components and assets are registered here.
void RegisterRenderTypes() {}
}  // namespace platform
