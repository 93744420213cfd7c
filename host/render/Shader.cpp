/*
 * Turns GLSL text into Shader objects and produces the source of each variant on demand. Find
 * looks in a shared cache, reads the two stage files on a miss and passes them to FromSource,
 * which expands includes, then reads the `//!` directives, then checks which features are
 * samplers. That order matters: directives and samplers in included files count as well. Variant
 * reduces a draw's request to what the shader distinguishes, and VertexSource and FragmentSource
 * insert the matching definitions without changing the stored text.
 */
#include "host/render/Shader.h"

#include "host/Log.h"
#include "host/Resources.h"
#include "host/World.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace Host {

namespace {
struct Library {
    // std::less<> lets Find look up a string_view without first building a string.
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> loaded; // nullptr: known missing
    std::shared_ptr<Shader> fallback;
};
// A local static is built on first use, so it is ready even for code that runs during static
// initialisation.
Library& Lib() {
    static Library lib;
    return lib;
}
// Remembered misses go too, so a name that failed is looked up afresh. The fallback stays, as it
// comes from the text below and not from files.
WorldReset resetShaders{"Host.Shader", [] { Lib().loaded.clear(); }};

const char* FallbackVertex = R"(#version 430 core
layout(location = 0) in vec3 ar_Position;
layout(location = 4) in mat4 ar_InstanceMatrix;
uniform mat4 ar_ObjectToWorld;
uniform mat4 ar_MatrixVP;
void main() { gl_Position = ar_MatrixVP * ar_ObjectToWorld * ar_InstanceMatrix * vec4(ar_Position, 1.0); }
)";
const char* FallbackFragment = R"(#version 430 core
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

// Stripping \r lets files with Windows line ends work. A blank line must be caught, since substr
// would throw on npos.
std::string Trim(std::string s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Each feature takes one bit of a 32-bit mask and can double the number of programs. Variant's
// shift needs this to stay below 32.
constexpr size_t MaxFeatures = 8;

// Whether `source` declares `uniform sampler... name`.
bool DeclaresSampler(const std::string& source, const std::string& name) {
    // Built once, as compiling a regex is slow. It captures the first name after each sampler
    // type, so a second name in the same declaration isn't seen.
    static const std::regex declaration(R"(uniform\s+(?:lowp\s+|mediump\s+|highp\s+)?sampler\w*\s+(\w+))");
    for (std::sregex_iterator it(source.begin(), source.end(), declaration), end; it != end; ++it)
        if ((*it)[1] == name) return true;
    return false;
}

std::string WithDefinitions(const std::string& source, const std::vector<Shader::Feature>& features,
                            const ShaderVariant& variant) {
    std::string defines;
    // -1 adds no definition, while 0 is a real count and defines AR_LIGHT_COUNT as 0.
    if (variant.lightCount >= 0)
        defines += "#define AR_LIGHT_COUNT " + std::to_string(variant.lightCount) + "\n";
    // Bit i belongs to features[i], so the list's order must not change once variants have been
    // made.
    for (size_t i = 0; i < features.size(); ++i)
        if (variant.features >> i & 1u) defines += "#define " + features[i].define + "\n";
    if (defines.empty()) return source;
    // After the #version line, which must come first; the #line keeps compiler messages' line numbers.
    size_t version = source.find("#version");
    size_t at = version == std::string::npos ? std::string::npos : source.find('\n', version);
    if (at == std::string::npos) return defines + source;
    int line = 2 + int(std::count(source.begin(), source.begin() + long(at), '\n'));
    return source.substr(0, at + 1) + defines + "#line " + std::to_string(line) + "\n" +
           source.substr(at + 1);
}
} // namespace

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto& lib = Lib();
    // A stored nullptr is returned as well, which is what keeps a missing shader from being
    // searched for and logged on every call.
    if (auto it = lib.loaded.find(name); it != lib.loaded.end()) return it->second;
    std::string key(name);
    std::optional<std::string> vertex, fragment;
    if (Resources::Exists("shaders/" + key + ".vert"))
        vertex = Resources::ReadText("shaders/" + key + ".vert");
    // The fragment file is tried only once the vertex text is there, so the error below names the
    // first file that failed.
    if (vertex && Resources::Exists("shaders/" + key + ".frag"))
        fragment = Resources::ReadText("shaders/" + key + ".frag");
    if (!vertex || !fragment) {
        Log::Error("Shader not found: \"" + key + "\" (content/shaders/" + key +
                   (vertex ? ".frag" : ".vert") + ")");
        lib.loaded[key] = nullptr;
        return nullptr;
    }
    // A shader whose includes failed is cached too. It isn't null, so callers must also look at
    // isSupported.
    auto shader = FromSource(key, std::move(*vertex), std::move(*fragment));
    lib.loaded[key] = shader;
    return shader;
}

