/*
 * Turns a relative content name into the path of an existing file by trying a list of root folders
 * in order, and reads text files whole. The roots are worked out anew on each lookup, so a changed
 * override or environment variable takes effect at once.
 */
#include "host/render/ContentFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace Host::ContentFile {

namespace fs = std::filesystem;

namespace {
std::string& Override() {
    static std::string root;
    return root;
}

std::vector<fs::path> Roots() {
    std::vector<fs::path> roots;
    // An override replaces the whole search: a file missing there is not looked for elsewhere.
    if (!Override().empty()) return {fs::path(Override())};
    if (const char* env = std::getenv("ATOMROOM_CONTENT_DIR"); env && *env) roots.emplace_back(env);
    char exe[4096];
    // readlink adds no terminator, so the string is built from the returned length. For
    // /opt/app/bin/tool the roots are /opt/app/bin/content and /opt/app/content.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        fs::path dir = fs::path(std::string(exe, size_t(n))).parent_path();
        roots.push_back(dir / "content");
        roots.push_back(dir.parent_path() / "content");
    }
#ifdef ATOMROOM_SOURCE_DIR
    roots.push_back(fs::path(ATOMROOM_SOURCE_DIR) / "content");
#endif
    return roots;
}
} // namespace

bool IsSafeRelative(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string_view::npos ||
        relative.find('\0') != std::string_view::npos)
        return false;
    // Compares whole path parts: "a..b" passes, while "x/../y" is refused although it would stay
    // inside.
    for (auto& part : fs::path(relative))
        if (part == "..") return false;
    return true;
}

std::optional<std::string> Find(std::string_view relative) {
    if (!IsSafeRelative(relative)) return std::nullopt;
    for (auto& root : Roots()) {
        std::error_code ec;
        fs::path p = root / relative;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

// An empty file gives an empty string, not nullopt.
std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void SetContentRoot(std::string root) {
    Override() = std::move(root);
}

} // namespace Host::ContentFile
