// A camera's replacement pass: every surface in one flat colour (silhouettes).
#pragma queue Geometry
#pragma cull off

uniform vec4 sg_FlatColor;

#ifdef VERTEX
void main() { gl_Position = sg_MatrixVP * (sg_ObjectToWorld * vec4(a_Position, 1.0)); }
#endif

#ifdef FRAGMENT
out vec4 fragColor;
void main() { fragColor = sg_FlatColor; }
#endif
