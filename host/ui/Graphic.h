#pragma once
// Canvas renderers and graphics: what a canvas object draws, and whether it is drawn.

#include "host/Component.h"
#include "host/Math.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UIMesh.h"

#include <memory>

namespace Host {

class Material;
class Texture;
class Texture2D;
class Canvas;

// Draw state of one canvas object: culled objects are skipped, a clip rect (canvas space) cuts them.
class CanvasRenderer : public Component {
public:
    bool cull = false;
    void EnableRectClipping(const Rect& clip) {
        m_clip = clip;
        m_hasClip = true;
    }
    void DisableRectClipping() { m_hasClip = false; }
    bool hasRectClipping() const { return m_hasClip; }
    const Rect& clipRect() const { return m_clip; }
    float alpha = 1; // multiplies the graphic's colour alpha (canvas groups and fades set it)

private:
    Rect m_clip{};
    bool m_hasClip = false;
};

// Base of everything a canvas draws. Requires a rect transform and adds a canvas renderer.
// The canvas drawing asks each active graphic for its geometry (OnPopulateMesh) every time it builds
// the canvas's draw list, tints it with `color` and the renderer's alpha, and draws it with
// materialForRendering(); a graphic that supplies its own quads and textures (text) overrides
// OnPopulateMesh and defaultMaterial.
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    // Material override; none draws with the canvas's default UI material.
    std::shared_ptr<Material> material;

    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
    CanvasRenderer* canvasRenderer() const;
    // The nearest canvas at or above this object.
    Canvas* canvas() const;

    // The material (or its properties) changed: rebuilt before the next draw.
    void SetMaterialDirty() {
        m_materialDirty = true;
        ++m_materialDirtyCount;
    }
    // The geometry changed (size, sprite, text): rebuilt before the next draw.
    void SetVerticesDirty() { m_verticesDirty = true; }
    void SetAllDirty() {
        SetMaterialDirty();
        SetVerticesDirty();
    }
    bool materialDirty() const { return m_materialDirty; }
    int materialDirtyCount() const { return m_materialDirtyCount; }
    bool verticesDirty() const { return m_verticesDirty; }
    // The draw code clears the marks after rebuilding.
    void ClearDirty() { m_materialDirty = m_verticesDirty = false; }

    // Fills `mesh` (cleared by the caller) in the rect transform's local space. The base graphic
    // draws its rect in white.
    virtual void OnPopulateMesh(UIMesh& mesh);
    // The material drawn with when `material` is unset: the shared "UI" material.
    virtual std::shared_ptr<Material> defaultMaterial() const;
    std::shared_ptr<Material> materialForRendering() const { return material ? material : defaultMaterial(); }
    // The shared material of the "UI" shader (images) every graphic without its own draws with.
    static std::shared_ptr<Material> defaultGraphicMaterial();

    void Awake() override;
    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }

private:
    mutable Ref<CanvasRenderer> m_renderer; // found once; looked up again if it goes
    bool m_materialDirty = true;
    bool m_verticesDirty = true;
    int m_materialDirtyCount = 0;
};

// A picture cut from a texture: its pixel rect, nine-slice border (left, bottom, right, top) and scale.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect{}; // pixels inside the texture, origin at its bottom-left corner
    Vector4 border{0, 0, 0, 0};
    float pixelsPerUnit = 100;
    Vector2 textureSize{0, 0}; // size of the whole texture in pixels, for UVs (0: the texture's own)

    // A sprite over `rect` of `texture` (the whole texture when rect is empty).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {},
                                          Vector4 border = {0, 0, 0, 0}, float pixelsPerUnit = 100);
    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
    // uv of the rect's corners (x, y: min; z, w: max) and of the border's inner corners.
    Vector4 OuterUV() const;
    Vector4 InnerUV() const;
};

// A sprite drawn in the rect: stretched (Simple), nine-sliced by the sprite's border (Sliced; the
// corners keep their size, the edges and centre stretch), repeated (Tiled; borders as for Sliced) or
// partly shown (Filled, by fillAmount from fillOrigin). Without a sprite it draws a white rect. A
// sprite without a texture draws the checker texture (one logged error per sprite).
class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    // fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right,
    // 2 top, 3 left.
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool fillClockwise = true;
    int fillOrigin = 0;
    bool preserveAspect = false;
    bool fillCenter = true;
    float pixelsPerUnitMultiplier = 1;

    void setSprite(std::shared_ptr<Sprite> s) {
        sprite = std::move(s);
        SetAllDirty();
    }
    // Sizes the rect transform to the sprite's pixel size.
    void SetNativeSize();
    // Sprite pixels per canvas unit (the sprite's over the canvas's reference, times the multiplier).
    float multipliedPixelsPerUnit() const;

    void OnPopulateMesh(UIMesh& mesh) override;

private:
    std::shared_ptr<Texture> DrawnTexture() const;
};

// A texture drawn over the rect, showing `uvRect` of it (white without a texture).
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    void OnPopulateMesh(UIMesh& mesh) override;
};

} // namespace Host

// Scene-file converters: visible wherever the type is, so every reflected field reads it the same way.
#include "host/ui/UIJson.h"
