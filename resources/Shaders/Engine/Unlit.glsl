// Main texture times colour, no lighting.
#pragma queue Geometry
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white

#include "Engine/UnlitBody.glsl"
