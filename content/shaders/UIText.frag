#version 430 core
// Text of a canvas or the GUI: glyph coverage from a signed distance field (in the texture's alpha),
// one screen pixel of edge ramp at any scale, times the vertex colour.
//! queue Transparent
//! blend alpha
//! zwrite off
//! cull off
uniform vec4 _Color = vec4(1.0);
uniform sampler2D _MainTex;
uniform float _SdfSpread = 8.0;       // atlas texels of distance the field stores at its extremes
uniform float _SdfEdge = 128.0 / 255.0; // field value on the outline

in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;

void main() {
    float value = texture(_MainTex, vUV).a;
    float texels = (value - _SdfEdge) * (255.0 / 128.0) * _SdfSpread; // distance, atlas texels
    vec2 texelsPerPixel = fwidth(vUV) * vec2(textureSize(_MainTex, 0));
    float pixelsPerTexel = 1.0 / max(0.5 * (texelsPerPixel.x + texelsPerPixel.y), 1e-4);
    float coverage = clamp(texels * pixelsPerTexel + 0.5, 0.0, 1.0);
    vec4 colour = vColor * _Color;
    fragColor = vec4(colour.rgb, colour.a * coverage);
}
