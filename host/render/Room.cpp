// The room backdrop: built from primitives with procedural textures.
//
// Index: 1. parts and materials  2. shell (floor, walls, ceiling, window)  3. furniture  4. light
#include "host/render/Room.h"

#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/render/Light.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderSettings.h"
#include "host/render/RoomTextures.h"

namespace Host {

namespace {

// ---- 1. parts and materials ------------------------------------------------------------------------

struct Builder {
    // Room::Build fills these fields by position, so the root, the options and the six bounds must
    // stay in this order ahead of the meshes, which take their defaults.
    SceneObject* root;
    // Held by reference, so the options must outlive the builder. They do, as the builder lives
    // only inside Room::Build.
    const RoomOptions& o;
    // World bounds with the camera at the origin. The default options give y from -1.4 to 1.3, x
    // from -2.5 to 2.5 and z from -1.5 to 5.
    float floorY, ceilingY, minX, maxX, minZ, maxZ;
    // One mesh of each kind serves all the parts; the scale passed to Part gives each its size.
    std::shared_ptr<Mesh> cube = Mesh::Cube(), quad = Mesh::Quad(), plane = Mesh::Plane(1, 1),
                          sphere = Mesh::Sphere(20);

    // Makes one drawn child of `parent`. The grouping parents here are never moved, turned or
    // scaled, so `scale` reads directly as metres. A material the caller keeps in a variable is
    // shared by the parts it is passed to, so changing it later changes them all.
    SceneObject* Part(SceneObject* parent, const char* name, const std::shared_ptr<Mesh>& mesh,
                      std::shared_ptr<Material> material, const Vector3& position, const Vector3& scale,
                      const Vector3& euler = {0, 0, 0}) {
        auto* object = SceneObject::Create(name, parent);
        object->transform()->setPosition(position);
        object->transform()->setEulerAngles(euler);
        object->transform()->setLocalScale(scale);
        auto* r = object->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->setSharedMaterial(std::move(material));
        return object;
    }
};

// A null texture leaves the main texture unset, which samples as white, so the surface shows its
// plain colour.
std::shared_ptr<Material> Lit(const char* name, Color color, float specular = 0.08f, float glossiness = 0.3f,
                              std::shared_ptr<Texture> texture = nullptr, Vector2 tiling = {1, 1}) {
    auto m = std::make_shared<Material>("Standard");
    m->name = name;
    m->setColor(color);
    m->SetFloat("_Specular", specular);
    m->SetFloat("_Glossiness", glossiness);
    if (texture) m->setMainTexture(std::move(texture));
    // x and y are the repeats across the mesh; z and w are the offset, left at zero.
    m->SetVector("_MainTex_ST", {tiling.x, tiling.y, 0, 0});
    return m;
}

// For surfaces that need no specular or gloss: Unlit for the sky, Transparent for the table's
// shadow.
std::shared_ptr<Material> Flat(const char* name, const char* shader, Color color,
                               std::shared_ptr<Texture> texture = nullptr) {
    auto m = std::make_shared<Material>(shader);
    m->name = name;
    m->setColor(color);
    if (texture) m->setMainTexture(std::move(texture));
    return m;
}

// ---- 2. shell --------------------------------------------------------------------------------------

void BuildShell(Builder& b) {
    const RoomOptions& o = b.o;
    // The room is centred on the camera in x but not in z: with the defaults cz is (-1.5 + 5) / 2
    // = 1.75.
    float cx = 0, cz = (b.minZ + b.maxZ) / 2, midY = (b.floorY + b.ceilingY) / 2;
    // One repeat covers 1.2 m. The texture holds four boards, so each is 0.3 m wide whatever the
    // room's size.
    auto floor = Lit("Floor", {1, 1, 1, 1}, 0.12f, 0.45f, RoomTextures::FloorBoards(),
                     {o.width / 1.2f, o.length / 1.2f});
    b.Part(b.root, "Floor", b.plane, floor, {cx, b.floorY, cz}, {o.width, 1, o.length});
    // The lights only reach it bounced off the floor: it glows a little of its own.
    auto ceiling = Lit("Ceiling", {0.93f, 0.92f, 0.9f, 1}, 0.0f);
    ceiling->SetColor("_EmissionColor", {0.3f, 0.3f, 0.3f, 1});
    // Turned half round about x so that the plane's face points down into the room.
    b.Part(b.root, "Ceiling", b.plane, ceiling, {cx, b.ceilingY, cz}, {o.width, 1, o.length}, {180, 0, 0});

    // The four walls share this texture but not a material, because the tiling is stored in the
    // material and depends on the wall's span.
    auto paint = RoomTextures::WallPaint();
    auto wall = [&](float span) {
        // One repeat covers 1.5 m both ways: a 5 m wall 2.7 m high gets about 3.33 by 1.8 repeats,
        // so the grain is equally fine on long and short walls.
        return Lit("Wall", {1, 1, 1, 1}, 0.03f, 0.2f, paint, {span / 1.5f, o.height / 1.5f});
    };
    // Quads face -z; each wall is turned to face into the room.
    b.Part(b.root, "Wall Far", b.quad, wall(o.width), {cx, midY, b.maxZ}, {o.width, o.height, 1});
    b.Part(b.root, "Wall Back", b.quad, wall(o.width), {cx, midY, b.minZ}, {o.width, o.height, 1},
           {0, 180, 0});
    // The side walls put the room's length in the x scale: scaling comes before the turn, which
    // then lays that axis along z.
    b.Part(b.root, "Wall Left", b.quad, wall(o.length), {b.minX, midY, cz}, {o.length, o.height, 1},
           {0, -90, 0});
    b.Part(b.root, "Wall Right", b.quad, wall(o.length), {b.maxX, midY, cz}, {o.length, o.height, 1},
           {0, 90, 0});

    auto skirting = Lit("Skirting", {0.95f, 0.94f, 0.92f, 1}, 0.2f, 0.5f);
    // The boards' centres are half a height above the floor and half a thickness in from the wall,
    // so they stand on the one and touch the other.
    const float sh = 0.09f, st = 0.02f, sy = b.floorY + sh / 2;
    b.Part(b.root, "Skirting Far", b.cube, skirting, {cx, sy, b.maxZ - st / 2}, {o.width, sh, st});
    b.Part(b.root, "Skirting Back", b.cube, skirting, {cx, sy, b.minZ + st / 2}, {o.width, sh, st});
    b.Part(b.root, "Skirting Left", b.cube, skirting, {b.minX + st / 2, sy, cz}, {st, sh, o.length});
    b.Part(b.root, "Skirting Right", b.cube, skirting, {b.maxX - st / 2, sy, cz}, {st, sh, o.length});

    // A window in the left wall: the daylight's way in.
    auto* window = SceneObject::Create("Window", b.root);
    // The window's centre follows the room's length: 45% of the way from the back wall, z = 1.425
    // with the defaults.
    float wz = b.minZ + o.length * 0.45f, wy = b.floorY + 1.5f, ww = 1.4f, wh = 1.2f;
    // The wall has no opening. The sky is a quad 1 cm in front of it, far enough that the two
    // surfaces don't fight for the same depth.
    b.Part(window, "Sky", b.quad, Flat("Sky", "Unlit", {0.78f, 0.88f, 0.98f, 1}), {b.minX + 0.01f, wy, wz},
           {ww, wh, 1}, {0, -90, 0});
    auto frame = Lit("Window Frame", {0.97f, 0.97f, 0.95f, 1}, 0.2f, 0.5f);
    // The frame reaches from the wall 8 cm into the room, so it stands out past the sky quad.
    const float f = 0.06f, fd = 0.08f, fx = b.minX + fd / 2;
    // One frame width longer than the opening, so it covers the corners: the uprights are centred
    // on the opening's edges and reach half a width beyond them.
    b.Part(window, "Frame Top", b.cube, frame, {fx, wy + wh / 2, wz}, {fd, f, ww + f});
    // Deeper and longer than the top piece, to serve as a sill. It shares the frame's centre, so
    // the extra depth goes both into the wall and into the room.
    b.Part(window, "Frame Bottom", b.cube, frame, {fx, wy - wh / 2, wz}, {fd * 2.5f, f, ww + f * 3});
    b.Part(window, "Frame Near", b.cube, frame, {fx, wy, wz - ww / 2}, {fd, wh, f});
    b.Part(window, "Frame Far", b.cube, frame, {fx, wy, wz + ww / 2}, {fd, wh, f});
    b.Part(window, "Mullion", b.cube, frame, {fx, wy, wz}, {fd * 0.6f, wh, f * 0.6f});
    b.Part(window, "Transom", b.cube, frame, {fx, wy + wh * 0.15f, wz}, {fd * 0.6f, f * 0.6f, ww});

    // A picture on the far wall.
    float px = 0.7f, py = b.floorY + 1.65f;
    // The frame is a solid block 3 cm thick with its back on the wall. The picture lies 2 mm in
    // front of it, and the sun and hill 2 mm in front of that, so each layer covers the one
    // behind.
    b.Part(b.root, "Picture Frame", b.cube, Lit("Picture Frame", {0.12f, 0.1f, 0.09f, 1}, 0.3f, 0.6f),
           {px, py, b.maxZ - 0.015f}, {0.95f, 0.68f, 0.03f});
    b.Part(b.root, "Picture", b.quad, Lit("Picture", {0.25f, 0.45f, 0.55f, 1}, 0.05f),
           {px, py, b.maxZ - 0.032f}, {0.83f, 0.56f, 1});
    b.Part(b.root, "Picture Sun", b.quad, Lit("Picture Sun", {0.95f, 0.75f, 0.35f, 1}, 0.05f),
           {px + 0.18f, py + 0.1f, b.maxZ - 0.034f}, {0.14f, 0.14f, 1});
    b.Part(b.root, "Picture Hill", b.quad, Lit("Picture Hill", {0.3f, 0.5f, 0.3f, 1}, 0.05f),
           {px - 0.05f, py - 0.17f, b.maxZ - 0.034f}, {0.83f, 0.22f, 1});
}

// ---- 3. furniture ----------------------------------------------------------------------------------

SceneObject* BuildTable(Builder& b, float& topY) {
    // The table's place is fixed in front of the camera and doesn't follow the room's options; a
    // much shorter room would need another z.
    const float height = 0.75f, top = 0.05f, w = 1.3f, d = 0.75f, leg = 0.06f, z = 1.55f;
    // Height of the upper surface, handed back through the reference: -1.4 + 0.75 = -0.65 by
    // default. The top's centre lies half a thickness lower.
    topY = b.floorY + height;
    auto* table = SceneObject::Create("Table", b.root);
    auto wood = Lit("Table Wood", {0.50f, 0.33f, 0.21f, 1}, 0.25f, 0.55f);
    b.Part(table, "Top", b.cube, wood, {0, topY - top / 2, z}, {w, top, d});
    // The legs' centres are one leg width in from the edges, which leaves 3 cm of overhang. They
    // fill the 0.7 m between the floor and the underside of the top.
    const float lx = w / 2 - leg, lz = d / 2 - leg, ly = b.floorY + (height - top) / 2;
    b.Part(table, "Leg 1", b.cube, wood, {-lx, ly, z - lz}, {leg, height - top, leg});
    b.Part(table, "Leg 2", b.cube, wood, {lx, ly, z - lz}, {leg, height - top, leg});
    b.Part(table, "Leg 3", b.cube, wood, {-lx, ly, z + lz}, {leg, height - top, leg});
    b.Part(table, "Leg 4", b.cube, wood, {lx, ly, z + lz}, {leg, height - top, leg});
    // Floor, rug and shadow are stacked 3 mm apart to keep their order in depth. Rug and shadow
    // hang from the root, so moving the returned table leaves them behind.
    b.Part(b.root, "Rug", b.plane, Lit("Rug", {1, 1, 1, 1}, 0.0f, 0.1f, RoomTextures::Rug()),
           {0, b.floorY + 0.003f, z}, {2.3f, 1, 1.6f});
    // No shadow maps: a soft dark patch grounds the table.
    b.Part(b.root, "Table Shadow", b.plane,
           Flat("Table Shadow", "Transparent", {1, 1, 1, 1}, RoomTextures::SoftShadow()),
           {0, b.floorY + 0.006f, z + 0.05f}, {w * 1.35f, 1, d * 1.5f});
    return table;
}

void BuildSideboard(Builder& b) {
    // The 2 cm gap to the wall is the skirting's thickness, so the back stands flush against the
    // skirting. The front faces -x, which is why the depth runs along x.
    const float h = 0.8f, d = 0.45f, w = 1.6f, z = 2.8f, x = b.maxX - d / 2 - 0.02f;
    auto* board = SceneObject::Create("Sideboard", b.root);
    b.Part(board, "Body", b.cube, Lit("Sideboard", {0.32f, 0.36f, 0.40f, 1}, 0.15f, 0.4f),
           {x, b.floorY + h / 2, z}, {d, h, w});
    auto handle = Lit("Handle", {0.8f, 0.75f, 0.6f, 1}, 0.8f, 0.8f);
    // Centred 1 cm outside the front and 2 cm thick, so the handle just touches the body.
    b.Part(board, "Handle 1", b.cube, handle, {x - d / 2 - 0.01f, b.floorY + h * 0.7f, z - 0.25f},
           {0.02f, 0.02f, 0.14f});
    b.Part(board, "Handle 2", b.cube, handle, {x - d / 2 - 0.01f, b.floorY + h * 0.7f, z + 0.25f},
           {0.02f, 0.02f, 0.14f});
    const Color books[] = {
        {0.7f, 0.2f, 0.15f, 1}, {0.2f, 0.35f, 0.6f, 1}, {0.85f, 0.7f, 0.3f, 1}, {0.25f, 0.5f, 0.3f, 1}};
    float bz = z - 0.6f;
    for (int i = 0; i < 4; ++i) {
        // Heights run 0.22, 0.26, 0.30, 0.22 and widths 0.05, 0.06, 0.05, 0.06, which makes the
        // row look uneven yet the same on each run.
        float bh = 0.22f + 0.04f * float(i % 3), bw = 0.05f + 0.01f * float(i % 2);
        b.Part(board, "Book", b.cube, Lit("Book", books[i], 0.1f), {x + 0.05f, b.floorY + h + bh / 2, bz},
               {0.18f, bh, bw});
        // `bz` is a book's centre. The steps give 2.2, 2.255, 2.32 and 2.375, which keeps
        // neighbours from overlapping.
        bz += bw + 0.005f;
    }
    b.Part(board, "Vase", b.sphere, Lit("Vase", {0.9f, 0.9f, 0.86f, 1}, 0.6f, 0.8f),
           {x, b.floorY + h + 0.12f, z + 0.45f}, {0.18f, 0.24f, 0.18f});
}

void BuildPlant(Builder& b) {
    auto* plant = SceneObject::Create("Plant", b.root);
    // 45 cm from both walls of the far left corner, which leaves room for foliage 62 cm across.
    float x = b.minX + 0.45f, z = b.maxZ - 0.45f;
    b.Part(plant, "Pot", b.cube, Lit("Pot", {0.62f, 0.34f, 0.24f, 1}, 0.1f), {x, b.floorY + 0.18f, z},
           {0.34f, 0.36f, 0.34f});
    auto leaves = Lit("Leaves", {0.22f, 0.45f, 0.2f, 1}, 0.15f, 0.4f);
    b.Part(plant, "Leaves", b.sphere, leaves, {x, b.floorY + 0.72f, z}, {0.62f, 0.75f, 0.62f});
    b.Part(plant, "Leaves Top", b.sphere, leaves, {x + 0.05f, b.floorY + 1.08f, z - 0.04f},
           {0.4f, 0.45f, 0.4f});
}

// ---- 4. light --------------------------------------------------------------------------------------

Light* BuildLight(Builder& b) {
    // Neither light is given a position: a directional light depends on its rotation alone.
    auto* object = SceneObject::Create("Directional Light", b.root);
    // Daylight from the window: travels right, down and a little away from the camera.
    object->transform()->setEulerAngles({45, 60, 0});
    auto* light = object->AddComponent<Light>();
    light->color = b.o.lightColor;
    light->intensity = b.o.lightIntensity;
    // Light bounced off the walls, from the other side: keeps the window wall from going flat.
    auto* fill = SceneObject::Create("Fill Light", b.root);
    // Points left, down and back towards the camera, roughly against the main light.
    fill->transform()->setEulerAngles({30, -110, 0});
    auto* bounce = fill->AddComponent<Light>();
    bounce->color = {0.85f, 0.9f, 1.0f, 1};
    // Fixed rather than taken from the options. Only the main light is returned, so a caller that
    // drives it leaves this one as it is.
    bounce->intensity = 0.3f;
    return light;
}

} // namespace

RoomObjects Room::Build(const RoomOptions& options) {
    RoomObjects out;
    out.root = SceneObject::Create("Room");
    // Heights are measured from the eye: with a 2.7 m room and eyes at 1.4 m, the floor is at -1.4
    // and the ceiling at 1.3.
    Builder b{out.root,           options,           -options.eyeHeight, options.height - options.eyeHeight,
              -options.width / 2, options.width / 2, -options.behind,    options.length - options.behind};
    BuildShell(b);
    out.table = BuildTable(b, out.tableTopY);
    BuildSideboard(b);
    BuildPlant(b);
    out.light = BuildLight(b);
    out.floorY = b.floorY;
    // A shared render setting, not part of the room's objects, so it also affects whatever else is
    // drawn with ambient light.
    RenderSettings::ambientLight = options.ambient;
    return out;
}

} // namespace Host
