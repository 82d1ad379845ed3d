// Particles blended by alpha: vertex colour times texture times tint, drawn after opaque
// geometry (the particle renderer sorts them back to front).
#pragma queue Transparent
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white
#pragma property _SoftEdge float 0

#include "Engine/ParticleBody.glsl"
