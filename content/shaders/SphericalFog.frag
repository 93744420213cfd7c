#version 430 core
// Volume fog inside the sphere FogParam (centre xyz, radius w), thinned where the opaque scene
// (the camera's depth texture) cuts the view ray short. Back faces draw so it shows from inside too.
//! queue Transparent
//! blend alpha
//! zwrite off
//! ztest always
//! cull front
#include "Common.glsl"

uniform vec4 FogParam = vec4(0.0, 0.0, 0.0, 0.5);
uniform vec4 _FogColor = vec4(0.85, 0.9, 1.0, 1.0);
uniform float _Density = 2.5;

in vec3 vWorldPos;
out vec4 fragColor;

void main() {
    vec3 origin = ar_CameraPosition;
    vec3 ray = normalize(vWorldPos - origin);
    vec3 toCentre = FogParam.xyz - origin;
    float radius = max(FogParam.w, 1e-5);
    float along = dot(toCentre, ray);
    float miss2 = dot(toCentre, toCentre) - along * along;
    float half2 = radius * radius - miss2;
    if (half2 <= 0.0) discard;
    float halfChord = sqrt(half2);
    float enter = max(along - halfChord, 0.0);
    float leave = along + halfChord;
    // The scene's depth along the view axis, as distance along this ray.
    float depth = texture(ar_CameraDepthTexture, gl_FragCoord.xy * ar_ScreenParams.zw).r;
    float sceneDistance = ar_LinearEyeDepth(depth) / max(dot(ray, ar_CameraForward()), 1e-4);
    leave = min(leave, sceneDistance);
    float thickness = max(leave - enter, 0.0) / (2.0 * radius);
    float amount = 1.0 - exp(-_Density * thickness * thickness * 4.0);
    fragColor = vec4(_FogColor.rgb, _FogColor.a * amount);
}
