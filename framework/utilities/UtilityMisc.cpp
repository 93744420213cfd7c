/*
 * Turns identifiers and types into readable names, snaps numbers, and answers 2D angle and
 * triangle questions. The name helpers build their patterns and keyword table once, on first use.
 * The grid function walks a lattice over a triangle's bounding box and keeps the points accepted
 * by the Vector3 test, which itself drops y and relies on the Vector2 test.
 */
#include "framework/utilities/UtilityMisc.h"

#include "host/Object.h"
#include "host/TypeName.h"

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace Halcyra {

namespace {

// A compiled pattern shared by every call (matchers are made per call, so this is thread-safe).
class Pattern {
public:
    explicit Pattern(const char* source) {
        UErrorCode status = U_ZERO_ERROR;
        m_pattern.reset(icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(source), 0, status));
        // A pattern that fails to compile is left null, and ReplaceAll then returns its input.
        if (U_FAILURE(status)) m_pattern.reset();
    }
    // Every match replaced by `replacement` ($1, $2 name the groups); the text unchanged if ICU fails.
    icu::UnicodeString ReplaceAll(const icu::UnicodeString& text,
                                  const icu::UnicodeString& replacement) const {
        if (!m_pattern) return text;
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> matcher(m_pattern->matcher(text, status));
        if (U_FAILURE(status)) return text;
        icu::UnicodeString out = matcher->replaceAll(replacement, status);
        return U_FAILURE(status) ? text : out;
    }

private:
    std::unique_ptr<icu::RegexPattern> m_pattern;
};

// The name without its namespaces: the part after the last "::" outside template arguments.
std::string WithoutNamespaces(const std::string& name) {
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        // Depth keeps a "::" inside brackets from counting: "A::B<C::D>" gives "B<C::D>".
        // Parentheses are tracked too, so one inside a parameter list is passed over.
        if (name[i] == '<' || name[i] == '(')
            ++depth;
        else if (name[i] == '>' || name[i] == ')')
            --depth;
        else if (depth == 0 && name[i] == ':' && name[i + 1] == ':')
            start = i + 2;
    }
    return name.substr(start);
}

} // namespace

std::string UtilityMisc::FormatIdentifier(std::string_view identifier) {
    if (identifier.empty()) return {};
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(identifier.data(), static_cast<int32_t>(identifier.size())));
    UChar32 first = text.char32At(0);
    if (u_charType(first) == U_LOWERCASE_LETTER) {
        icu::UnicodeString upper(u_toupper(first));
        // The first character may take two UTF-16 units, hence its own length rather than 1.
        text.replace(0, U16_LENGTH(first), upper);
    }
    static const Pattern beforePair("(\\P{Ll})(\\P{Ll}\\p{Ll})");
    static const Pattern afterLower("(\\p{Ll})(\\P{Ll})");
    static const icu::UnicodeString spaced = icu::UnicodeString::fromUTF8("$1 $2");
    // This pass splits a run of capitals before its last one, the next splits after a lowercase
    // letter. "myHTTPServer", by now "MyHTTPServer", becomes "MyHTTP Server" and then "My HTTP
    // Server".
    text = beforePair.ReplaceAll(text, spaced);
    text = afterLower.ReplaceAll(text, spaced);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string UtilityMisc::GetShortTypeName(const std::type_info& type) {
    static const std::unordered_map<std::type_index, const char*> keywords = {
        {typeid(signed char), "sbyte"},
        {typeid(unsigned char), "byte"},
        {typeid(short), "short"},
        {typeid(unsigned short), "ushort"},
        {typeid(int), "int"},
        {typeid(unsigned int), "uint"},
        {typeid(long), "long"},
        {typeid(unsigned long), "ulong"},
        {typeid(long long), "long"},
        {typeid(unsigned long long), "ulong"},
        {typeid(float), "float"},
        {typeid(double), "double"},
        {typeid(char), "char"},
        {typeid(char16_t), "char"},
        {typeid(std::string), "string"},
        {typeid(bool), "bool"},
        {typeid(Host::Object), "object"},
    };
    // The match is on the exact type: a class derived from Host::Object is not in the table and
    // gets its own name.
    if (auto found = keywords.find(type); found != keywords.end()) return found->second;
    return WithoutNamespaces(Host::TypeName(type));
}

