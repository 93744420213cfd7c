// The fragment stage's ray cast of sphere impostors (include after Common.glsl): where the eye's ray
// through this fragment meets the sphere, in the world, with the sphere's normal there; the fragment
// is discarded where the ray misses, and takes the depth of the hit so spheres cut into each other
// and into the scene as meshes do.
in vec3 vViewPos;
flat in vec3 vViewCentre;
flat in float vRadius;

void ar_SphereHit(out vec3 worldPos, out vec3 worldNormal) {
    bool parallel = ar_ProjectionParams.z > 0.5;
    vec3 origin = parallel ? vec3(vViewPos.xy, 0.0) : vec3(0.0);
    vec3 direction = parallel ? vec3(0.0, 0.0, -1.0) : normalize(vViewPos);
    vec3 fromCentre = origin - vViewCentre;
    float b = dot(fromCentre, direction);
    float c = dot(fromCentre, fromCentre) - vRadius * vRadius;
    float h = b * b - c;
    if (h < 0.0) discard;
    float t = -b - sqrt(h);
    if (t < 0.0) discard; // the eye is inside the sphere
    vec3 hit = origin + direction * t;

    vec4 clip = ar_MatrixP * vec4(hit, 1.0);
    gl_FragDepth = (clip.z / clip.w) * 0.5 + 0.5;

    // Eye to world: the view matrix is a rotation and a translation.
    mat3 toWorld = transpose(mat3(ar_MatrixV));
    worldPos = toWorld * (hit - ar_MatrixV[3].xyz);
    worldNormal = normalize(toWorld * (hit - vViewCentre));
}
