#version 430 core
// The marquee's dashed frame. _Inset is the inner edge of the frame in screen pixels (min x, max x,
// min y, max y): a fragment of the rectangle outside it lies on the frame. Along each side the frame
// is cut into square dashes _Thickness long with gaps _Separation long, counted from the rectangle's
// corners so both ends of a side look alike; the inside stays clear.
//! queue Transparent
//! blend alpha
//! zwrite off
//! cull off
uniform vec4 _Color = vec4(1.0);
uniform vec4 _Inset;
uniform float _Thickness = 24.0;
uniform float _Separation = 24.0;

in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;

// On a dash at `along` pixels from a corner.
bool Dash(float along) {
    float period = max(_Thickness + max(_Separation, 0.0), 1.0);
    return mod(along, period) < _Thickness;
}

void main() {
    vec2 p = gl_FragCoord.xy;
    float minX = _Inset.x - _Thickness;
    float minY = _Inset.z - _Thickness;
    bool left = p.x < _Inset.x, right = p.x > _Inset.y;
    bool bottom = p.y < _Inset.z, top = p.y > _Inset.w;
    if (!(left || right || bottom || top)) discard;
    // Corners are always drawn; sides dash along their length.
    bool corner = (left || right) && (bottom || top);
    bool drawn = corner || ((left || right) ? Dash(p.y - minY) : Dash(p.x - minX));
    if (!drawn) discard;
    fragColor = vColor * _Color;
}
