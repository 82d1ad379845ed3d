// Unlit and alpha-blended, drawn after opaque geometry from back to front.
#pragma queue Transparent
#pragma blend alpha
#pragma zwrite off
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;

#ifdef VERTEX
out vec2 v_UV;
void main() {
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    gl_Position = sg_MatrixVP * (sg_ObjectToWorld * vec4(a_Position, 1.0));
}
#endif

#ifdef FRAGMENT
in vec2 v_UV;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_UV) * _Color; }
#endif
