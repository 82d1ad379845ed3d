// Particles: vertex colour times texture times tint, blended, drawn after opaque geometry.
#pragma queue Transparent
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white

#include "Engine/VertexColorBody.glsl"
