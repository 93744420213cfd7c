#pragma once
// Fonts by resource name, found as files on a search path (no fontconfig), with their style variants and
// fallbacks. Each name loads once; the fonts are shared.
//
// Built in: "NotoSans-Regular SDF" (Noto Sans, falling back to Noto Sans Arabic, then DejaVu Sans), also
// answering to "arial" and other sans-serif system names; "CONSOLA" (DejaVu Sans Mono) and "monospace";
// "NotoSansArabic-Regular"; "DejaVuSans". Other names are looked up as font file names on the search path.
// Names compare without case.

#include "services/text/Font.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Services::Text {

// A named font: its files (names found on the search path, or absolute paths) and its fallbacks.
struct FontFamily {
    std::string name;
    std::string file;                                 // the regular face; required
    std::string boldFile, italicFile, boldItalicFile; // optional; a missing one is synthesised
    std::vector<std::string> fallbacks;               // names of other families, tried in order
    std::vector<std::string> aliases;                 // other names this family answers to
};

class FontRegistry {
public:
    static constexpr const char* kDefaultFont = "NotoSans-Regular SDF";

    // The font called `name`. A font that cannot be found or loaded logs one error naming it and comes
    // back as the default font (or the first font that loads), so text still shows. Null only when no
    // font at all can be loaded.
    static std::shared_ptr<Font> Get(std::string_view name);
    // The font called `name`, or null without logging when there is none.
    static std::shared_ptr<Font> Find(std::string_view name);
    // Get(kDefaultFont).
    static std::shared_ptr<Font> Default();

    // Adds or replaces a family. Fonts already handed out stay as they are.
    static void Register(FontFamily family);
    // Searched (recursively) before the built-in folders: "fonts" in the content folder, then the system's.
    static void AddSearchDirectory(std::string directory);
    // Full path of a font file on the search path by its file name (any case), or empty.
    static std::optional<std::string> FindFile(std::string_view fileName);
};

} // namespace Services::Text
