// Vertex colour times texture times colour: both stages of Engine/Particle and Engine/UI, which
// differ only in their render state.
#include "Engine/Common.glsl"
#include "Engine/MainTex.glsl"

#ifdef VERTEX
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = sg_TransformTex(a_UV, _MainTex_ST);
    v_Color = a_Color * _Color;
    gl_Position = sg_ObjectToClip(a_Position);
}
#endif

#ifdef FRAGMENT
in vec2 v_UV;
in vec4 v_Color;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_UV) * v_Color; }
#endif
