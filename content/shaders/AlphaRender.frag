#version 430 core
// A layer's snapshot shown as one picture. _MainTex holds the layer drawn over black, _WhiteTex the
// same over white: over black a pixel is a * c, over white a * c + 1 - a, so their difference gives
// the coverage a and the colour c. The vertex colour's alpha fades the whole picture.
//! queue Transparent
//! blend alpha
//! zwrite off
//! cull off
uniform sampler2D _MainTex;
uniform sampler2D _WhiteTex;

in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;

void main() {
    vec3 onBlack = texture(_MainTex, vUV).rgb;
    vec3 onWhite = texture(_WhiteTex, vUV).rgb;
    vec3 coverage = clamp(vec3(1.0) - (onWhite - onBlack), 0.0, 1.0);
    float a = max(coverage.r, max(coverage.g, coverage.b));
    vec3 colour = a > 0.0 ? clamp(onBlack / a, 0.0, 1.0) : vec3(0.0);
    fragColor = vec4(colour * vColor.rgb, a * vColor.a);
}
