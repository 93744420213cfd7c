// Writes the app's generated content into a source tree: the HUD sprites (content/textures/hud/), the
// element picker's icons and cell frame (content/textures/elements/, content/textures/item-border.png,
// content/sprites/item-border.json), the main scene (content/scenes/Main.json) and the toolkit gallery
// (content/scenes/Gallery.json). With --check it writes nothing and fails when a committed file differs
// from what the code makes now.
//
//   atomroom_content [--check] <repository root>

#include "host/Log.h"
#include "host/Resources.h"
#include "host/render/Bitmap.h"
#include "services/localization/ElementTable.h"
#include "tools/content/GalleryScene.h"
#include "tools/content/HudSprites.h"
#include "tools/content/MainScene.h"
#include "tools/content/PickerSprites.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool SameBitmap(const std::filesystem::path& path, const Host::Bitmap& bitmap) {
    auto committed = Host::Bitmap::Load(path.string());
    return committed && committed->width == bitmap.width && committed->height == bitmap.height &&
           committed->pixels == bitmap.pixels;
}

} // namespace

int main(int argc, char** argv) {
    bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: atomroom_content [--check] <repository root>\n");
        return 2;
    }
    std::filesystem::path root = argv[argc - 1];
    std::filesystem::path content = root / "content";
    if (!std::filesystem::is_directory(content)) {
        std::fprintf(stderr, "atomroom_content: no content folder under %s\n", root.string().c_str());
        return 2;
    }
    int stale = 0;

    std::vector<AtomRoomContent::NamedBitmap> sprites = AtomRoomContent::DrawHudSprites();
    auto elements = Services::Localization::ElementTable::Load((content / "elements.csv").string());
    for (auto& icon : AtomRoomContent::DrawElementIcons(elements))
        sprites.push_back(std::move(icon));
    sprites.push_back(AtomRoomContent::DrawItemBorder());
    for (const auto& [name, bitmap] : sprites) {
        auto path = content / "textures" / (name + ".png");
        if (check) {
            if (!SameBitmap(path, bitmap)) {
                std::fprintf(stderr, "stale: %s\n", path.string().c_str());
                ++stale;
            }
            continue;
        }
        std::filesystem::create_directories(path.parent_path());
        if (!bitmap.WritePng(path.string())) return 1;
    }

    auto borderPath = content / "sprites" / "item-border.json";
    std::string border = AtomRoomContent::ItemBorderSpriteDescription();
    if (check) {
        if (ReadAll(borderPath) != border) {
            std::fprintf(stderr, "stale: %s\n", borderPath.string().c_str());
            ++stale;
        }
    } else {
        std::filesystem::create_directories(borderPath.parent_path());
        std::ofstream out(borderPath, std::ios::binary);
        out << border;
        if (!out) {
            Host::Log::Error("atomroom_content: cannot write " + borderPath.string());
            return 1;
        }
    }

    // The scene refers to the sprites by name and reads their sizes, so it is built from this tree.
    Host::Resources::SetContentRoot(content);
    std::string scene;
    try {
        scene = AtomRoomContent::BuildMainScene();
    } catch (const std::exception& e) {
        // A member or object the scene wires no longer exists: the file would be broken.
        std::fprintf(stderr, "atomroom_content: %s\n", e.what());
        return 1;
    }
    std::string gallery;
    try {
        gallery = AtomRoomContent::BuildGalleryScene();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "atomroom_content: %s\n", e.what());
        return 1;
    }
    for (const auto& [name, text] : {std::pair{"Main.json", &scene}, {"Gallery.json", &gallery}}) {
        auto scenePath = content / "scenes" / name;
        if (check) {
            if (ReadAll(scenePath) != *text) {
                std::fprintf(stderr, "stale: %s\n", scenePath.string().c_str());
                ++stale;
            }
            continue;
        }
        std::ofstream out(scenePath, std::ios::binary);
        out << *text;
        if (!out) {
            Host::Log::Error("atomroom_content: cannot write " + scenePath.string());
            return 1;
        }
    }
    if (check && stale) std::fprintf(stderr, "regenerate with: atomroom_content %s\n", root.string().c_str());
    return check && stale ? 1 : 0;
}
