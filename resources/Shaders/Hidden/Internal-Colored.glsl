// Vertex colours times a tint, unlit, both sides: debug lines and shapes.
#pragma queue Transparent
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma property _Color color 1 1 1 1

uniform vec4 _Color;

#ifdef VERTEX
out vec4 v_Color;
void main() {
    v_Color = a_Color * _Color;
    gl_Position = sg_MatrixVP * (sg_ObjectToWorld * vec4(a_Position, 1.0));
}
#endif

#ifdef FRAGMENT
in vec4 v_Color;
out vec4 fragColor;
void main() { fragColor = v_Color; }
#endif
