/*
 * Tries the JSON description first and falls through to the plain texture when it is absent,
 * unreadable, malformed or empty, so the caller gets a sprite carrying the requested name by
 * either route.
 */
#include "app/screens/SpriteAsset.h"

#include "host/Log.h"
#include "host/Resources.h"
#include "host/render/Texture.h"
#include "host/ui/Graphic.h"

#include <nlohmann/json.hpp>

#include <string>

std::shared_ptr<Host::Sprite> LoadSpriteAsset(std::string_view name) {
    const std::string description = "sprites/" + std::string(name) + ".json";
    if (Host::Resources::Exists(description)) {
        if (auto text = Host::Resources::ReadText(description)) {
            try {
                auto sprite = nlohmann::json::parse(*text).get<std::shared_ptr<Host::Sprite>>();
                // Parsing can succeed and still yield an empty pointer, which raises no exception
                // and so needs its own message.
                if (sprite) {
                    sprite->name = std::string(name);
                    return sprite;
                }
                Host::Log::Error("Sprite '" + std::string(name) + "': " + description +
                                 " describes no sprite");
            } catch (const std::exception& e) {
                Host::Log::Error("Sprite '" + std::string(name) + "': " + description + ": " + e.what());
            }
        }
    }
    auto sprite = Host::Sprite::Create(Host::Texture2D::Load(name));
    sprite->name = std::string(name);
    return sprite;
}
