#pragma once
// Canvas values in scene files (JSON):
//   rect:    [x, y, width, height]
//   texture: "name" (content/textures/name.png; a missing one logs an error and shows the checker)
//   sprite:  "name" (the whole texture) or {"texture": "name", "rect": [x, y, w, h],
//            "border": [left, bottom, right, top], "pixelsPerUnit": 100}
// A description that cannot be read throws (the scene loader reports it with the field's path).

#include "host/render/Texture.h"
#include "host/ui/Graphic.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace Host {

void from_json(const nlohmann::json& j, Rect& rect);
void to_json(nlohmann::json& j, const Rect& rect);
void from_json(const nlohmann::json& j, std::shared_ptr<Texture>& texture);
void to_json(nlohmann::json& j, const std::shared_ptr<Texture>& texture);
void from_json(const nlohmann::json& j, std::shared_ptr<Sprite>& sprite);
void to_json(nlohmann::json& j, const std::shared_ptr<Sprite>& sprite);

} // namespace Host
