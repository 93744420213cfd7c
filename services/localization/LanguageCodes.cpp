/*
 * Checks, normalizes and describes language codes through ICU. LocaleId turns a code into an ICU
 * locale id, or into an empty string when it is rejected, and the functions that need ICU data
 * start from that id. A rejected code gives an empty canonical tag, its own text as display name,
 * and false for right to left.
 */
#include "services/localization/LanguageCodes.h"

#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace Services::Localization {

namespace {

// The ICU locale id of a code, or "" when the code is malformed or names no known language.
std::string LocaleId(std::string_view code) {
    if (code.empty() || code.size() > 32) return {};
    std::string tag(code);
    std::replace(tag.begin(), tag.end(), '_', '-');
    char id[ULOC_FULLNAME_CAPACITY] = {};
    int32_t parsed = 0;
    UErrorCode status = U_ZERO_ERROR;
    uloc_forLanguageTag(tag.c_str(), id, sizeof id, &parsed, &status);
    // ICU can stop at a malformed subtag and still report success, so the parsed length must cover
    // the whole tag.
    if (U_FAILURE(status) || parsed != static_cast<int32_t>(tag.size())) return {};
    if (uloc_getISO3Language(id)[0] == '\0') return {}; // well-formed but not a language ("xx")
    return id;
}

} // namespace

std::string CanonicalLanguageCode(std::string_view code) {
    std::string id = LocaleId(code);
    if (id.empty()) return {};
    char tag[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_toLanguageTag(id.c_str(), tag, sizeof tag, true, &status);
    return U_FAILURE(status) ? std::string() : std::string(tag);
}

std::string_view PrimaryLanguage(std::string_view code) {
    // Without a hyphen the whole code comes back; an underscore does not split, so "pt_BR" must be
    // made canonical first.
    return code.substr(0, code.find('-'));
}

std::string LanguageDisplayName(std::string_view code) {
    std::string id = LocaleId(code);
    if (id.empty()) return std::string(code);
    UChar name[128];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = uloc_getDisplayName(id.c_str(), "en", name, 128, &status);
    if (U_FAILURE(status) || length <= 0) return std::string(code);
    std::string utf8;
    // A name that fills the buffer exactly has no terminator, which ICU reports only as a warning,
    // so the length is used to delimit it.
    icu::UnicodeString(name, std::min<int32_t>(length, 128)).toUTF8String(utf8);
    return utf8;
}

bool IsRightToLeftLanguage(std::string_view code) {
    std::string id = LocaleId(code);
    return !id.empty() && uloc_isRightToLeft(id.c_str());
}

} // namespace Services::Localization
