/*
 * Supplies what drawing needs from a graphic: its mesh, material and texture, along with sprite
 * UVs and the pixel-to-unit scale of images. A graphic finds its renderer on first use and caches
 * it, but looks up its canvas anew on each call. The default material and the set of sprites
 * already reported are static and shared between graphics until the world resets.
 */
#include "host/ui/Graphic.h"

#include "host/Log.h"
#include "host/World.h"
#include "host/render/Material.h"
#include "host/ui/Canvas.h"

#include <unordered_set>

namespace Host {

namespace {
std::shared_ptr<Material>& UIMaterial() {
    static std::shared_ptr<Material> material;
    return material;
}
std::unordered_set<const Sprite*>& ReportedSprites() {
    static std::unordered_set<const Sprite*> sprites;
    return sprites;
}
WorldReset reset{"Host.Graphic", [] {
                     UIMaterial().reset();
                     ReportedSprites().clear();
                 }};
} // namespace

// ---- Graphic ----------------------------------------------------------------------------------------

CanvasRenderer* Graphic::canvasRenderer() const {
    if (CanvasRenderer* r = m_renderer.get()) return r;
    m_renderer = GetComponent<CanvasRenderer>();
    return m_renderer.get();
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

void Graphic::Awake() {
    if (!canvasRenderer()) m_renderer = sceneObject()->AddComponent<CanvasRenderer>();
}

void Graphic::OnPopulateMesh(UIMesh& mesh) {
    if (!rectTransform()) return;
    Rect r = rectTransform()->rect();
    mesh.AddRect(r.xMin(), r.yMin(), r.xMax(), r.yMax(), 0, 0, 1, 1);
}

std::shared_ptr<Material> Graphic::defaultMaterial() const {
    return defaultGraphicMaterial();
}

std::shared_ptr<Material> Graphic::defaultGraphicMaterial() {
    auto& material = UIMaterial();
    if (!material) {
        // One shared instance lets graphics with the default material merge into common batches;
        // changing it changes every graphic that uses it.
        material = std::make_shared<Material>(std::string_view("UI"));
        material->name = "Default UI Material";
    }
    return material;
}

// ---- Sprite -----------------------------------------------------------------------------------------

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector4 border,
                                       float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    if (texture) {
        sprite->name = texture->name;
        sprite->textureSize = {float(texture->width()), float(texture->height())};
        // An empty rect means the whole texture: with a 64 by 32 texture, a width of 0 gives {0,
        // 0, 64, 32}.
        if (rect.width <= 0 || rect.height <= 0) rect = {0, 0, sprite->textureSize.x, sprite->textureSize.y};
    }
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->border = border;
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

namespace {
Vector2 TextureSizeOf(const Sprite& s) {
    if (s.textureSize.x > 0 && s.textureSize.y > 0) return s.textureSize;
    if (s.texture && s.texture->width() > 0 && s.texture->height() > 0)
        return {float(s.texture->width()), float(s.texture->height())};
    // The last resort is the rect's own size, at least 1, so the UV divisions never meet a zero.
    return {std::max(s.rect.width, 1.0f), std::max(s.rect.height, 1.0f)};
}
} // namespace

Vector4 Sprite::OuterUV() const {
    Vector2 size = TextureSizeOf(*this);
    // Left, bottom, right, top: a rect from x 32 to 96 in a texture 128 wide gives 0.25 and 0.75.
    return {rect.xMin() / size.x, rect.yMin() / size.y, rect.xMax() / size.x, rect.yMax() / size.y};
}

Vector4 Sprite::InnerUV() const {
    Vector2 size = TextureSizeOf(*this);
    // The border's x, y, z and w are insets from left, bottom, right and top. With 8 on the left
    // and right, x 32 to 96 of 128 becomes 0.3125 and 0.6875.
    return {(rect.xMin() + border.x) / size.x, (rect.yMin() + border.y) / size.y,
            (rect.xMax() - border.z) / size.x, (rect.yMax() - border.w) / size.y};
}

// ---- Image ------------------------------------------------------------------------------------------

void Image::SetNativeSize() {
    if (!sprite || !rectTransform()) return;
    // Divides the multiplier out again, so it does not affect the native size: a sprite 200 pixels
    // wide at 200 pixels per unit, with a reference of 100, becomes 100 units wide.
    float scale = multipliedPixelsPerUnit() / (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1);
    rectTransform()->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->rect.width / scale);
    rectTransform()->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->rect.height / scale);
    SetVerticesDirty();
}

float Image::multipliedPixelsPerUnit() const {
    float reference = 100;
    if (Canvas* c = canvas(); c && c->referencePixelsPerUnit > 0) reference = c->referencePixelsPerUnit;
    float spritePixels = sprite && sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
    float multiplier = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    return spritePixels / reference * multiplier;
}

std::shared_ptr<Texture> Image::DrawnTexture() const {
    if (!sprite) return nullptr;
    if (sprite->texture) return sprite->texture;
    // The insert succeeds only for a sprite not yet in the set, so the error is logged once per
    // sprite and not on each call.
    if (ReportedSprites().insert(sprite.get()).second)
        Log::Error("Image: sprite \"" + sprite->name + "\" of \"" + sceneObject()->name() +
                   "\" has no texture; drawing the checker texture");
    return Texture2D::Checker();
}

} // namespace Host
