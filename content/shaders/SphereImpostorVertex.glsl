// The vertex stage of sphere impostors (include after Common.glsl and CommonVertex.glsl). The mesh is
// Mesh::SphereImpostor (four corners at ±radius in x and y, uv 0..1); the sphere's centre is the
// instance's origin and its radius the corner's x scaled into the world. The quad faces the eye and is
// sized to the sphere's silhouette from there, so the fragment stage can ray-cast the sphere inside it.
out vec3 vViewPos;            // the quad's point, eye space
flat out vec3 vViewCentre;    // the sphere's centre, eye space
flat out float vRadius;       // world (= eye) units
out vec4 vColor;

void main() {
    mat4 model = ar_Model();
    vec3 centre = (ar_MatrixV * model * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    float radius = length(mat3(model) * vec3(abs(ar_Position.x), 0.0, 0.0));
    vec2 corner = ar_UV * 2.0 - 1.0;
    vec3 right, up, at;
    float reach;
    if (ar_ProjectionParams.z > 0.5) {
        // Parallel rays: the silhouette is the sphere's own circle, seen along -z.
        right = vec3(1.0, 0.0, 0.0);
        up = vec3(0.0, 1.0, 0.0);
        reach = radius;
        at = centre + vec3(0.0, 0.0, radius);
    } else {
        // The cone from the eye that touches the sphere cuts the plane through the centre,
        // square to the line of sight, in a circle of radius r d / sqrt(d^2 - r^2).
        float d = length(centre);
        vec3 towards = d > 0.0 ? centre / d : vec3(0.0, 0.0, -1.0);
        right = normalize(abs(towards.y) < 0.99 ? cross(towards, vec3(0.0, 1.0, 0.0)) : cross(towards, vec3(1.0, 0.0, 0.0)));
        up = cross(right, towards);
        reach = d > radius * 1.0001 ? radius * d / sqrt(d * d - radius * radius) : radius * 100.0;
        at = centre;
    }
    vViewPos = at + (right * corner.x + up * corner.y) * reach;
    vViewCentre = centre;
    vRadius = radius;
    vColor = ar_Color;
    gl_Position = ar_MatrixP * vec4(vViewPos, 1.0);
}
