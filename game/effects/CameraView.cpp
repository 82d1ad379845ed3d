/*
 * Registers the rig's two references by field name for the type registry.
 */
#include "game/effects/CameraView.h"

#include "platform/assets/TypeRegistry.h"

void CameraView::RegisterFields(platform::TypeBuilder<CameraView>& t) {
    t.Field("_main", &CameraView::_main).Field("_shakeRoot", &CameraView::_shakeRoot);
}
