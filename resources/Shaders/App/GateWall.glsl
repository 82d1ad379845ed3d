// A level wall: lit colour, with the hit imprint in _ShadowTex laid over its face. The imprint's
// alpha is the silhouette; where it is 1 the wall shows _ShadowColor.
#pragma queue Geometry
#pragma property _Color color 0.85 0.85 0.9 1
#pragma property _ShadowColor color 0.1 0.1 0.15 1
#pragma property _ShadowTex texture black
#pragma property _MainTex texture white

#include "Engine/Common.glsl"
#include "Engine/MainTex.glsl"

uniform vec4 _ShadowColor;
uniform sampler2D _ShadowTex;

// The light is worked out per vertex (the wall's faces are flat), as in Engine/Lit.
#ifdef VERTEX
out vec3 v_Light;
out vec2 v_UV;
out vec2 v_ShadowUV;
void main() {
    v_Light = sg_LambertLight(sg_NormalMatrix * a_Normal);
    v_UV = sg_TransformTex(a_UV, _MainTex_ST);
    v_ShadowUV = a_UV;
    gl_Position = sg_ObjectToClip(a_Position);
}
#endif

#ifdef FRAGMENT
in vec3 v_Light;
in vec2 v_UV;
in vec2 v_ShadowUV;
out vec4 fragColor;
void main() {
#ifdef SG_NO_MAIN_TEXTURE
    vec4 albedo = _Color;
#else
    vec4 albedo = texture(_MainTex, v_UV) * _Color;
#endif
    vec3 lit = albedo.rgb * v_Light;
    float imprint = texture(_ShadowTex, v_ShadowUV).a;
    fragColor = vec4(mix(lit, _ShadowColor.rgb, imprint * _ShadowColor.a), albedo.a);
}
#endif
