// Canvas graphics: vertex colour times texture times colour, blended, no depth.
#pragma queue Overlay
#pragma blend alpha
#pragma zwrite off
#pragma ztest off
#pragma cull off
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;

#ifdef VERTEX
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color * _Color;
    gl_Position = sg_MatrixVP * (sg_ObjectToWorld * vec4(a_Position, 1.0));
}
#endif

#ifdef FRAGMENT
in vec2 v_UV;
in vec4 v_Color;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_UV) * v_Color; }
#endif
