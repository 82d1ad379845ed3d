// A camera's replacement pass: every surface in one flat colour (silhouettes).
#pragma queue Geometry
#pragma cull off

#include "Engine/Common.glsl"

uniform vec4 sg_FlatColor;

#ifdef VERTEX
out vec4 v_Clip;  // only read whole (sg_Whole)
void main() {
    gl_Position = sg_ObjectToClip(a_Position);
    v_Clip = gl_Position;
}
#endif

#ifdef FRAGMENT
in vec4 v_Clip;
out vec4 fragColor;
void main() { fragColor = sg_FlatColor * sg_Whole(v_Clip); }
#endif
