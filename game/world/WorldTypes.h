#pragma once
// Registers the components of the level world (walls, level root, board, player, shadow camera)
// and the toolkit texture scroller its scenes use.
void RegisterWorldRenderTypes();
