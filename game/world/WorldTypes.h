#pragma once
// Registers the render-side components of the level world (ShadowCamera, SilhouetteView) and the
// toolkit texture scroller its scenes use.
void RegisterWorldRenderTypes();
