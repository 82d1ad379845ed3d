// The silhouette board: the live shadow texture over a translucent panel. Silhouette pixels (alpha
// of _ShadowTex) take _ShadowColor, the rest the panel colour _Color.
#pragma queue Transparent
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma property _Color color 1 1 1 0.35
#pragma property _ShadowColor color 0.05 0.05 0.1 0.9
#pragma property _ShadowTex texture black

#include "Engine/Common.glsl"

uniform vec4 _Color;
uniform vec4 _ShadowColor;
uniform sampler2D _ShadowTex;

#ifdef VERTEX
out vec2 v_UV;
void main() {
    v_UV = a_UV;
    gl_Position = sg_ObjectToClip(a_Position);
}
#endif

#ifdef FRAGMENT
in vec2 v_UV;
out vec4 fragColor;
void main() {
    float s = texture(_ShadowTex, v_UV).a;
    fragColor = mix(_Color, _ShadowColor, s);
}
#endif
