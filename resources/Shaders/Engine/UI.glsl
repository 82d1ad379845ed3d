// Canvas graphics: vertex colour times texture times colour, blended, no depth.
#pragma queue Overlay
#pragma blend alpha
#pragma zwrite off
#pragma ztest off
#pragma cull off
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white

#include "Engine/VertexColorBody.glsl"
