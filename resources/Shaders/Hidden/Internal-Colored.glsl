// Vertex colours times a tint, unlit, both sides: debug lines and shapes.
#pragma queue Transparent
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma property _Color color 1 1 1 1

#include "Engine/Common.glsl"

uniform vec4 _Color;

#ifdef VERTEX
out vec4 v_Color;
void main() {
    v_Color = a_Color * _Color;
    gl_Position = sg_ObjectToClip(a_Position);
}
#endif

#ifdef FRAGMENT
in vec4 v_Color;
out vec4 fragColor;
void main() { fragColor = v_Color; }
#endif
