// The main colour and texture most shaders take, with the texture's scale and offset. The shader
// file declares their defaults (#pragma property _Color / _MainTex).
#ifndef SG_ENGINE_MAINTEX
#define SG_ENGINE_MAINTEX

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;

#endif
