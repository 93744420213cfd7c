/*
 * Reads and writes rects, textures and sprites as the overloads nlohmann::json finds by
 * argument-dependent lookup. Textures travel by name: writing stores the name and reading loads it
 * again. The sprite conversions build on the rect and texture ones, and JSON null stands for an
 * empty pointer.
 */
#include "host/ui/UIJson.h"

#include "host/Reflect.h"

#include <stdexcept>

namespace Host {

void from_json(const nlohmann::json& j, Rect& rect) {
    // Checked before the elements are read; [10, 20, 100, 50] becomes x 10, y 20, width 100,
    // height 50.
    if (!j.is_array() || j.size() != 4) throw std::invalid_argument("a rect is [x, y, width, height]");
    rect = {Reflect::JsonFloatAt(j, 0), Reflect::JsonFloatAt(j, 1), Reflect::JsonFloatAt(j, 2),
            Reflect::JsonFloatAt(j, 3)};
}

void to_json(nlohmann::json& j, const Rect& rect) {
    j = nlohmann::json::array({rect.x, rect.y, rect.width, rect.height});
}

void from_json(const nlohmann::json& j, std::shared_ptr<Texture>& texture) {
    if (j.is_null()) {
        texture = nullptr;
        return;
    }
    if (!j.is_string()) throw std::invalid_argument("a texture is given by its name");
    texture = Texture2D::Load(j.get<std::string>());
}

void to_json(nlohmann::json& j, const std::shared_ptr<Texture>& texture) {
    j = texture ? nlohmann::json(texture->name) : nlohmann::json(nullptr);
}

void from_json(const nlohmann::json& j, std::shared_ptr<Sprite>& sprite) {
    if (j.is_null()) {
        sprite = nullptr;
        return;
    }
    // The short form: the sprite takes the texture's name as its own.
    if (j.is_string()) {
        sprite = Sprite::Create(Texture2D::Load(j.get<std::string>()));
        sprite->name = j.get<std::string>();
        return;
    }
    if (!j.is_object() || !j.contains("texture"))
        throw std::invalid_argument("a sprite is a texture name or {\"texture\": ..., \"rect\", \"border\"}");
    std::shared_ptr<Texture> texture;
    from_json(j["texture"], texture);
    // Rect and border are optional; without them Sprite::Create receives the values set here.
    Rect rect{};
    if (j.contains("rect")) from_json(j["rect"], rect);
    Vector4 border{0, 0, 0, 0};
    if (j.contains("border")) from_json(j["border"], border);
    float ppu = j.value("pixelsPerUnit", 100.0f);
    if (ppu <= 0) throw std::invalid_argument("a sprite's pixelsPerUnit must be above 0");
    sprite = Sprite::Create(std::move(texture), rect, border, ppu);
    sprite->name = j.value("name", j["texture"].get<std::string>());
}

void to_json(nlohmann::json& j, const std::shared_ptr<Sprite>& sprite) {
    if (!sprite) {
        j = nullptr;
        return;
    }
    // Written in the object form even if the sprite was read from a bare name, so that rect,
    // border and scale are kept.
    j = nlohmann::json::object();
    j["name"] = sprite->name;
    j["texture"] = sprite->texture ? nlohmann::json(sprite->texture->name) : nlohmann::json(nullptr);
    to_json(j["rect"], sprite->rect);
    j["border"] = sprite->border;
    j["pixelsPerUnit"] = sprite->pixelsPerUnit;
}

} // namespace Host
