#pragma once
// Canvas renderers and graphics: what a canvas object draws, and whether it is drawn.

#include "host/Component.h"
#include "host/Math.h"
#include "host/ui/RectTransform.h"

#include <memory>

namespace Host {

class Material;
class Texture;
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

    void Awake() override;
    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }

private:
    bool m_materialDirty = true;
    bool m_verticesDirty = true;
    int m_materialDirtyCount = 0;
};

// A picture cut from a texture: its pixel rect, nine-slice border (left, bottom, right, top) and scale.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect{}; // pixels inside the texture
    Vector4 border{0, 0, 0, 0};
    float pixelsPerUnit = 100;
    Vector2 textureSize{0, 0}; // size of the whole texture in pixels, for UVs
};

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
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
};

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
};

} // namespace Host
