#version 430 core
// Lit surface: albedo from _Color, _MainTex and vertex colours; highlights from _Specular and _Glossiness.
//! lights compiled
//! feature AR_MAIN_TEX _MainTex
//! feature AR_SPECULAR _Specular
#include "Common.glsl"

uniform vec4 _Color = vec4(1.0);
uniform sampler2D _MainTex;
uniform float _Specular = 0.2;
uniform float _Glossiness = 0.4;
uniform vec4 _EmissionColor = vec4(0.0);

in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;

void main() {
#ifdef AR_MAIN_TEX
    vec4 albedo = texture(_MainTex, vUV) * _Color * vColor;
#else
    vec4 albedo = _Color * vColor; // no texture: white
#endif
    vec3 n = normalize(vNormal) * (gl_FrontFacing ? 1.0 : -1.0);
#ifdef AR_SPECULAR
    vec3 lit = ar_Shade(albedo.rgb, n, vWorldPos, vec3(_Specular), _Glossiness);
#else
    vec3 lit = ar_ShadeDiffuse(albedo.rgb, n);
#endif
    fragColor = vec4(lit + _EmissionColor.rgb, albedo.a);
}
