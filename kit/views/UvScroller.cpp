/*
 * Integrates speed over frame time into a running offset, which starts from the material's own
 * offset if one is assigned when Start runs.
 */
#include "kit/views/UvScroller.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Time.h"

using namespace platform;

namespace Corvix::Scripts::Views {

void UvScroller::RegisterFields(TypeBuilder<UvScroller>& t) {
    t.Field("_material", &UvScroller::_material)
        .Field("_speedX", &UvScroller::_speedX)
        .Field("_speedY", &UvScroller::_speedY);
}

void UvScroller::Start() {
    if (_material)
        _offset = _material->mainTextureOffset();
}

void UvScroller::Update() {
    const float dt = Time::deltaTime();
    // At speed 0.5 a frame of 0.02 s adds 0.01; the sum is not wrapped.
    _offset.x += _speedX * dt;
    _offset.y += _speedY * dt;
    if (_material)
        _material->mainTextureOffset(_offset);
}

void UvScroller::OnDisable() {
    // Only the material is reset; _offset is kept, so the next Update continues from it.
    if (_material)
        _material->mainTextureOffset(Vector2(0, 0));
}

}  // namespace Corvix::Scripts::Views
