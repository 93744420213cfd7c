#version 430 core
// Boids: glowing spheres tinted by _Color, their hue turned by _Hue (0..1 of a full turn).
//! lights compiled
#include "Common.glsl"

uniform vec4 _Color = vec4(1.0, 0.75, 0.3, 1.0);
uniform float _Hue = 0.0;
uniform float _Glow = 0.5;

in vec3 vWorldPos;
in vec3 vNormal;
out vec4 fragColor;

// Rotates a colour about the grey axis.
vec3 TurnHue(vec3 c, float turns) {
    float angle = turns * 6.2831855;
    vec3 k = vec3(0.57735);
    float cosA = cos(angle);
    return c * cosA + cross(k, c) * sin(angle) + k * dot(k, c) * (1.0 - cosA);
}

void main() {
    vec3 albedo = clamp(TurnHue(_Color.rgb, _Hue), 0.0, 1.0);
    vec3 lit = ar_Shade(albedo, normalize(vNormal), vWorldPos, vec3(0.3), 0.5);
    fragColor = vec4(mix(lit, albedo, _Glow), _Color.a);
}
