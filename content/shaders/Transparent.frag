#version 430 core
// Unlit and alpha-blended over what is behind it.
//! queue Transparent
//! blend alpha
//! zwrite off
uniform vec4 _Color = vec4(1.0);
uniform sampler2D _MainTex;

in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, vUV) * _Color * vColor;
}
