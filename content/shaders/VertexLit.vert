#version 430 core
//! instancing on
#include "Common.glsl"
#include "CommonVertex.glsl"
#include "Skinning.glsl"

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;

void main() {
    vec3 position = ar_Position;
    vec3 normal = ar_Normal;
    ar_Skin(position, normal);
    vec4 world = ar_Model() * vec4(position, 1.0);
    vWorldPos = world.xyz;
    vNormal = normalize(ar_NormalMatrix * (mat3(ar_InstanceMatrix) * normal));
    vUV = ar_UV;
    gl_Position = ar_MatrixVP * world;
}
