// Helpers every shader may share. The engine declares its own uniforms (sg_ObjectToWorld,
// sg_MatrixVP, sg_NormalMatrix, sg_LightDir, sg_LightColor, sg_Ambient, sg_CameraPos, sg_Time) and,
// in the vertex stage, the inputs a_Position, a_Normal, a_UV and a_Color before the shader's text.
#ifndef SG_ENGINE_COMMON
#define SG_ENGINE_COMMON

// An object-space point in clip space.
vec4 sg_ObjectToClip(vec3 position) {
    return sg_MatrixVP * (sg_ObjectToWorld * vec4(position, 1.0));
}

// A texture's scale (xy) and offset (zw), as in _MainTex_ST, applied to a uv.
vec2 sg_TransformTex(vec2 uv, vec4 scaleOffset) {
    return uv * scaleOffset.xy + scaleOffset.zw;
}

// The ambient light plus the sun's Lambert term for a (not yet normalised) normal.
vec3 sg_LambertLight(vec3 normal) {
    float ndl = max(dot(normalize(normal), normalize(sg_LightDir)), 0.0);
    return sg_Ambient.rgb + sg_LightColor.rgb * ndl;
}

// `albedo` under the ambient light and the sun, Lambert-lit for a (not yet normalised) normal.
vec3 sg_Lambert(vec3 albedo, vec3 normal) {
    return albedo * sg_LambertLight(normal);
}

// 1.0 for any v, read from all four of its components. A software rasteriser (Mesa's llvmpipe)
// builds a triangle set-up routine for each distinct set of pixel-stage inputs (how many, which of
// their components are read), 5-10 ms each the first time a run draws with it. So a shader whose
// pixel stage takes one input makes it a vec4 whose four components all vary (spare ones carry
// gl_Position's) and reads all four, the spare ones through this: such shaders share one routine.
float sg_Whole(vec4 v) { return step(0.0, dot(v, v)); }

#endif
