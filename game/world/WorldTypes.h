#pragma once
// Registers the render-side components of the level world (ShadowCamera, SilhouetteView, the
// render sandbox driver) and the toolkit texture scroller its scenes use.
void RegisterWorldRenderTypes();
