#version 430 core
// The sphere inside an impostor quad, ray-cast per fragment: lit exactly as Standard lights a mesh
// sphere (albedo from _Color and vertex colours; highlights from _Specular and _Glossiness), with the
// depth of the true surface so spheres cut into each other and into the scene as meshes do.
#include "Common.glsl"

uniform vec4 _Color = vec4(1.0);
uniform float _Specular = 0.2;
uniform float _Glossiness = 0.4;
uniform vec4 _EmissionColor = vec4(0.0);

in vec3 vViewPos;
flat in vec3 vViewCentre;
flat in float vRadius;
in vec4 vColor;
out vec4 fragColor;

void main() {
    bool parallel = ar_ProjectionParams.z > 0.5;
    vec3 origin = parallel ? vec3(vViewPos.xy, 0.0) : vec3(0.0);
    vec3 direction = parallel ? vec3(0.0, 0.0, -1.0) : normalize(vViewPos);
    vec3 fromCentre = origin - vViewCentre;
    float b = dot(fromCentre, direction);
    float c = dot(fromCentre, fromCentre) - vRadius * vRadius;
    float h = b * b - c;
    if (h < 0.0) discard;
    float t = -b - sqrt(h);
    if (t < 0.0) discard; // the eye is inside the sphere
    vec3 hit = origin + direction * t;

    vec4 clip = ar_MatrixP * vec4(hit, 1.0);
    gl_FragDepth = (clip.z / clip.w) * 0.5 + 0.5;

    // Eye to world: the view matrix is a rotation and a translation.
    mat3 toWorld = transpose(mat3(ar_MatrixV));
    vec3 worldPos = toWorld * (hit - ar_MatrixV[3].xyz);
    vec3 normal = normalize(toWorld * (hit - vViewCentre));
    vec4 albedo = _Color * vColor;
    vec3 lit = ar_Shade(albedo.rgb, normal, worldPos, vec3(_Specular), _Glossiness) + _EmissionColor.rgb;
    fragColor = vec4(lit, albedo.a);
}
