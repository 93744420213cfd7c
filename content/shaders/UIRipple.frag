#version 430 core
#include "Common.glsl"
// Images of a layer coming in through a ripple. A circular front grows from _Ripple.xy (screen
// pixels) as _Lerp falls from 1 (nothing shown) to 0 (all shown): inside it the image shows, and
// just behind its bright rim _Count rings bend the picture outwards, fading as the ripple settles.
//! queue Transparent
//! blend alpha
//! zwrite off
//! cull off
uniform vec4 _Color = vec4(1.0);
uniform sampler2D _MainTex;
uniform int _Count = 3;
uniform vec4 _Ripple;
uniform float _Lerp = 0.0;

in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;

const float PI = 3.14159265;

void main() {
    vec2 fromCentre = gl_FragCoord.xy - _Ripple.xy;
    float d = length(fromCentre);
    // Far enough to pass every corner of the target.
    vec2 corner = max(_Ripple.xy, ar_ScreenParams.xy - _Ripple.xy);
    float reach = length(corner);
    float band = max(reach * 0.18, 8.0);
    float front = (1.0 - clamp(_Lerp, 0.0, 1.0)) * (reach + band);
    float behind = front - d; // > 0 inside the front
    float shown = smoothstep(0.0, 3.0, behind);

    // Waves in the band behind the front, strongest at the front and while the ripple is young.
    float t = clamp(behind / band, 0.0, 1.0);
    float strength = (behind > 0.0 && behind < band) ? (1.0 - t) * clamp(_Lerp * 1.5, 0.0, 1.0) : 0.0;
    float wave = sin(t * PI * float(max(_Count, 1)));
    vec2 direction = d > 0.0 ? fromCentre / d : vec2(0.0);
    vec2 pushPixels = direction * wave * strength * 6.0;
    vec2 uv = vUV - dFdx(vUV) * pushPixels.x - dFdy(vUV) * pushPixels.y;

    // A crisp bright rim on the front itself, gone once the ripple has settled.
    float rim = exp(-(behind * behind) / 9.0) * clamp(_Lerp * 2.0, 0.0, 1.0);

    vec4 c = texture(_MainTex, uv) * vColor * _Color;
    float glow = clamp(max(wave, 0.0) * strength * 0.7 + rim * 0.85, 0.0, 1.0);
    c.rgb = mix(c.rgb, vec3(1.0), glow);
    fragColor = vec4(c.rgb, c.a * max(shown, rim));
}
