/*
 * Holds one process-wide state (term table, current language, device language and the warnings
 * already given) and serves term lookups from it. Calls that need terms go through EnsureLoaded,
 * which on first use loads the table and then picks the language of the device. FindTableLanguage
 * maps a requested name or code to a column of the table, and Use makes the result current.
 * Explicit table loads and language changes raise OnLocalizeEvent after the new state is in place;
 * the first lazy load raises nothing.
 */
#include "services/localization/LocalizationManager.h"

#include "host/Log.h"
#include "host/Resources.h"
#include "host/World.h"
#include "services/localization/LanguageCodes.h"
#include "services/localization/RtlFix.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <unordered_set>

namespace Services::Localization {

Host::Event<> LocalizationManager::OnLocalizeEvent;

namespace {

constexpr const char* kEnglish = "en";

// The current index points into the columns of the table, so replacing the table must be followed
// by Use before the next lookup. An index of -1 makes lookups go straight to the English text.
struct Data {
    bool loaded = false;
    std::string tablePath; // empty: the default, resolved at loading
    TermTable table;
    std::string currentCode = kEnglish;
    int currentIndex = -1;
    std::string deviceOverride;
    bool deviceRead = false;
    std::string deviceCode = kEnglish; // canonical code from the process locale
    // Emptied by Load, so a term missing from a new table is warned about again; the device codes
    // below stay recorded across table changes.
    std::unordered_set<std::string> warnedTerms;
    std::unordered_set<std::string> warnedDeviceCodes;
};

Data& data() {
    static Data d;
    return d;
}

Host::WorldReset reset{"LocalizationManager", [] {
                           // A fresh Data also forgets the table path, the device override and the
                           // chosen language, so the next use loads from the default path again.
                           data() = Data();
                           LocalizationManager::OnLocalizeEvent.Clear();
                       }};

std::string Lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which bytes above 127 would give where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The code of the table's language that `nameOrCode` names: exact code, English name, then any column of
// the same primary language. "" when the table has none.
std::string FindTableLanguage(const TermTable& table, std::string_view nameOrCode) {
    const auto& codes = table.languageCodes();
    std::string code = CanonicalLanguageCode(nameOrCode);
    if (!code.empty() && table.LanguageIndex(code) >= 0) return code;
    // Reached when no column has exactly this code; the input is now tried as an English language
    // name, ignoring case.
    std::string lowered = Lower(nameOrCode);
    for (const std::string& c : codes)
        if (Lower(LanguageDisplayName(c)) == lowered) return c;
    if (code.empty()) return {};
    // Works in both directions: "de-AT" finds a "de" column and "de" finds a "de-AT" column. With
    // several candidates the first column wins.
    for (const std::string& c : codes)
        if (PrimaryLanguage(c) == PrimaryLanguage(code)) return c;
    return {};
}

// Sets code and index together so that they cannot disagree. The index becomes -1 when the table
// lacks the language, as when English is chosen as a last resort from an empty table.
void Use(const std::string& code) {
    Data& d = data();
    d.currentCode = code;
    d.currentIndex = d.table.LanguageIndex(code);
}

// The language code a locale string names ("de_DE.UTF-8@euro" -> "de-DE"); "" when it names none.
std::string LocaleLanguage(std::string_view locale) {
    // Cuts the encoding and modifier, which are not part of a language tag; without either, npos
    // keeps the whole string.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale == "C" || locale == "POSIX") return kEnglish;
    return CanonicalLanguageCode(locale);
}

void ReadDeviceLocale() {
    Data& d = data();
    d.deviceRead = true;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset and the next one is tried. A non-empty one ends the
        // search even when it names no language, and English is used then.
        if (!value || !*value) continue;
        std::string code = LocaleLanguage(value);
        if (code.empty()) {
            Host::Log::Warning(std::string("LocalizationManager: the locale \"") + value + "\" in " + name +
                               " names no known language; using English");
            code = kEnglish;
        }
        d.deviceCode = code;
        return;
    }
    d.deviceCode = kEnglish;
}

// The table language for the device, or English.
std::string DeviceTableLanguage(bool force) {
    Data& d = data();
    if (force || !d.deviceRead) ReadDeviceLocale();
    const std::string& device = d.deviceOverride.empty() ? d.deviceCode : d.deviceOverride;
    std::string code = FindTableLanguage(d.table, device);
    if (!code.empty()) return code;
    // The insert succeeds only the first time a code is seen, which limits the warning to one per
    // device code.
    if (d.warnedDeviceCodes.insert(device).second && device != kEnglish) {
        Host::Log::Warning("LocalizationManager.GetDeviceLanguage(): no terms for the device language \"" +
                           device + "\"; using English");
    }
    return kEnglish;
}

void Load(TermTable table) {
    Data& d = data();
    d.table = std::move(table);
    d.loaded = true;
    d.warnedTerms.clear();
}

// Matching the device language needs the table, so Load comes before Use. Load also sets the
// loaded flag, which makes later calls return at once.
void EnsureLoaded() {
    Data& d = data();
    if (d.loaded) return;
    Load(TermTable::Load(d.tablePath.empty() ? LocalizationManager::DefaultTermTablePath() : d.tablePath));
    Use(DeviceTableLanguage(false));
}

// Keeps the current language across a table change where the new table has it.
void Reloaded(TermTable table) {
    Data& d = data();
    // Must be read before Load sets the flag. On a first load the current code is just the initial
    // "en" and not a choice worth keeping, so the device language decides instead.
    bool first = !d.loaded;
    std::string previous = d.currentCode;
    Load(std::move(table));
    // A reload may settle on a related column: "pt-BR" moves to "pt" when the new table has only
    // that one.
    std::string code = first ? DeviceTableLanguage(false) : FindTableLanguage(d.table, previous);
    Use(code.empty() ? kEnglish : code);
    LocalizationManager::OnLocalizeEvent.Invoke();
}

// The returned view points into the table, so it must be copied before anything reloads or resets
// it.
std::optional<std::string_view> Lookup(std::string_view term) {
    EnsureLoaded();
    return data().table.Find(term, data().currentIndex);
}

} // namespace

