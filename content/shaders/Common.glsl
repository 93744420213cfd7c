// Inputs the renderer sets on every draw, and the shared lighting. Include after #version.
uniform mat4 ar_ObjectToWorld;   // the object's world matrix (identity for instanced draws)
uniform mat4 ar_WorldToObject;
uniform mat3 ar_NormalMatrix;    // inverse transpose of the object's world rotation and scale
uniform mat4 ar_MatrixV;         // world to eye (eye looks down -z)
uniform mat4 ar_MatrixP;
uniform mat4 ar_MatrixVP;
uniform vec3 ar_CameraPosition;  // world space
uniform vec4 ar_ProjectionParams; // near, far, 1 when orthographic, 0
uniform vec4 ar_ScreenParams;    // viewport width, height, 1 / width, 1 / height (pixels)
uniform vec4 ar_Ambient;         // ambient light colour
uniform float ar_Time;           // scaled seconds
uniform int ar_LightCount;       // directional lights, up to 4
uniform vec3 ar_LightDirection[4]; // where each light travels, world space, unit length
uniform vec4 ar_LightColor[4];     // colour times intensity
uniform sampler2D ar_CameraDepthTexture; // depth of the opaque scene (1 = far) when the camera asks for it

// The camera's forward direction in world space.
vec3 ar_CameraForward() {
    return -vec3(ar_MatrixV[0][2], ar_MatrixV[1][2], ar_MatrixV[2][2]);
}

// Shaders marked `//! lights compiled` are built for the pass's count of lights: a loop of fixed
// length over constant indices, where a count read at run time costs the software rasteriser a
// masked loop and per-pixel loads.
#ifdef AR_LIGHT_COUNT
#define AR_LIGHTS AR_LIGHT_COUNT
#else
#define AR_LIGHTS ar_LightCount
#endif

// Blinn-Phong shading of `albedo` under the ambient and directional lights.
vec3 ar_Shade(vec3 albedo, vec3 normal, vec3 worldPos, vec3 specularColor, float glossiness) {
    vec3 toEye = ar_ProjectionParams.z > 0.5 ? -ar_CameraForward() : normalize(ar_CameraPosition - worldPos);
    vec3 colour = albedo * ar_Ambient.rgb;
    float power = exp2(glossiness * 10.0 + 1.0);
    for (int i = 0; i < AR_LIGHTS; ++i) {
        vec3 toLight = -ar_LightDirection[i];
        float diffuse = max(dot(normal, toLight), 0.0);
        float highlight = diffuse > 0.0 ? pow(max(dot(normal, normalize(toLight + toEye)), 0.0), power) : 0.0;
        colour += ar_LightColor[i].rgb * (albedo * diffuse + specularColor * highlight);
    }
    return colour;
}

// ar_Shade without highlights (a specular colour of zero).
vec3 ar_ShadeDiffuse(vec3 albedo, vec3 normal) {
    vec3 colour = albedo * ar_Ambient.rgb;
    for (int i = 0; i < AR_LIGHTS; ++i)
        colour += ar_LightColor[i].rgb * albedo * max(dot(normal, -ar_LightDirection[i]), 0.0);
    return colour;
}

// Distance in front of the camera of a depth-texture value.
float ar_LinearEyeDepth(float depth) {
    float n = ar_ProjectionParams.x, f = ar_ProjectionParams.y;
    if (ar_ProjectionParams.z > 0.5) return n + depth * (f - n);
    float z = depth * 2.0 - 1.0;
    return 2.0 * n * f / (f + n - z * (f - n));
}
