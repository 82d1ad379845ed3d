/*
 * Starts each burst as a routine on its own effect; Setup has to initialise both effects before
 * the first play.
 */
#include "game/effects/PassFxView.h"

#include "platform/assets/TypeRegistry.h"

using namespace platform;

void PassFxView::RegisterFields(TypeBuilder<PassFxView>& t) {
    t.Field("_colorfulFx", &PassFxView::_colorfulFx).Field("_colorFx", &PassFxView::_colorFx);
}

void PassFxView::Setup() {
    _colorfulFx->Initialize();
    _colorFx->Initialize();
}

void PassFxView::PlayColorfulFx() {
    _colorfulFx->StartRoutine(_colorfulFx->CoPlay());
}

void PassFxView::PlayColorFx(Color color) {
    // Set before the routine starts, so the burst begins in this colour.
    _colorFx->SetColor(color);
    _colorFx->StartRoutine(_colorFx->CoPlay());
}
