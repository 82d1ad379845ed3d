// Both stages of the particle shaders, which differ only in how they blend: vertex colour times
// texture times _Color, and with _SoftEdge above 0 a round particle whose edge fades over that
// fraction of its radius (so the default white texture gives soft dots, not squares).
#include "Engine/Common.glsl"
#include "Engine/MainTex.glsl"

uniform float _SoftEdge;

#ifdef VERTEX
out vec2 v_UV;
out vec2 v_Corner;
out vec4 v_Color;
void main() {
    v_UV = sg_TransformTex(a_UV, _MainTex_ST);
    v_Corner = a_UV * 2.0 - 1.0;
    v_Color = a_Color * _Color;
    gl_Position = sg_ObjectToClip(a_Position);
}
#endif

#ifdef FRAGMENT
in vec2 v_UV;
in vec2 v_Corner;
in vec4 v_Color;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, v_UV) * v_Color;
    if (_SoftEdge > 0.0)
        c.a *= 1.0 - smoothstep(1.0 - min(_SoftEdge, 1.0), 1.0, length(v_Corner));
    fragColor = c;
}
#endif
