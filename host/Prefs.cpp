/*
 * Keeps int, float and text values by key in memory and stores them as one JSON object in a file.
 * The first access loads the file under a lock, later calls work on memory alone, and changes
 * reach the disk only through Save. Entries of other kinds are held apart and written back
 * untouched, and a file that does not parse is renamed out of the way. A new path or a world reset
 * forgets the values, so the next access loads again.
 */
#include "host/Prefs.h"

#include "host/AtomicFile.h"
#include "host/Log.h"
#include "host/PrefsLocation.h"
#include "host/World.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <variant>

namespace Host {

namespace {

using Json = nlohmann::json;
using Value = std::variant<int, float, std::string>;

// A key lives in either values or foreign, not both: Load puts each entry in one of them, and Set
// removes it from foreign.
struct State {
    std::recursive_mutex mutex; // log handlers may read prefs while a call holds the lock
    std::map<std::string, Value, std::less<>> values;
    // Values of the file that are none of the kept types (a bool, a list, ...): written back as read.
    std::map<std::string, Json, std::less<>> foreign;
    bool loaded = false;
    std::optional<std::filesystem::path> path; // resolved or set
    std::function<bool(const std::filesystem::path&)> writeHook;
};

// Built on first use, so it does not depend on the order in which static objects of different
// source files are initialised.
State& state() {
    static State s;
    return s;
}

const WorldReset reset{"Prefs", [] {
                           State& s = state();
                           std::lock_guard lock(s.mutex);
                           s.values.clear();
                           s.foreign.clear();
                           s.loaded = false;
                           s.path.reset();
                           s.writeHook = nullptr;
                       }};

std::string Quoted(const std::filesystem::path& p) {
    return "\"" + p.string() + "\"";
}

const std::filesystem::path& CurrentPath(State& s) {
    // Resolved once and then remembered. An empty path that was set explicitly counts as set and
    // does not lead back to the default.
    if (!s.path) s.path = DefaultPrefsPath();
    return *s.path;
}

// The value a JSON entry holds, or nullopt when it is none the prefs keep.
std::optional<Value> FromJson(const Json& j) {
    if (j.is_number_integer()) {
        // Unsigned and signed integers both land here; keep those an int can hold.
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            // 3000000000 does not fit an int; it is kept as a foreign entry instead of being cut
            // down to a wrong number.
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
            return Value(static_cast<int>(u));
        }
        auto i = j.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return Value(static_cast<int>(i));
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // Checked while still a double, because converting a value beyond the float range is
        // undefined. 1e39 is refused here.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
        return Value(static_cast<float>(d));
    }
    if (j.is_string()) return Value(j.get<std::string>());
    return std::nullopt;
}

// The float as the double of its shortest text, so the file shows 0.1 rather than 0.100000001490116.
double ReadableDouble(float f) {
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, f).ptr;
    double d = 0;
    std::from_chars(buffer, end, d);
    // For 0.1f the shortest text is "0.1", which reads back as the double 0.1 and narrows to the
    // same float. Should the round trip ever fail, the plain widening keeps the exact value.
    return static_cast<float>(d) == f ? d : static_cast<double>(f);
}

Json ToJson(const Value& v) {
    if (auto i = std::get_if<int>(&v)) return *i;
    // Handed over as a double even when it is whole: 2.0f is written as 2.0, so the next load sees
    // a float again and not an int.
    if (auto f = std::get_if<float>(&v)) return ReadableDouble(*f);
    return std::get<std::string>(v);
}

