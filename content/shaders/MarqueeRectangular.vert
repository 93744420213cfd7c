#version 430 core
// The marquee's rectangle: canvas geometry placed by the canvas's matrix, colour per vertex.
#include "Common.glsl"
#include "CommonVertex.glsl"

out vec2 vUV;
out vec4 vColor;

void main() {
    vUV = ar_UV;
    vColor = ar_Color;
    gl_Position = ar_MatrixVP * (ar_ObjectToWorld * vec4(ar_Position, 1.0));
}