std::shared_ptr<Shader> Shader::FromSource(std::string name, std::string vertex, std::string fragment) {
    auto shader = std::make_shared<Shader>();
    shader->m_name = std::move(name);
    shader->m_vertex = std::move(vertex);
    shader->m_fragment = std::move(fragment);
    // The fragment stage is skipped if the vertex stage fails. Either failure leaves the shader
    // marked unsupported.
    bool ok =
        shader->Prepare(shader->m_vertex, "vertex", 0) && shader->Prepare(shader->m_fragment, "fragment", 0);
    if (!ok) shader->m_supported = false;
    // Vertex first, so on a conflict the fragment's directive wins, and features named in the
    // vertex stage get the lower bits.
    shader->ReadDirectives(shader->m_vertex);
    shader->ReadDirectives(shader->m_fragment);
    // Has to wait for both stages: a feature named in one may have its sampler declared in the
    // other.
    for (Feature& f : shader->m_features)
        f.texture =
            DeclaresSampler(shader->m_vertex, f.property) || DeclaresSampler(shader->m_fragment, f.property);
    return shader;
}

std::shared_ptr<Shader> Shader::Fallback() {
    auto& lib = Lib();
    if (!lib.fallback) lib.fallback = FromSource("Fallback", FallbackVertex, FallbackFragment);
    return lib.fallback;
}

ShaderVariant Shader::Variant(int lightCount, std::uint32_t features) const {
    ShaderVariant v;
    // Negative counts become 0 because -1 is reserved for shaders that read the count at run time;
    // those get the same variant for any number of lights.
    v.lightCount = m_compiledLights ? std::max(lightCount, 0) : -1;
    // Drops bits beyond the declared features, so requests for the same program compare equal.
    // Three features give the mask 7, none gives 0.
    v.features = features & ((1u << m_features.size()) - 1u);
    return v;
}

std::string Shader::VertexSource(const ShaderVariant& variant) const {
    return WithDefinitions(m_vertex, m_features, variant);
}

std::string Shader::FragmentSource(const ShaderVariant& variant) const {
    return WithDefinitions(m_fragment, m_features, variant);
}

// Replaces `#include "File.glsl"` lines with that file of content/shaders/.
bool Shader::Prepare(std::string& source, const char* stage, int depth) {
    // The stream works on its own copy, so `source` stays as it was until the end and a failure
    // leaves it unexpanded.
    std::istringstream in(source);
    std::string out, line;
    while (std::getline(in, line)) {
        std::string trimmed = Trim(line);
        if (trimmed.rfind("#include", 0) != 0) {
            out += line + "\n";
            continue;
        }
        // With no quote, or just one, the name comes out empty and the line is reported as not
        // found.
        size_t open = trimmed.find('"'), close = trimmed.rfind('"');
        std::string file =
            open != std::string::npos && close > open ? trimmed.substr(open + 1, close - open - 1) : "";
        std::optional<std::string> text;
        // The top file has depth 0. The limit makes a file that includes itself end in the error
        // below instead of recursing for ever.
        if (!file.empty() && depth <= 8 && Resources::Exists("shaders/" + file))
            text = Resources::ReadText("shaders/" + file);
        if (!text) {
            Log::Error("Shader \"" + m_name + "\": " + stage + " include not found: " + trimmed);
            return false;
        }
        if (!Prepare(*text, stage, depth + 1)) return false;
        // Restarts the count so that compiler messages give line numbers within the included file.
        out += "#line 1\n" + *text + "\n";
    }
    source = std::move(out);
    return true;
}

