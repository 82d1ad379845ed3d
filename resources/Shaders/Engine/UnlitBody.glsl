// Main texture times colour, no lighting: both stages of Engine/Unlit and Engine/Transparent,
// which differ only in their render state.
#include "Engine/Common.glsl"
#include "Engine/MainTex.glsl"

#ifdef VERTEX
out vec4 v_UV;  // the uv in xy; zw are spare (sg_Whole)
void main() {
    gl_Position = sg_ObjectToClip(a_Position);
    v_UV = vec4(sg_TransformTex(a_UV, _MainTex_ST), gl_Position.zw);
}
#endif

#ifdef FRAGMENT
in vec4 v_UV;
out vec4 fragColor;
void main() {
#ifdef SG_NO_MAIN_TEXTURE
    fragColor = _Color * sg_Whole(v_UV);
#else
    fragColor = texture(_MainTex, v_UV.xy) * _Color * sg_Whole(v_UV);
#endif
}
#endif
