/*
 * Turns font names into loaded, shared fonts. A name is matched against the families and their
 * aliases, and failing that against font file names in an index built by walking the search
 * directories; Get adds a substitute and remembers its answer by name. Loading a family also loads
 * its style variants and, recursively, its fallback families. All of this works on one registry
 * object whose mutex the public functions take, so the registry's own methods run with it held. A
 * world reset returns it to the built-in families.
 */
#include "services/text/FontRegistry.h"

#include "host/Log.h"
#include "host/Resources.h"
#include "host/World.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

namespace Services::Text {

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::vector<FontFamily> BuiltInFamilies() {
    return {
        {FontRegistry::kDefaultFont,
         "NotoSans-Regular.ttf",
         "NotoSans-Bold.ttf",
         "NotoSans-Italic.ttf",
         "NotoSans-BoldItalic.ttf",
         {"NotoSansArabic-Regular", "DejaVuSans"},
         {"NotoSans-Regular", "NotoSans", "Noto Sans", "arial", "helvetica", "sans-serif", "sans"}},
        {"NotoSansArabic-Regular",
         "NotoSansArabic-Regular.ttf",
         "NotoSansArabic-Bold.ttf",
         "",
         "",
         {},
         {"Noto Sans Arabic"}},
        {"DejaVuSans",
         "DejaVuSans.ttf",
         "DejaVuSans-Bold.ttf",
         "DejaVuSans-Oblique.ttf",
         "DejaVuSans-BoldOblique.ttf",
         {},
         {"DejaVu Sans"}},
        {"CONSOLA",
         "DejaVuSansMono.ttf",
         "DejaVuSansMono-Bold.ttf",
         "DejaVuSansMono-Oblique.ttf",
         "DejaVuSansMono-BoldOblique.ttf",
         {"NotoSansArabic-Regular", "DejaVuSans"},
         {"consolas", "DejaVuSansMono", "DejaVu Sans Mono", "monospace"}},
    };
}

// The app's own fonts first, then the system's.
std::vector<std::string> BuiltInDirectories() {
    std::vector<std::string> directories;
    const fs::path content = Host::Resources::ContentRoot();
    if (!content.empty()) directories.push_back((content / "fonts").string());
    directories.push_back("/usr/local/share/fonts");
    directories.push_back("/usr/share/fonts");
    return directories;
}

struct Registry {
    std::recursive_mutex mutex;
    std::vector<FontFamily> families = BuiltInFamilies();
    std::vector<std::string> extraDirectories;
    std::optional<std::map<std::string, std::string>> fileIndex; // lower-case file name -> path
    // Fonts loaded by file name are stored here too, under the name as asked for. Failed loads are
    // not stored.
    std::map<std::string, std::shared_ptr<Font>> byFamily;       // loaded families
    std::map<std::string, std::shared_ptr<Font>> byRequest;      // what Get() answered, by lower-case name
    std::set<std::string> loading;                               // guards fallback cycles
    std::string missingFile;                                     // the file the last failed load lacked

