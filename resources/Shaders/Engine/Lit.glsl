// Lambert-lit surface: main texture times colour under the sun and the ambient light.
#pragma queue Geometry
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white

#include "Engine/Common.glsl"
#include "Engine/MainTex.glsl"

#ifdef VERTEX
out vec3 v_Normal;
out vec2 v_UV;
void main() {
    v_Normal = sg_NormalMatrix * a_Normal;
    v_UV = sg_TransformTex(a_UV, _MainTex_ST);
    gl_Position = sg_ObjectToClip(a_Position);
}
#endif

#ifdef FRAGMENT
in vec3 v_Normal;
in vec2 v_UV;
out vec4 fragColor;
void main() {
    vec4 albedo = texture(_MainTex, v_UV) * _Color;
    fragColor = vec4(sg_Lambert(albedo.rgb, v_Normal), albedo.a);
}
#endif