void Shader::ReadDirectives(const std::string& source) {
    static const std::map<std::string, int> queues = {{"Background", 1000},
                                                      {"Geometry", 2000},
                                                      {"AlphaTest", 2450},
                                                      {"Transparent", 3000},
                                                      {"Overlay", 4000}};
    static const std::map<std::string, BlendMode> blends = {{"off", BlendMode::Opaque},
                                                            {"alpha", BlendMode::Alpha},
                                                            {"premultiplied", BlendMode::Premultiplied},
                                                            {"additive", BlendMode::Additive}};
    static const std::map<std::string, CompareFunction> tests = {{"less", CompareFunction::Less},
                                                                 {"lequal", CompareFunction::LessEqual},
                                                                 {"equal", CompareFunction::Equal},
                                                                 {"greater", CompareFunction::Greater},
                                                                 {"always", CompareFunction::Always}};
    static const std::map<std::string, CullMode> culls = {
        {"back", CullMode::Back}, {"front", CullMode::Front}, {"off", CullMode::Off}};
    std::istringstream in(source);
    std::string line;
    while (std::getline(in, line)) {
        std::string trimmed = Trim(line);
        // To GLSL these lines are ordinary comments, so they can stay in the source that gets
        // compiled.
        if (trimmed.rfind("//!", 0) != 0) continue;
        std::istringstream words(trimmed.substr(3));
        std::string key, value;
        // A missing word leaves `value` empty, which no key accepts, so the line ends in the
        // warning.
        words >> key >> value;
        bool ok = false;
        if (key == "queue") {
            if (auto it = queues.find(value); it != queues.end()) {
                m_queue = it->second;
                ok = true;
            } else if (!value.empty() && value.size() <= 5 &&
                       value.find_first_not_of("0123456789") == std::string::npos) {
                // At most five digits get here, so stoi can neither overflow nor throw.
                m_queue = std::stoi(value);
                ok = true;
            }
        } else if (key == "blend") {
            // The setting and `ok` change together: an unknown value keeps the earlier state and
            // is only warned about.
            if (auto it = blends.find(value); it != blends.end()) m_state.blend = it->second, ok = true;
        } else if (key == "zwrite") {
            if (value == "on" || value == "off") m_state.zWrite = value == "on", ok = true;
        } else if (key == "ztest") {
            if (auto it = tests.find(value); it != tests.end()) m_state.zTest = it->second, ok = true;
        } else if (key == "instancing") {
            if (value == "on" || value == "off") m_instancing = value == "on", ok = true;
        } else if (key == "lights") {
            if (value == "compiled" || value == "uniform") m_compiledLights = value == "compiled", ok = true;
        } else if (key == "feature") {
            std::string property;
            words >> property;
            // Both stages may declare the same feature. The repeat is accepted but takes no second
            // bit, and the first property is kept.
            bool known = std::any_of(m_features.begin(), m_features.end(),
                                     [&](const Feature& f) { return f.define == value; });
            // A new feature beyond the limit is dropped with the warning, while repeats of known
            // ones still pass.
            if (!value.empty() && !property.empty() && (known || m_features.size() < MaxFeatures)) {
                if (!known) m_features.push_back({value, property});
                ok = true;
            }
        } else if (key == "cull") {
            if (auto it = culls.find(value); it != culls.end()) m_state.cull = it->second, ok = true;
        }
        // Only a warning: the shader stays usable with its other directives.
        if (!ok) Log::Warning("Shader \"" + m_name + "\": unknown directive \"" + trimmed + "\"");
    }
}

} // namespace Host
