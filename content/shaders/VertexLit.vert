#version 430 core
//! instancing on
#include "Common.glsl"
#include "CommonVertex.glsl"

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;

void main() {
    vec4 world = ar_Model() * vec4(ar_Position, 1.0);
    vWorldPos = world.xyz;
    vNormal = ar_WorldNormal();
    vUV = ar_UV;
    gl_Position = ar_MatrixVP * world;
}