// The file a symbolic link (or a chain of them) ends at; the prefs are read and written there, so the
// link stays a link.
std::filesystem::path FollowLinks(std::filesystem::path path) {
    // The limit ends the walk when links form a circle.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) break;
        std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        if (ec) break;
        // A relative target counts from the folder of the link: /a/link pointing to b/file leads
        // to /a/b/file.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// Where a corrupt file goes: "<file>.corrupt", then "<file>.corrupt-2" up to MAX_SET_ASIDE; when all are
// taken, the oldest is replaced.
std::filesystem::path SetAsideName(const std::filesystem::path& path) {
    std::filesystem::path oldest;
    std::filesystem::file_time_type oldestTime = std::filesystem::file_time_type::max();
    for (int n = 1; n <= Prefs::MAX_SET_ASIDE; ++n) {
        std::filesystem::path aside = path;
        aside += n == 1 ? std::string(".corrupt") : ".corrupt-" + std::to_string(n);
        std::error_code ec;
        auto status = std::filesystem::symlink_status(aside, ec);
        // symlink_status does not follow links, so a link whose target is gone still counts as a
        // taken name.
        if (status.type() == std::filesystem::file_type::not_found) return aside;
        auto time = std::filesystem::last_write_time(aside, ec);
        // A candidate whose time cannot be read is passed over; if that happens to all of them,
        // the plain ".corrupt" name is used.
        if (!ec && time < oldestTime) {
            oldestTime = time;
            oldest = aside;
        }
    }
    return oldest.empty() ? std::filesystem::path(path.string() + ".corrupt") : oldest;
}

// Moves a file that cannot be read as prefs out of the way and logs the one error about it.
void SetAside(const std::filesystem::path& path, const std::filesystem::path& file,
              const std::string& problem) {
    std::filesystem::path aside = SetAsideName(file);
    // A failed rename is reported in the message and does not stop the program; the file then
    // stays until the next save writes over it.
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    std::string outcome =
        ec ? "could not set it aside (" + ec.message() + "); it is replaced at the next save"
           : "set aside as " + Quoted(aside);
    Log::Error("Prefs: " + Quoted(path) + " is corrupt: " + problem + "; " + outcome +
               "; starting with no values");
}

// What a value the prefs do not keep is, for the report.
std::string ForeignKind(const Json& j) {
    // FromJson refuses an integer only for its size and a float only for its range, so the kind
    // alone tells the reason.
    if (j.is_number_integer()) return "an integer beyond 32 bits";
    if (j.is_number_float()) return "a number beyond the float range";
    return std::string("a ") + j.type_name();
}

// "[json.exception.parse_error.101] parse error at line 1, ..." without the bracketed id.
std::string ParseProblem(const Json::exception& e) {
    std::string what = e.what();
    // The search for the prefix with rfind at position 0 is a starts-with test; a text of another
    // form is left as it is.
    if (auto close = what.find("] "); what.rfind("[json.", 0) == 0 && close != std::string::npos)
        what.erase(0, close + 2);
    if (auto* parse = dynamic_cast<const Json::parse_error*>(&e))
        what += " (byte " + std::to_string(parse->byte) + ")";
    return what;
}

void Load(State& s) {
    // Set before anything is logged: a log handler that reads prefs comes back on this thread
    // through the recursive lock and would otherwise start a second load. It also means that a
    // failed load is not tried again on each access.
    s.loaded = true;
    s.values.clear();
    s.foreign.clear();
    const std::filesystem::path& path = CurrentPath(s);
    if (path.empty()) {
        Log::Error("Prefs: no home folder to keep the prefs file in; values last until the app quits");
        return;
    }
    // Reading, setting aside and cleaning up work on the link's target, while the messages name
    // the path as it was set.
    const std::filesystem::path file = FollowLinks(path);
    if (int stale = RemoveStaleTemporaries(file))
        Log::Info("Prefs: removed " + std::to_string(stale) + " temporary file(s) of " + Quoted(file) +
                  " left by runs that were killed while saving");
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) return; // first start
    if (status.type() != std::filesystem::file_type::regular) {
        Log::Error("Prefs: " + Quoted(path) + " is not a file; starting with no values");
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf(); // an empty file leaves `text` failed, which is fine: it is corrupt
    if (!in || in.bad()) {
        Log::Error("Prefs: cannot read " + Quoted(path) + "; starting with no values");
        return;
    }
    Json json;
    try {
        // Empty text throws as well, so an empty file takes the same way as a damaged one.
        json = Json::parse(text.str());
    } catch (const Json::exception& e) { // also a number beyond double's range (out_of_range)
        SetAside(path, file, ParseProblem(e));
        return;
    }
    if (!json.is_object()) {
        SetAside(path, file, std::string("the top level is ") + json.type_name() + ", not an object");
        return;
    }
    std::string unread;
    for (const auto& [key, entry] : json.items()) {
        if (std::optional<Value> value = FromJson(entry)) {
            s.values.emplace(key, std::move(*value));
            continue;
        }
        s.foreign.emplace(key, entry);
        // With 12 such entries the warning gives the count 12 but names the first ten, followed by
        // dots.
        if (s.foreign.size() <= 10)
            unread += std::string(unread.empty() ? "" : ", ") + "\"" + Log::Clip(key, 60) + "\" (" +
                      ForeignKind(entry) + ")";
    }
    if (!s.foreign.empty())
        Log::Warning("Prefs: " + Quoted(path) + ": " + std::to_string(s.foreign.size()) +
                     " value(s) are not an int, float or text and are not read: " + unread +
                     (s.foreign.size() > 10 ? ", ..." : "") + "; they stay in the file as they are");
}

// Runs `f` with the loaded state under the lock.
template <class F> auto WithPrefs(F f) {
    // The lock is held while f runs, so f sees and leaves a consistent state. Results are returned
    // by value and stay valid after the lock is released.
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.loaded) Load(s);
    return f(s);
}

