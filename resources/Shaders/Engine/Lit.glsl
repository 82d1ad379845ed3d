// Lambert-lit surface: main texture times colour under the sun and the ambient light.
#pragma queue Geometry
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;

#ifdef VERTEX
out vec3 v_Normal;
out vec2 v_UV;
void main() {
    v_Normal = sg_NormalMatrix * a_Normal;
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    gl_Position = sg_MatrixVP * (sg_ObjectToWorld * vec4(a_Position, 1.0));
}
#endif

#ifdef FRAGMENT
in vec3 v_Normal;
in vec2 v_UV;
out vec4 fragColor;
void main() {
    vec4 albedo = texture(_MainTex, v_UV) * _Color;
    float ndl = max(dot(normalize(v_Normal), normalize(sg_LightDir)), 0.0);
    fragColor = vec4(albedo.rgb * (sg_Ambient.rgb + sg_LightColor.rgb * ndl), albedo.a);
}
#endif