// Rounds to the nearest multiple, halves upward: 7.5 at interval 5 has 5 below it and a remainder
// of exactly 0.5, so it gives 10, while -7.5 gives -5. An interval of 0 yields NaN.
float UtilityMisc::SnapToInterval(float value, float interval) {
    float below = std::floor(value / interval) * interval;
    return (value - below) / interval < 0.5f ? below : below + interval;
}

float UtilityMisc::Angle(const Host::Vector2& a, const Host::Vector2& b) {
    // In double and clamped: rounding can put the cosine of (anti)parallel vectors just outside [-1, 1],
    // where acos has no value. Zero vectors still give 0/0, which becomes 0.
    double dot = double(a.x) * b.x + double(a.y) * b.y;
    double lengths =
        std::sqrt((double(a.x) * a.x + double(a.y) * a.y) * (double(b.x) * b.x + double(b.y) * b.y));
    double cosine = dot / lengths;
    if (std::isnan(cosine)) return 0;
    float angle = static_cast<float>(std::acos(std::fmin(1.0, std::fmax(-1.0, cosine))));
    // Radians, negative when b lies counterclockwise from a with y up: (1, 0) to (0, 1) gives
    // -pi/2. Opposite vectors have a cross product of 0 and give +pi.
    return a.x * b.y - a.y * b.x > 0 ? -angle : angle;
}

// Solves p = a + u * (c - a) + w * (b - a). With a (0, 0), b (4, 0), c (0, 4) and p (1, 2), u is
// 0.5 and w is 0.25; their sum 0.75 is below 1, so p is inside. The corners may come in either
// winding. In exact terms the two edges at a count as inside and the edge from b to c does not. A
// denominator of exactly 0 makes u and w infinite or NaN, which fails the test.
bool UtilityMisc::TriangleContainsPoint(const Host::Vector2& a, const Host::Vector2& b,
                                        const Host::Vector2& c, const Host::Vector2& p) {
    Host::Vector2 s = c - a, t = b - a, q = p - a;
    float ss = glm::dot(s, s), st = glm::dot(s, t), sq = glm::dot(s, q), tt = glm::dot(t, t),
          tq = glm::dot(t, q);
    float inv = 1.0f / (ss * tt - st * st);
    float u = (tt * sq - st * tq) * inv;
    float w = (ss * tq - st * sq) * inv;
    return u >= 0 && w >= 0 && u + w < 1;
}

bool UtilityMisc::TriangleContainsPoint(const Host::Vector3& a, const Host::Vector3& b,
                                        const Host::Vector3& c, const Host::Vector3& p) {
    // Looks straight down the y axis, so heights play no part.
    return TriangleContainsPoint(Host::Vector2(a.x, a.z), Host::Vector2(b.x, b.z), Host::Vector2(c.x, c.z),
                                 Host::Vector2(p.x, p.z));
}

void UtilityMisc::GetGridPointsWithinTriangle(std::vector<Host::Vector3>& points, const Host::Vector3& a,
                                              const Host::Vector3& b, const Host::Vector3& c, float units) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!(units > 0) || !std::isfinite(units)) return;
    Host::Vector2 lo(std::fmin(a.x, std::fmin(b.x, c.x)), std::fmin(a.z, std::fmin(b.z, c.z)));
    Host::Vector2 hi(std::fmax(a.x, std::fmax(b.x, c.x)), std::fmax(a.z, std::fmax(b.z, c.z)));
    // Moves the start onto a multiple of `units`, toward zero: at step 1, 2.3 becomes 2 and -2.3
    // becomes -2. Triangles filled with the same step therefore share one lattice. The y of these
    // vectors holds world z.
    lo -= Host::Vector2(std::fmod(lo.x, units), std::fmod(lo.y, units));
    hi += Host::Vector2(std::fmod(hi.x, units), std::fmod(hi.y, units));
    int nx = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / units)));
    int nz = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / units)));
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < nz; ++j) {
            // Each point takes the height of corner a, whatever the slope. Multiplying by the
            // index avoids the rounding that repeated adding would pile up.
            Host::Vector3 point(lo.x + i * units, a.y, lo.y + j * units);
            // Appends only: points already in the vector stay, and duplicates are not looked for.
            if (TriangleContainsPoint(a, b, c, point)) points.push_back(point);
        }
    }
}

} // namespace Halcyra