std::string LocalizationManager::GetTranslation(std::string_view term, bool fixForRTL) {
    std::string text;
    if (TryGetTranslation(term, text, fixForRTL)) return text;
    if (data().warnedTerms.insert(std::string(term)).second) {
        Host::Log::Warning("LocalizationManager.GetTranslation(): missing term \"" + std::string(term) +
                           "\" in " + CurrentLanguage());
    }
    return std::string(term);
}

bool LocalizationManager::TryGetTranslation(std::string_view term, std::string& translation, bool fixForRTL) {
    std::optional<std::string_view> text = Lookup(term);
    if (!text) return false;
    // The direction tested is that of the current language, though the text may be the English
    // fallback. That does no harm to the order, because the fix leaves lines without right-to-left
    // letters as they are.
    translation = fixForRTL && IsRTL(data().currentCode) ? ApplyRTLfix(*text) : std::string(*text);
    return true;
}

std::string LocalizationManager::CurrentLanguage() {
    return LanguageDisplayName(CurrentLanguageCode());
}

std::string LocalizationManager::CurrentLanguageCode() {
    EnsureLoaded();
    return data().currentCode;
}

void LocalizationManager::SetCurrentLanguage(std::string_view nameOrCode) {
    EnsureLoaded();
    Data& d = data();
    std::string code = FindTableLanguage(d.table, nameOrCode);
    if (code.empty()) {
        Host::Log::Error("LocalizationManager.SetCurrentLanguage(): " +
                         std::string(CanonicalLanguageCode(nameOrCode).empty() ? "unknown language \""
                                                                               : "no terms for language \"") +
                         std::string(nameOrCode) + "\"; using English");
        code = kEnglish;
    }
    // Resolved codes are compared, so after "German" a call with "de-DE" that also resolves to
    // "de" raises no event.
    if (code == d.currentCode) return;
    // Comes before the event so that listeners fetching their texts already get the new language.
    Use(code);
    OnLocalizeEvent.Invoke();
}

bool LocalizationManager::HasLanguage(std::string_view nameOrCode) {
    EnsureLoaded();
    return !FindTableLanguage(data().table, nameOrCode).empty();
}

std::vector<std::string> LocalizationManager::GetAllLanguages() {
    std::vector<std::string> names;
    for (const std::string& code : GetAllLanguagesCodes())
        names.push_back(LanguageDisplayName(code));
    return names;
}

std::vector<std::string> LocalizationManager::GetAllLanguagesCodes() {
    EnsureLoaded();
    return data().table.languageCodes();
}

std::string LocalizationManager::GetDeviceLanguage(bool force) {
    // The table must be loaded first because the device language is matched against its columns.
    // The current language is not changed here.
    EnsureLoaded();
    return LanguageDisplayName(DeviceTableLanguage(force));
}

void LocalizationManager::SetDeviceLanguageOverride(std::string_view code) {
    if (code.empty()) {
        // Does not load the table, so an override set before first use decides the first language.
        // Set later, it shows in GetDeviceLanguage but does not switch the current language.
        data().deviceOverride.clear();
        return;
    }
    std::string canonical = CanonicalLanguageCode(code);
    if (canonical.empty()) {
        Host::Log::Error("LocalizationManager.SetDeviceLanguageOverride(): unknown language code \"" +
                         std::string(code) + "\"; setting unchanged");
        return;
    }
    data().deviceOverride = canonical;
}

bool LocalizationManager::IsRTL(std::string_view code) {
    return IsRightToLeftLanguage(code);
}

std::string LocalizationManager::ApplyRTLfix(std::string_view text) {
    return ApplyRightToLeftFix(text);
}

void LocalizationManager::LocalizeAll() {
    OnLocalizeEvent.Invoke();
}

void LocalizationManager::SetTermTablePath(std::string path) {
    // Only EnsureLoaded reads this path, and only while no table is loaded, so it has to be set
    // before first use.
    data().tablePath = std::move(path);
}

std::string LocalizationManager::DefaultTermTablePath() {
    return (Host::Resources::ContentRoot() / "localization" / "terms.csv").string();
}

// A file that cannot be opened yields an empty table, which still replaces the old one: the
// current language becomes English and lookups find nothing.
void LocalizationManager::LoadTermTable(const std::string& path) {
    Reloaded(TermTable::Load(path));
}

void LocalizationManager::LoadTermTableText(std::string_view text, std::string_view sourceName) {
    Reloaded(TermTable::Parse(text, sourceName));
}

// The reference stays bound to the same object across reloads, but its contents are replaced, so
// views of texts taken earlier become invalid.
const TermTable& LocalizationManager::Terms() {
    EnsureLoaded();
    return data().table;
}

} // namespace Services::Localization
