#pragma once
// Language codes as the term tables and the process locale give them ("de", "de-AT", "pt_BR"), checked
// against the languages the Unicode locale data knows.

#include <string>
#include <string_view>

namespace Services::Localization {

// The canonical tag of `code` ("de_at" -> "de-AT", "iw" -> "he"), or "" when it is not a known language.
std::string CanonicalLanguageCode(std::string_view code);

// The primary language of a canonical tag ("de-AT" -> "de").
std::string_view PrimaryLanguage(std::string_view code);

// The English name of a canonical tag ("de" -> "German", "de-AT" -> "German (Austria)").
std::string LanguageDisplayName(std::string_view code);

// True when the language is written right to left ("ar", "he", "fa", ...).
bool IsRightToLeftLanguage(std::string_view code);

} // namespace Services::Localization
