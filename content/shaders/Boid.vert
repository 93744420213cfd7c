#version 430 core
// Boids of a kernel-driven flock, one instance each: the position comes from the flock's position
// texture at the boid's texel (_PosCoordinate), carried in the bottom row of its instance matrix,
// whose upper 3x3 holds the boid's scale.
#include "Common.glsl"
#include "CommonVertex.glsl"

uniform sampler2D _PositionTex;

out vec3 vWorldPos;
out vec3 vNormal;

void main() {
    vec2 coordinate = vec2(ar_InstanceMatrix[0][3], ar_InstanceMatrix[1][3]);
    ivec2 size = textureSize(_PositionTex, 0);
    ivec2 texel = clamp(ivec2(floor(coordinate * vec2(size) + 0.5)), ivec2(0), size - 1);
    vec3 centre = texelFetch(_PositionTex, texel, 0).xyz;
    mat3 scale = mat3(ar_InstanceMatrix);
    vec3 world = centre + scale * ar_Position;
    vWorldPos = world;
    vNormal = normalize(ar_Normal);
    gl_Position = ar_MatrixVP * vec4(world, 1.0);
}
