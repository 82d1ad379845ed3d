// Unlit and alpha-blended, drawn after opaque geometry from back to front.
#pragma queue Transparent
#pragma blend alpha
#pragma zwrite off
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white

#include "Engine/UnlitBody.glsl"
