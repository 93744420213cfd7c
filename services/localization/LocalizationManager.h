#pragma once
// The localization package: terms looked up by key in the current language, the current and the device
// language, the right-to-left fix and the package's own localize event.
//
// Class-wide state, loaded on first use from the term table (content/localization/terms.csv unless
// SetTermTablePath says otherwise); the first language is the device language. Main thread only.
// Languages are named by their English names ("German") or codes ("de"); either is accepted where a
// language is asked for. Whatever goes wrong (a broken table, an unknown language) is logged and the
// package carries on in English.

#include "host/Event.h"
#include "services/localization/TermTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace Services::Localization {

class LocalizationManager {
public:
    // Raised after the current language changes, after a table is (re)loaded, and by LocalizeAll().
    static Host::Event<> OnLocalizeEvent;

    // The text of `term` in the current language (English where that language has no text); with
    // `fixForRTL` and a right-to-left current language, in visual order (ApplyRTLfix). An unknown term
    // gives the term key itself and logs one warning per term.
    static std::string GetTranslation(std::string_view term, bool fixForRTL = true);
    // As GetTranslation, but an unknown term returns false, leaves `translation` alone and logs nothing.
    static bool TryGetTranslation(std::string_view term, std::string& translation, bool fixForRTL = true);

    // English name and canonical code of the current language ("German", "de").
    static std::string CurrentLanguage();
    static std::string CurrentLanguageCode();
    // Switches to a language of the table by name or code ("German", "de", "de-DE" and "de_DE" all find
    // "de"). An unknown language, or one without terms, is logged and English is used. Raises
    // OnLocalizeEvent when the current language changes.
    static void SetCurrentLanguage(std::string_view nameOrCode);
    // True when the table has a column for that language (exact or by its primary language).
    static bool HasLanguage(std::string_view nameOrCode);

    // English names and codes of the table's languages, in column order.
    static std::vector<std::string> GetAllLanguages();
    static std::vector<std::string> GetAllLanguagesCodes();

    // The name of the table language that matches the device language: the override if one is set,
    // else the process locale (LC_ALL, then LC_MESSAGES, then LANG; "C" and "POSIX" are English).
    // The locale is read once and kept; `force` reads it again. No match gives "English" (logged once).
    static std::string GetDeviceLanguage(bool force = false);
    // The device language setting: a language code that replaces the process locale; "" clears it.
    // An unknown code is logged and leaves the setting as it was.
    static void SetDeviceLanguageOverride(std::string_view code);

    // True when `code` is a right-to-left language.
    static bool IsRTL(std::string_view code);
    // `text` reordered for renderers that draw left to right (see RtlFix.h), line by line.
    static std::string ApplyRTLfix(std::string_view text);

    // Raises OnLocalizeEvent so every listener refreshes its texts.
    static void LocalizeAll();

    // Where the term table is read from on first use; takes effect at the next (re)load.
    static void SetTermTablePath(std::string path);
    static std::string DefaultTermTablePath();
    // Replaces the term table with the file at `path` (or with `text`, named `sourceName` in messages),
    // keeps the current language if the new table has it (else English) and raises OnLocalizeEvent.
    static void LoadTermTable(const std::string& path);
    static void LoadTermTableText(std::string_view text, std::string_view sourceName);
    // The term table in use (loaded on first use).
    static const TermTable& Terms();
};

} // namespace Services::Localization
