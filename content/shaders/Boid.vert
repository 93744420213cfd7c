#version 430 core
//! instancing on
// Boids. Of a kernel-driven flock (_FromPositionTex set by its emitter), one instance each: the
// position comes from the flock's position texture at the boid's texel (_PosCoordinate), carried in
// the bottom row of its instance matrix, whose upper 3x3 holds the boid's scale. Of a flock on the
// CPU path, each boid where its own transform stands it.
#include "Common.glsl"
#include "CommonVertex.glsl"

uniform sampler2D _PositionTex;
uniform float _FromPositionTex = 0.0;

out vec3 vWorldPos;
out vec3 vNormal;

void main() {
    if (_FromPositionTex < 0.5) {
        vec4 placed = ar_Model() * vec4(ar_Position, 1.0);
        vWorldPos = placed.xyz;
        vNormal = ar_WorldNormal();
        gl_Position = ar_MatrixVP * placed;
        return;
    }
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
