#version 430 core
// The sphere inside an impostor quad, ray-cast per fragment: lit exactly as Standard lights a mesh
// sphere (albedo from _Color and vertex colours; highlights from _Specular and _Glossiness).
//! lights compiled
#include "Common.glsl"
#include "SphereImpostorHit.glsl"

uniform vec4 _Color = vec4(1.0);
uniform float _Specular = 0.2;
uniform float _Glossiness = 0.4;
uniform vec4 _EmissionColor = vec4(0.0);

in vec4 vColor;
out vec4 fragColor;

void main() {
    vec3 worldPos, normal;
    ar_SphereHit(worldPos, normal);
    vec4 albedo = _Color * vColor;
    vec3 lit = ar_Shade(albedo.rgb, normal, worldPos, vec3(_Specular), _Glossiness) + _EmissionColor.rgb;
    fragColor = vec4(lit, albedo.a);
}
