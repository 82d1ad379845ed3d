// Light shafts of one spot light. _LightDir is (direction, cone angle in degrees), _LightPos the
// light's position; _LightDepthTex, the depth the light camera sees, dims the shaft where the
// light is blocked close to it. Additive, so it brightens whatever lies behind.
#pragma queue Transparent
#pragma blend add
#pragma zwrite off
#pragma cull off
#pragma property _Color color 1 0.95 0.8 0.6
#pragma property _LightDir vector 0 -1 0 30
#pragma property _LightPos vector 0 5 0 0
#pragma property _LightDepthTex texture white

uniform vec4 _Color;
uniform vec4 _LightDir;
uniform vec4 _LightPos;
uniform sampler2D _LightDepthTex;

#ifdef VERTEX
out vec3 v_World;
void main() {
    vec4 world = sg_ObjectToWorld * vec4(a_Position, 1.0);
    v_World = world.xyz;
    gl_Position = sg_MatrixVP * world;
}
#endif

#ifdef FRAGMENT
in vec3 v_World;
out vec4 fragColor;
void main() {
    vec3 toPoint = v_World - _LightPos.xyz;
    float dist = length(toPoint);
    vec3 dir = normalize(_LightDir.xyz);
    float cosHalf = cos(radians(_LightDir.w * 0.5));
    float along = dot(toPoint / max(dist, 1e-4), dir);
    float cone = smoothstep(cosHalf, mix(cosHalf, 1.0, 0.5), along);
    // Where the cone leaves the light: the depth texture's footprint seen from the light.
    vec3 side = normalize(cross(dir, abs(dir.y) > 0.9 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0)));
    vec3 up = cross(side, dir);
    float spread = max(tan(radians(_LightDir.w * 0.5)) * max(dot(toPoint, dir), 1e-3), 1e-3);
    vec2 uv = vec2(dot(toPoint, side), dot(toPoint, up)) / spread * 0.5 + 0.5;
    float depth = texture(_LightDepthTex, clamp(uv, 0.0, 1.0)).r;
    float fall = 1.0 / (1.0 + 0.15 * dist * dist);
    fragColor = vec4(_Color.rgb * _Color.a * cone * fall * (0.4 + 0.6 * depth), 1.0);
}
#endif
