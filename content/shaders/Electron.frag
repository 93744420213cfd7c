#version 430 core
// Electrons: small glowing spheres, one instance each; lit lightly so their shape reads.
//! lights compiled
#include "Common.glsl"

uniform vec4 _Color = vec4(0.35, 0.75, 1.0, 1.0);
uniform float _Glow = 0.55;

in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;

void main() {
    vec3 n = normalize(vNormal);
    vec3 lit = ar_Shade(_Color.rgb, n, vWorldPos, vec3(0.3), 0.5);
    fragColor = vec4(mix(lit, _Color.rgb, _Glow), _Color.a);
}
