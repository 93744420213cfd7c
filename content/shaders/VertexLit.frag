#version 430 core
// Imported models: diffuse _Color and _MainTex, specular _SpecColor, emissive _EmissionColor.
//! lights compiled
//! feature AR_MAIN_TEX _MainTex
#include "Common.glsl"

uniform vec4 _Color = vec4(1.0);
uniform vec4 _SpecColor = vec4(0.2, 0.2, 0.2, 1.0);
uniform vec4 _EmissionColor = vec4(0.0);
uniform float _Shininess = 0.4;
uniform sampler2D _MainTex;

in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
out vec4 fragColor;

void main() {
#ifdef AR_MAIN_TEX
    vec4 albedo = texture(_MainTex, vUV) * _Color;
#else
    vec4 albedo = _Color; // no texture: white
#endif
    vec3 n = normalize(vNormal) * (gl_FrontFacing ? 1.0 : -1.0);
    fragColor = vec4(ar_Shade(albedo.rgb, n, vWorldPos, _SpecColor.rgb, _Shininess) + _EmissionColor.rgb, albedo.a);
}
