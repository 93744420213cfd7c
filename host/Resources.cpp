/*
 * Turns resource names into files under a single content folder and reads them whole. A lookup
 * first checks the name with Refusal, then joins it to the root from RootLocked, which runs
 * Resolve on first use and caches the outcome in State. SetContentRoot and the reset hook drop
 * that cache, so the next lookup resolves again. The public functions that use State lock its
 * mutex first, and Resolve and RootLocked rely on the lock being held.
 */
#include "host/Resources.h"

#include "host/Log.h"
#include "host/World.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

namespace Host {

namespace {

namespace fs = std::filesystem;

struct State {
    std::recursive_mutex mutex; // a log handler may load a resource while a lookup logs
    std::optional<fs::path> setRoot;
    std::optional<fs::path> resolved;
};

// A function-local static is built on first use, so it is ready even if another file's static
// initialiser asks for it.
State& state() {
    static State s;
    return s;
}

// Both values must go: with only setRoot cleared, the cached folder would stay in use.
const WorldReset reset{"Resources", [] {
                           State& s = state();
                           std::lock_guard lock(s.mutex);
                           s.setRoot.reset();
                           s.resolved.reset();
                       }};

// The name as the log shows it: control bytes spelled out.
std::string Shown(std::string_view name) {
    std::string out = "\"";
    // The loop variable is unsigned so that bytes from 0x80 up, as in UTF-8 text, are copied as
    // they are. As negative chars they would count as below 0x20 and be escaped. A newline appears
    // as \x0A.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Quoted(const fs::path& p) {
    return "\"" + p.string() + "\"";
}

// Why a name is not a resource name, or nullopt when it is one.
std::optional<std::string> Refusal(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.find('\0') != std::string_view::npos) return "the name holds a NUL byte";
    if (name.front() == '/') return "absolute paths are not resource names";
    std::size_t start = 0;
    // Whole segments are compared, so "a..b" passes while "a/.." is refused at its second segment.
    // The <= allows a final empty segment after a trailing slash; substr accepts a start equal to
    // the size.
    while (start <= name.size()) {
        std::size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") return "a \"..\" segment would leave the content folder";
        start = end + 1;
    }
    return std::nullopt;
}

fs::path ExecutableFolder() {
    // On failure the empty path is returned, and Resolve then skips the steps that depend on the
    // executable.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

fs::path Resolve() {
    std::error_code ec;
    // An explicitly chosen folder is returned even when it does not exist. The mistake is logged,
    // and the search does not quietly move on to a different folder.
    auto chosen = [&](const fs::path& root, const char* from) {
        fs::path absolute = fs::absolute(root, ec).lexically_normal();
        if (!fs::is_directory(absolute, ec))
            Log::Error("Resources: content folder " + Quoted(absolute) + " (" + from + ") does not exist");
        return absolute;
    };
    State& s = state();
    if (s.setRoot) return chosen(*s.setRoot, "set by SetContentRoot");
    if (const char* env = std::getenv("ATOMROOM_CONTENT"); env && *env)
        return chosen(env, "from ATOMROOM_CONTENT");
    fs::path exeFolder = ExecutableFolder();
#ifdef ATOMROOM_CONTENT_FROM_BINARY
    // An installed program: <prefix>/bin/atomroom reads <prefix>/share/atomroom.
    if (!exeFolder.empty()) {
        fs::path installed = (exeFolder / ATOMROOM_CONTENT_FROM_BINARY).lexically_normal();
        if (fs::is_directory(installed / "scenes", ec)) return installed;
    }
#endif
    if (!exeFolder.empty())
        if (auto found = Resources::ContentFolderAbove(exeFolder)) return *found;
    std::string looked = "no \"content\" folder in or above " + Quoted(exeFolder);
#ifdef ATOMROOM_SOURCE_DIR
    fs::path source = fs::path(ATOMROOM_SOURCE_DIR) / "content";
    if (fs::is_directory(source, ec)) return source.lexically_normal();
    looked += " nor at " + Quoted(source);
#endif
    Log::Error("Resources: no content folder found: ATOMROOM_CONTENT is not set and " + looked);
    return {};
}

fs::path RootLocked(State& s) {
    // An empty result is cached as well, so a failed search is neither repeated nor logged again
    // on each lookup.
    if (!s.resolved) s.resolved = Resolve();
    return *s.resolved;
}

// Find has released the lock by the time it returns, so the file is read without holding it. Find
// logs its own failures, so nothing is added when it returns nullopt.
template <class Container> std::optional<Container> Read(std::string_view name) {
    std::optional<fs::path> path = Resources::Find(name);
    if (!path) return std::nullopt;
    auto fail = [&](const std::string& why) {
        Log::Error("Resources: cannot read " + Shown(name) + " (" + path->string() + "): " + why);
        return std::nullopt;
    };
    std::ifstream in(*path, std::ios::binary);
    if (!in) return fail(std::strerror(errno));
    std::error_code ec;
    auto size = fs::file_size(*path, ec);
    if (ec) return fail(ec.message());
    Container data(size, 0);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size));
    // Only bad() counts as an error, because reaching the end early sets eof and fail instead. If
    // 100 bytes were expected and 60 arrive, the data is cut to 60.
    if (in.bad()) return fail("read error");
    data.resize(static_cast<std::size_t>(in.gcount())); // a file that shrank meanwhile, as it now stands
    return data;
}

} // namespace