    const std::map<std::string, std::string>& Index();
    const FontFamily* FamilyNamed(std::string_view name) const;
    std::optional<std::string> Resolve(const std::string& file);
    std::shared_ptr<Font> LoadFamily(const FontFamily& family);
    std::shared_ptr<Font> LoadByFileName(std::string_view name);
    std::shared_ptr<Font> Find(std::string_view name);
    std::shared_ptr<Font> AnyFont();
};

Registry& State() {
    static Registry registry;
    return registry;
}

const Host::WorldReset reset{"FontRegistry", [] {
                                 Registry& r = State();
                                 std::lock_guard lock(r.mutex);
                                 r.families = BuiltInFamilies();
                                 r.extraDirectories.clear();
                                 r.fileIndex.reset();
                                 r.byFamily.clear();
                                 r.byRequest.clear();
                                 r.loading.clear();
                             }};

bool IsFontFile(const fs::path& path) {
    const std::string extension = Lower(path.extension().string());
    return extension == ".ttf" || extension == ".otf" || extension == ".ttc";
}

// Built on first use and kept until a directory is added or the world resets. Added directories
// are walked before the built-in ones and emplace keeps the first entry, so with Arial.TTF in an
// added folder and arial.ttf in a system folder, the key arial.ttf leads to the added one.
const std::map<std::string, std::string>& Registry::Index() {
    if (fileIndex) return *fileIndex;
    fileIndex.emplace();
    std::vector<std::string> directories = extraDirectories;
    for (auto& d : BuiltInDirectories())
        directories.push_back(std::move(d));
    for (const auto& directory : directories) {
        std::error_code error;
        // A directory that is missing or cannot be opened sets the error, so the loop does not run
        // and the search goes on with the next one.
        fs::recursive_directory_iterator it(directory, fs::directory_options::skip_permission_denied, error),
            end;
        for (; !error && it != end; it.increment(error)) {
            if (!it->is_regular_file(error) || !IsFontFile(it->path())) continue;
            fileIndex->emplace(Lower(it->path().filename().string()), it->path().string()); // first one wins
        }
    }
    return *fileIndex;
}

// Each family's name and aliases are tested before the next family, so an alias in an earlier
// family beats the name of a later one. The pointer leads into the list and is valid only until
// the list changes.
const FontFamily* Registry::FamilyNamed(std::string_view name) const {
    const std::string key = Lower(name);
    for (const auto& family : families) {
        if (Lower(family.name) == key) return &family;
        for (const auto& alias : family.aliases)
            if (Lower(alias) == key) return &family;
    }
    return nullptr;
}

// Absolute paths are used as they are if the file exists. Anything else must be a bare file name,
// since the index has no folders in its keys: sub/Foo.ttf finds nothing.
std::optional<std::string> Registry::Resolve(const std::string& file) {
    if (file.empty()) return std::nullopt;
    std::error_code error;
    if (fs::path(file).is_absolute())
        return fs::is_regular_file(file, error) ? std::optional(file) : std::nullopt;
    const auto& index = Index();
    auto it = index.find(Lower(file));
    return it == index.end() ? std::nullopt : std::optional(it->second);
}

std::shared_ptr<Font> Registry::LoadFamily(const FontFamily& family) {
    if (auto it = byFamily.find(family.name); it != byFamily.end()) return it->second;
    auto path = Resolve(family.file);
    if (!path) {
        missingFile = family.file;
        return nullptr;
    }
    auto font = Font::Load(*path);
    if (!font) return nullptr;
    font->setName(family.name);
    const std::pair<FontStyle, const std::string*> variants[] = {
        {FontStyle::Bold, &family.boldFile},
        {FontStyle::Italic, &family.italicFile},
        {FontStyle::BoldItalic, &family.boldItalicFile}};
    for (auto [style, file] : variants) {
        if (auto variantPath = Resolve(*file))
            if (auto variant = Font::Load(*variantPath)) font->SetStyleVariant(style, variant);
    }
    // Marks this family while its fallbacks load. If A falls back to B and B to A, loading A loads
    // B, which skips A and is cached without it; A then gets B. So the two never hold each other,
    // which would keep both alive for good.
    loading.insert(family.name);
    std::vector<std::shared_ptr<Font>> fallbacks;
    for (const auto& fallbackName : family.fallbacks) {
        const FontFamily* fallback = FamilyNamed(fallbackName);
        if (fallback && loading.count(fallback->name)) continue;
        auto loaded = fallback ? LoadFamily(*fallback) : LoadByFileName(fallbackName);
        if (loaded)
            fallbacks.push_back(std::move(loaded));
        else
            Host::Log::Warning("FontRegistry: fallback font \"" + fallbackName + "\" of \"" + family.name +
                               "\" not found");
    }
    loading.erase(family.name);
    font->SetFallbacks(std::move(fallbacks));
    byFamily[family.name] = font;
    return font;
}

// A name that is no family: a font file of that name on the search path. Resource names are not paths.
std::shared_ptr<Font> Registry::LoadByFileName(std::string_view name) {
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos) return nullptr;
    if (auto it = byFamily.find(std::string(name)); it != byFamily.end()) return it->second;
    // The empty extension comes first, for names that already carry one: Foo.ttf matches at once,
    // while Foo goes on to Foo.ttf, Foo.otf and Foo.ttc.
    for (const char* extension : {"", ".ttf", ".otf", ".ttc"}) {
        auto path = Resolve(std::string(name) + extension);
        if (!path || !IsFontFile(*path)) continue;
        auto font = Font::Load(*path);
        if (!font) return nullptr;
        font->setName(std::string(name));
        // Such a font names no fallbacks of its own, so the default family fills in for characters
        // it lacks. It has no style variants either, so bold and italic are synthesised.
        if (const FontFamily* primary = FamilyNamed(FontRegistry::kDefaultFont))
            if (auto fallback = LoadFamily(*primary)) font->SetFallbacks({fallback});
        byFamily[std::string(name)] = font;
        return font;
    }
    return nullptr;
}

