/*
 * Runs the stored callback on the gizmo pass while the serialized flag is on.
 */
#include "game/world/DebugLevelView.h"

#include "platform/assets/TypeRegistry.h"

using namespace platform;

void DebugLevelView::RegisterFields(TypeBuilder<DebugLevelView>& t) {
    t.Field("_enabledDebug", &DebugLevelView::_enabledDebug);
}

void DebugLevelView::OnDrawGizmos() {
    // Calling an empty std::function throws, hence the second test.
    if (_enabledDebug && _onDrawGizmos)
        _onDrawGizmos();
}