template <class T> T Get(std::string_view key, T defaultValue) {
    return WithPrefs([&](State& s) {
        auto it = s.values.find(key);
        if (it == s.values.end()) return defaultValue;
        // Types are not converted: after SetInt stores 3 under a key, GetFloat on it returns the
        // caller's default, not 3.0.
        const T* value = std::get_if<T>(&it->second);
        return value ? *value : defaultValue;
    });
}

void Set(std::string_view key, Value value) {
    WithPrefs([&](State& s) {
        // Save writes the foreign entries after the values, so a leftover one under this key would
        // overwrite the new value in the file.
        if (auto it = s.foreign.find(key); it != s.foreign.end()) s.foreign.erase(it);
        s.values.insert_or_assign(std::string(key), std::move(value));
    });
}

} // namespace

void Prefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}
int Prefs::GetInt(std::string_view key, int defaultValue) {
    return Get(key, defaultValue);
}

void Prefs::SetFloat(std::string_view key, float value) {
    // JSON has no notation for NaN or infinity. The call is refused and an earlier value of the
    // key stays.
    if (!std::isfinite(value)) {
        Log::Warning("Prefs.SetFloat: \"" + std::string(key) +
                     "\" not set: the value is not a finite number");
        return;
    }
    Set(key, value);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return Get(key, defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    // The default is turned into a std::string so that T is the type the variant holds; a
    // string_view would not match it.
    return Get(key, std::string(defaultValue));
}

bool Prefs::HasKey(std::string_view key) {
    return WithPrefs([&](State& s) {
        // A foreign entry counts as present, although each getter returns its default for it.
        return s.values.find(key) != s.values.end() || s.foreign.find(key) != s.foreign.end();
    });
}

void Prefs::DeleteKey(std::string_view key) {
    WithPrefs([&](State& s) {
        if (auto it = s.values.find(key); it != s.values.end()) s.values.erase(it);
        if (auto it = s.foreign.find(key); it != s.foreign.end()) s.foreign.erase(it);
    });
}

void Prefs::DeleteAll() {
    // Goes through WithPrefs even though the values are thrown away: once the state counts as
    // loaded, a later read does not bring the old ones back from the file. The file itself changes
    // at the next Save.
    WithPrefs([](State& s) {
        s.values.clear();
        s.foreign.clear();
    });
}

bool Prefs::Save() {
    // Loads first if nothing was read yet, so saving right after the start writes the file's own
    // entries back and does not empty it.
    return WithPrefs([](State& s) {
        const std::filesystem::path& path = CurrentPath(s);
        if (path.empty()) {
            Log::Error("Prefs.Save: no home folder to keep the prefs file in");
            return false;
        }
        // Started as an object, because a default Json is null: with no values it would be written
        // as "null", which Load sets aside as corrupt.
        Json json = Json::object();
        for (const auto& [key, value] : s.values)
            json[key] = ToJson(value);
        for (const auto& [key, value] : s.foreign)
            json[key] = value;
        // Invalid UTF-8 in a text becomes U+FFFD rather than failing the whole save.
        std::string text = json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
        std::string error;
        // The link's target is replaced, not the link. On failure the values stay in memory, so a
        // later Save can try again.
        if (!WriteFileAtomically(FollowLinks(path), text, error, s.writeHook)) {
            Log::Error("Prefs.Save: could not write " + Quoted(path) + ": " + error);
            return false;
        }
        return true;
    });
}

void Prefs::SetPath(std::filesystem::path path) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Values not yet saved to the old path are dropped here. The next access loads from the new
    // one.
    s.path = std::move(path);
    s.values.clear();
    s.foreign.clear();
    s.loaded = false;
}

std::filesystem::path Prefs::Path() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return CurrentPath(s);
}

void Prefs::SetWriteHook(std::function<bool(const std::filesystem::path&)> hook) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Handed to the file writer at each Save until it is replaced or the world is reset.
    s.writeHook = std::move(hook);
}

} // namespace Host
