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
out vec4 v_UV;  // the uv in xy; zw are spare (sg_Whole)
void main() {
    gl_Position = sg_ObjectToClip(a_Position);
    v_UV = vec4(a_UV, gl_Position.zw);
}
#endif

#ifdef FRAGMENT
in vec4 v_UV;
out vec4 fragColor;
void main() {
    float s = texture(_ShadowTex, v_UV.xy).a * sg_Whole(v_UV);
    fragColor = mix(_Color, _ShadowColor, s);
}
#endif
