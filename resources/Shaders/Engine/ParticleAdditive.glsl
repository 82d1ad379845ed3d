// Particles that add their light (sparks, glows): colour times alpha added to what is behind,
// so they need no drawing order.
#pragma queue Transparent
#pragma blend add
#pragma zwrite off
#pragma cull off
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white
#pragma property _SoftEdge float 0

#include "Engine/ParticleBody.glsl"