std::optional<fs::path> Resources::Find(std::string_view relativePath) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (auto why = Refusal(relativePath)) {
        Log::Error("Resources: refused " + Shown(relativePath) + ": " + *why);
        return std::nullopt;
    }
    fs::path root = RootLocked(s);
    if (root.empty()) {
        Log::Error("Resources: " + Shown(relativePath) + " not found: there is no content folder");
        return std::nullopt;
    }
    fs::path path = (root / fs::path(relativePath)).lexically_normal();
    std::error_code ec;
    auto status = fs::status(path, ec);
    // status follows symbolic links, so a link to a regular file counts as a resource.
    if (status.type() == fs::file_type::regular) return path;
    if (status.type() == fs::file_type::directory)
        Log::Error("Resources: " + Shown(relativePath) + " is a folder, not a resource");
    else
        Log::Error("Resources: " + Shown(relativePath) + " not found in " + Quoted(root));
    return std::nullopt;
}

bool Resources::Exists(std::string_view relativePath) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (Refusal(relativePath)) return false;
    fs::path root = RootLocked(s);
    std::error_code ec;
    return !root.empty() && fs::is_regular_file(root / fs::path(relativePath), ec);
}

std::optional<std::string> Resources::ReadText(std::string_view relativePath) {
    return Read<std::string>(relativePath);
}

std::optional<std::vector<std::uint8_t>> Resources::ReadBytes(std::string_view relativePath) {
    return Read<std::vector<std::uint8_t>>(relativePath);
}

fs::path Resources::ContentRoot() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return RootLocked(s);
}

void Resources::SetContentRoot(fs::path root) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // The folder is not checked here; that happens in Resolve on the next use.
    s.setRoot = std::move(root);
    s.resolved.reset();
}

std::optional<fs::path> Resources::ContentFolderAbove(const fs::path& start) {
    std::error_code ec;
    fs::path folder = fs::absolute(start, ec).lexically_normal();
    // Without this the first step up from "a/b/" would only reach "a/b" and search the same folder
    // twice.
    if (!folder.has_filename()) folder = folder.parent_path(); // "a/b/" → "a/b"
    while (true) {
        fs::path candidate = folder / "content";
        if (fs::is_directory(candidate, ec)) return candidate;
        // The filesystem root is its own parent, which ends the climb. From /opt/app/bin it tries
        // /opt/app/bin/content, /opt/app/content, /opt/content and /content.
        if (folder == folder.parent_path()) return std::nullopt;
        folder = folder.parent_path();
    }
}

} // namespace Host
