#version 430 core
#include "Common.glsl"
#include "CommonVertex.glsl"

out vec3 vWorldPos;

void main() {
    vec4 world = ar_Model() * vec4(ar_Position, 1.0);
    vWorldPos = world.xyz;
    gl_Position = ar_MatrixVP * world;
}
