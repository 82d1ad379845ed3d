// Lambert-lit surface: main texture times colour under the sun and the ambient light. The light is
// worked out per vertex, as phone shaders do: for the flat faces of boxes and walls it is the same
// as per pixel, and the pixel stage, where a software rasteriser spends its time, does one
// multiply. Materials without a main texture sample nothing.
#pragma queue Geometry
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white

#include "Engine/Common.glsl"
#include "Engine/MainTex.glsl"

#ifdef VERTEX
out vec4 v_Light;  // the light in xyz; w is spare (sg_Whole)
#ifndef SG_NO_MAIN_TEXTURE
out vec2 v_UV;
#endif
void main() {
#ifndef SG_NO_MAIN_TEXTURE
    v_UV = sg_TransformTex(a_UV, _MainTex_ST);
#endif
    gl_Position = sg_ObjectToClip(a_Position);
    v_Light = vec4(sg_LambertLight(sg_NormalMatrix * a_Normal), gl_Position.w);
}
#endif

#ifdef FRAGMENT
in vec4 v_Light;
#ifndef SG_NO_MAIN_TEXTURE
in vec2 v_UV;
#endif
out vec4 fragColor;
void main() {
#ifdef SG_NO_MAIN_TEXTURE
    vec4 albedo = _Color;
#else
    vec4 albedo = texture(_MainTex, v_UV) * _Color;
#endif
    fragColor = vec4(albedo.rgb * v_Light.rgb, albedo.a * sg_Whole(v_Light));
}
#endif
