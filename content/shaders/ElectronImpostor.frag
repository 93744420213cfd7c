#version 430 core
// Electrons ray-cast inside impostor quads: shaded exactly as Electron shades a mesh sphere, at a
// fraction of the vertex work when the afterglow draws tens of thousands of them.
//! lights compiled
#include "Common.glsl"
#include "SphereImpostorHit.glsl"

uniform vec4 _Color = vec4(0.35, 0.75, 1.0, 1.0);
uniform float _Glow = 0.55;

in vec4 vColor;
out vec4 fragColor;

void main() {
    vec3 worldPos, normal;
    ar_SphereHit(worldPos, normal);
    vec3 lit = ar_Shade(_Color.rgb, normal, worldPos, vec3(0.3), 0.5);
    fragColor = vec4(mix(lit, _Color.rgb, _Glow), _Color.a);
}
