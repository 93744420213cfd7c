#version 430 core
// Images of a canvas: the texture times the vertex colour (graphic colour and alpha) and _Color.
//! queue Transparent
//! blend alpha
//! zwrite off
//! cull off
uniform vec4 _Color = vec4(1.0);
uniform sampler2D _MainTex;

in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, vUV) * vColor * _Color;
}
