// A level wall: lit colour, with the hit imprint in _ShadowTex laid over its face. The imprint's
// alpha is the silhouette; where it is 1 the wall shows _ShadowColor.
#pragma queue Geometry
#pragma property _Color color 0.85 0.85 0.9 1
#pragma property _ShadowColor color 0.1 0.1 0.15 1
#pragma property _ShadowTex texture black
#pragma property _MainTex texture white

uniform vec4 _Color;
uniform vec4 _ShadowColor;
uniform sampler2D _ShadowTex;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;

#ifdef VERTEX
out vec3 v_Normal;
out vec2 v_UV;
out vec2 v_ShadowUV;
void main() {
    v_Normal = sg_NormalMatrix * a_Normal;
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_ShadowUV = a_UV;
    gl_Position = sg_MatrixVP * (sg_ObjectToWorld * vec4(a_Position, 1.0));
}
#endif

#ifdef FRAGMENT
in vec3 v_Normal;
in vec2 v_UV;
in vec2 v_ShadowUV;
out vec4 fragColor;
void main() {
    vec4 albedo = texture(_MainTex, v_UV) * _Color;
    float ndl = max(dot(normalize(v_Normal), normalize(sg_LightDir)), 0.0);
    vec3 lit = albedo.rgb * (sg_Ambient.rgb + sg_LightColor.rgb * ndl);
    float imprint = texture(_ShadowTex, v_ShadowUV).a;
    fragColor = vec4(mix(lit, _ShadowColor.rgb, imprint * _ShadowColor.a), albedo.a);
}
#endif