std::shared_ptr<Font> Registry::Find(std::string_view name) {
    if (const FontFamily* family = FamilyNamed(name)) return LoadFamily(*family);
    return LoadByFileName(name);
}

// The last resort: the default family's fallbacks, then any font file that loads.
std::shared_ptr<Font> Registry::AnyFont() {
    // Reached when the default family itself did not load, so its fallbacks are tried as fonts in
    // their own right.
    if (const FontFamily* primary = FamilyNamed(FontRegistry::kDefaultFont)) {
        for (const auto& name : primary->fallbacks)
            if (auto font = Find(name)) return font;
    }
    for (const auto& [file, path] : Index()) {
        if (auto font = Font::Load(path)) {
            font->setName(fs::path(path).stem().string());
            return font;
        }
    }
    return nullptr;
}

} // namespace

std::shared_ptr<Font> FontRegistry::Get(std::string_view name) {
    Registry& r = State();
    std::lock_guard lock(r.mutex);
    const std::string key = Lower(name);
    // Substitutes and null answers are remembered as well, so an unknown name is reported once,
    // until Register or a world reset clears the answers.
    if (auto it = r.byRequest.find(key); it != r.byRequest.end()) return it->second;
    r.missingFile.clear();
    std::shared_ptr<Font> font = r.Find(name);
    if (!font) {
        // Worded before the substitute is looked for, since that lookup can overwrite missingFile.
        const std::string why =
            r.missingFile.empty() ? "" : " (no file \"" + r.missingFile + "\" on the font path)";
        std::shared_ptr<Font> substitute;
        if (Lower(kDefaultFont) != key) substitute = r.Find(kDefaultFont);
        if (!substitute) substitute = r.AnyFont();
        if (substitute)
            Host::Log::Error("FontRegistry::Get: font \"" + std::string(name) + "\" not found" + why +
                             "; using \"" + substitute->name() + "\"");
        else
            Host::Log::Error("FontRegistry::Get: font \"" + std::string(name) + "\" not found" + why +
                             ", and no font file loads");
        font = substitute;
    }
    r.byRequest[key] = font;
    return font;
}

// Leaves byRequest alone, so a miss here is not remembered and a later Get for the same name still
// reports it and substitutes.
std::shared_ptr<Font> FontRegistry::Find(std::string_view name) {
    Registry& r = State();
    std::lock_guard lock(r.mutex);
    return r.Find(name);
}

std::shared_ptr<Font> FontRegistry::Default() {
    return Get(kDefaultFont);
}

void FontRegistry::Register(FontFamily family) {
    Registry& r = State();
    std::lock_guard lock(r.mutex);
    // Forgets the loaded font and the remembered answers, so the next request sees the new
    // definition, even for names that got a substitute before.
    r.byFamily.erase(family.name);
    r.byRequest.clear();
    // The removal must come before the move below, as this test reads family.name.
    auto same = [&](const FontFamily& f) { return Lower(f.name) == Lower(family.name); };
    r.families.erase(std::remove_if(r.families.begin(), r.families.end(), same), r.families.end());
    // At the front, so its name and aliases win over those of the built-in families: a new family
    // with the alias arial takes that name from Noto Sans.
    r.families.insert(r.families.begin(), std::move(family));
}

void FontRegistry::AddSearchDirectory(std::string directory) {
    Registry& r = State();
    std::lock_guard lock(r.mutex);
    r.extraDirectories.push_back(std::move(directory));
    // The next lookup walks the directories anew. Added directories are searched in the order they
    // were added.
    r.fileIndex.reset();
}

std::optional<std::string> FontRegistry::FindFile(std::string_view fileName) {
    Registry& r = State();
    std::lock_guard lock(r.mutex);
    return r.Resolve(std::string(fileName));
}

} // namespace Services::Text
