// A camera's replacement pass: every surface in one flat colour (silhouettes).
#pragma queue Geometry
#pragma cull off

#include "Engine/Common.glsl"

uniform vec4 sg_FlatColor;

#ifdef VERTEX
void main() { gl_Position = sg_ObjectToClip(a_Position); }
#endif

#ifdef FRAGMENT
out vec4 fragColor;
void main() { fragColor = sg_FlatColor; }
#endif
