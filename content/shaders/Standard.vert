#version 430 core
//! instancing on
#include "Common.glsl"
#include "CommonVertex.glsl"

uniform vec4 _MainTex_ST = vec4(1.0, 1.0, 0.0, 0.0); // uv scale (xy) and offset (zw)

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;

void main() {
    vec4 world = ar_Model() * vec4(ar_Position, 1.0);
    vWorldPos = world.xyz;
    vNormal = ar_WorldNormal();
    vUV = ar_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = ar_Color;
    gl_Position = ar_MatrixVP * world;
}
