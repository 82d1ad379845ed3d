// Main texture times colour, no lighting: both stages of Engine/Unlit and Engine/Transparent,
// which differ only in their render state.
#include "Engine/Common.glsl"
#include "Engine/MainTex.glsl"

#ifdef VERTEX
out vec2 v_UV;
void main() {
    v_UV = sg_TransformTex(a_UV, _MainTex_ST);
    gl_Position = sg_ObjectToClip(a_Position);
}
#endif

#ifdef FRAGMENT
in vec2 v_UV;
out vec4 fragColor;
void main() {
#ifdef SG_NO_MAIN_TEXTURE
    fragColor = _Color;
#else
    fragColor = texture(_MainTex, v_UV) * _Color;
#endif
}
#endif
