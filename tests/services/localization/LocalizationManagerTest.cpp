/*
 * Exercises term lookup, the choice of language, the localize event, the reordering for
 * right-to-left scripts and the fallbacks for missing languages and terms. LocalizationManager is
 * used through static calls, so the table, the language, the device setting and the event are
 * shared state that a test must arrange first. While no language has been chosen, the device
 * language applies, which SetUp pins to English. LoadTermTableText swaps the content table for a
 * small one, and a world reset brings the content table back and empties the event.
 */
#include "services/localization/LocalizationManager.h"

#include "host/World.h"
#include "services/localization/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

using Services::Localization::LocalizationManager;

namespace {

// Sets locale variables for one test and puts the old values back.
class LocaleEnvironment {
public:
    // Remembers each variable and then removes it, so that the machine's own locale can't steer a
    // test. An empty optional marks a variable that was not set at all, which is different from
    // one set to an empty text.
    LocaleEnvironment() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(name);
        }
    }
    ~LocaleEnvironment() {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                // Setting an empty text instead would leave behind a variable that did not exist
                // before the test.
                unsetenv(name.c_str());
            }
        }
    }
    // The destructor restores just the names in kNames, so a test should set no other variable
    // through this.
    void Set(const char* name, const char* value) { setenv(name, value, 1); }

private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::map<std::string, std::optional<std::string>> m_saved;
};

class LocalizationManagerTest : public ::testing::Test {
protected:
    // A test that picks no language starts in English. The env member is already built when this
    // runs and is destroyed after the test body, so the cleared locale covers the whole test.
    void SetUp() override { LocalizationManager::SetDeviceLanguageOverride("en"); }
    LocaleEnvironment env;
};

// Counts the localize events it hears.
struct LocalizeCounter {
    int count = 0;
    // Kept as a member so that the destructor can hand the same delegate to -=. It captures this,
    // so a counter must stay where it was created for as long as it is attached.
    Host::Delegate<> handler{[this] { ++count; }};
    LocalizeCounter() { LocalizationManager::OnLocalizeEvent += handler; }
    // The reload test resets the world while its counter is alive, so this removal can also meet
    // an event that no longer holds the handler.
    ~LocalizeCounter() { LocalizationManager::OnLocalizeEvent -= handler; }
};

} // namespace

struct LookupCase {
    const char* language;
    const char* term;
    const char* text;
};

TEST_F(LocalizationManagerTest, LooksUpContentTermsInEveryLanguage) {
    const LookupCase cases[] = {
        {"en", "name_hydrogen", "Hydrogen"},
        {"de", "name_hydrogen", "Wasserstoff"},
        {"fr", "name_hydrogen", "Hydrogène"},
        {"es", "name_hydrogen", "Hidrógeno"},
        {"ar", "name_hydrogen", "هيدروجين"},
        {"de", "name_oganesson", "Oganesson"},
        {"es", "name_tungsten", "Wolframio"},
        {"fr", "name_gold", "Or"},
        {"en", "num_oganesson", "118"},
        {"de", "num_iron", "26"},
        {"fr", "num_carbon", "6"},
        {"es", "num_carbon", "6"},
        {"ar", "num_oganesson", "١١٨"},
        {"en", "url_mercury", "https://en.wikipedia.org/wiki/Mercury_(element)"},
        {"de", "url_titanium", "https://de.wikipedia.org/wiki/Titan_(Element)"},
        {"fr", "url_hydrogen", "https://fr.wikipedia.org/wiki/Hydrog%C3%A8ne"},
        {"es", "url_hydrogen", "https://es.wikipedia.org/wiki/Hidr%C3%B3geno"},
        {"ar", "url_hydrogen",
         "https://ar.wikipedia.org/wiki/%D9%87%D9%8A%D8%AF%D8%B1%D9%88%D8%AC%D9%8A%D9%86"},
        {"ar", "sym_hydrogen", "H"},
        {"de", "prompt_remove_atom", "Entfernen"},
        {"es", "browser_back", "Atrás"},
    };
    for (const LookupCase& c : cases) {
        LocalizationManager::SetCurrentLanguage(c.language);
        // With false the text comes back as stored, in reading order. The Arabic rows would
        // otherwise arrive reshaped and reversed and not match.
        EXPECT_EQ(LocalizationManager::GetTranslation(c.term, false), c.text)
            << c.term << " in " << c.language;
    }
}

TEST_F(LocalizationManagerTest, ListsTheContentLanguagesAndStartsInTheDeviceLanguage) {
    // Replaces the "en" from SetUp before anything asks for the current language. No
    // SetCurrentLanguage follows, so French can come from the device setting alone.
    LocalizationManager::SetDeviceLanguageOverride("fr");
    EXPECT_EQ(LocalizationManager::GetAllLanguages(),
              (std::vector<std::string>{"English", "German", "French", "Spanish", "Arabic"}));
    EXPECT_EQ(LocalizationManager::GetAllLanguagesCodes(),
              (std::vector<std::string>{"en", "de", "fr", "es", "ar"}));
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "French");
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "fr");
}

TEST_F(LocalizationManagerTest, SetCurrentLanguageAcceptsNamesCodesAndRegions) {
    // A small table with a regional column, pt-BR, lets requests be tried whose region is missing,
    // extra or different.
    LocalizationManager::LoadTermTableText("Key,en,de,pt-BR\nyes,Yes,Ja,Sim\n", "terms.csv");
    const std::pair<const char*, const char*> cases[] = {
        {"German", "de"}, {"english", "en"}, {"de_DE", "de"},    {"de-AT", "de"},
        {"DE", "de"},     {"pt", "pt-BR"},   {"pt_PT", "pt-BR"}, {"Portuguese (Brazil)", "pt-BR"}};
    LogCapture log;
    for (const auto& [request, code] : cases) {
        // A request may be a name or a code, in any of the cases and separators listed. A region
        // without a column of its own falls back on the language: de-AT gives de, and pt_PT gives
        // pt-BR, the one Portuguese column.
        LocalizationManager::SetCurrentLanguage(request);
        EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), code) << request;
    }
    // Resolving a region to another column is normal and must log nothing.
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(LocalizationManagerTest, LanguageChangeRaisesTheLocalizeEventAndRelabels) {
    LocalizationManager::SetCurrentLanguage("en");
    // Created after the switch to English, so that switch is not counted.
    LocalizeCounter counter;
    std::string seen;
    // Looks the term up from inside the event, which proves that the new language is already in
    // force when handlers run.
    Host::Delegate<> relabel{[&] { seen = LocalizationManager::GetTranslation("name_iron"); }};
    LocalizationManager::OnLocalizeEvent += relabel;

    LocalizationManager::SetCurrentLanguage("de");
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(seen, "Eisen");
    LocalizationManager::SetCurrentLanguage("German"); // unchanged: no event
    EXPECT_EQ(counter.count, 1);
    // Raises the event without any change of language, so the count goes from 1 to 2.
    LocalizationManager::LocalizeAll();
    EXPECT_EQ(counter.count, 2);
    LocalizationManager::SetCurrentLanguage("es");
    EXPECT_EQ(counter.count, 3);
    EXPECT_EQ(seen, "Hierro");
    // The delegate refers to locals of this test and must be detached before they go out of scope.
    LocalizationManager::OnLocalizeEvent -= relabel;
}

TEST_F(LocalizationManagerTest, UnknownLanguageIsReportedAndEnglishIsUsed) {
    LocalizationManager::SetCurrentLanguage("de");
    LocalizeCounter counter;
    LogCapture log;
    // Starting from German makes the fallback a real change, so the event is raised once for the
    // move to English.
    LocalizationManager::SetCurrentLanguage("xx");
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{
                  "LocalizationManager.SetCurrentLanguage(): unknown language \"xx\"; using English"});
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "en");
    EXPECT_EQ(counter.count, 1);
    // Japanese is a known language that the table has no terms for, so its message differs from
    // the one for "xx", though both end in English.
    LocalizationManager::SetCurrentLanguage("ja");
    EXPECT_TRUE(
        log.Has("LocalizationManager.SetCurrentLanguage(): no terms for language \"ja\"; using English"));
    EXPECT_EQ(LocalizationManager::GetTranslation("name_gold"), "Gold");
}

TEST_F(LocalizationManagerTest, BrokenTableIsReportedWithLinesAndEnglishFillsIn) {
    LogCapture log;
    // Three faults in one table: a column with an unknown code, a row with too few cells and a
    // quote that is never closed.
    LocalizationManager::LoadTermTableText("Key,en,de,zz\n"
                                           "yes,Yes,Ja,?\n"
                                           "no,No\n"
                                           "ok,OK,\"Gut\n",
                                           "terms.csv");
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "terms.csv:4: unclosed quote; the rest of the file is ignored",
                  "terms.csv:1: unknown language code \"zz\" in column 4; column ignored",
                  "terms.csv:3: term \"no\" has 2 cells, the header has 4; missing languages use English",
              }));
    // The column zz was ignored while loading, so asking for it is the same as asking for an
    // unknown language.
    LocalizationManager::SetCurrentLanguage("zz");
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
    LocalizationManager::SetCurrentLanguage("de");
    EXPECT_EQ(LocalizationManager::GetTranslation("yes"), "Ja");
    // The short row has a key and an English cell but no German one, so German shows the English
    // text.
    EXPECT_EQ(LocalizationManager::GetTranslation("no"), "No");
    EXPECT_EQ(LocalizationManager::GetTranslation("ok"), "ok"); // dropped with the unclosed quote
}

TEST_F(LocalizationManagerTest, MissingTermGivesItsKeyAndWarnsOncePerTerm) {
    LogCapture log;
    EXPECT_EQ(LocalizationManager::GetTranslation("name_unobtainium"), "name_unobtainium");
    // The same key again gives the same answer but no second warning, while tut_9 below is a new
    // key and gets its own.
    EXPECT_EQ(LocalizationManager::GetTranslation("name_unobtainium"), "name_unobtainium");
    EXPECT_EQ(LocalizationManager::GetTranslation("tut_9"), "tut_9");
    EXPECT_EQ(log.Warnings(),
              (std::vector<std::string>{
                  "LocalizationManager.GetTranslation(): missing term \"name_unobtainium\" in English",
                  "LocalizationManager.GetTranslation(): missing term \"tut_9\" in English"}));
    std::string text = "untouched";
    // A failed try returns false and leaves the caller's string as it was, instead of handing back
    // the key.
    EXPECT_FALSE(LocalizationManager::TryGetTranslation("tut_9", text));
    EXPECT_EQ(text, "untouched");
    EXPECT_TRUE(LocalizationManager::TryGetTranslation("sym_gold", text));
    EXPECT_EQ(text, "Au");
    EXPECT_EQ(log.Warnings().size(), 2u);
}

TEST_F(LocalizationManagerTest, ArabicTranslationIsFixedForLeftToRightRenderers) {
    LocalizationManager::SetCurrentLanguage("Arabic");
    // Hydrogen, joined (initial, medial, final and isolated forms) and drawn right to left.
    EXPECT_EQ(LocalizationManager::GetTranslation("name_hydrogen"),
              "\uFEE6\uFEF4\uFE9F\uFEED\uFEAD\uFEAA\uFEF4\uFEEB");
    EXPECT_EQ(LocalizationManager::GetTranslation("name_hydrogen", false), "هيدروجين");
    // Arabic-Indic digits keep their order; the address has no right-to-left letters and is left alone.
    EXPECT_EQ(LocalizationManager::GetTranslation("num_oganesson"), "١١٨");
    EXPECT_EQ(LocalizationManager::GetTranslation("url_hydrogen"),
              LocalizationManager::GetTranslation("url_hydrogen", false));
    // Changing back to a left-to-right language must give plain text again.
    LocalizationManager::SetCurrentLanguage("de");
    EXPECT_EQ(LocalizationManager::GetTranslation("name_hydrogen"), "Wasserstoff");
}

TEST_F(LocalizationManagerTest, RightToLeftFixKeepsNumbersAndLatinRunsLineByLine) {
    // Each pair holds the text in reading order and then in drawing order, left to right. In the
    // first, the Hebrew word is reversed and moves to the right end, while 123 and abc keep their
    // own order. Lines are handled one by one, so "abc (x)" between two Hebrew lines stays as it
    // is.
    const std::pair<const char*, const char*> cases[] = {
        {"שלום 123 abc", "abc 123 םולש"},
        {"ذهب Au 79", "Au 79 \uFE90\uFEEB\uFEAB"},
        {"שלום\nabc (x)\nעולם", "םולש\nabc (x)\nםלוע"},
        {"(שלום)", "(םולש)"}, // brackets mirror
        // An isolated left-to-right value keeps its order and loses its controls.
        {"שלום: \u2066[Ar] 3d 4s\u2069", "[Ar] 3d 4s :םולש"},
        {"שלום: [Ar] 3d 4s", "3d 4s [Ar] :םולש"},
        {"https://ar.wikipedia.org/wiki/%D8%B0_(x)", "https://ar.wikipedia.org/wiki/%D8%B0_(x)"},
        {"", ""},
        {"ש\xC3", "\xEF\xBF\xBDש"}, // ill-formed byte replaced, then reordered
    };
    for (const auto& [logical, visual] : cases) {
        // The fix depends on the text and not on the current language, which this test leaves
        // alone.
        EXPECT_EQ(LocalizationManager::ApplyRTLfix(logical), visual) << logical;
    }
    EXPECT_TRUE(LocalizationManager::IsRTL("ar"));
    // Hebrew and Persian have no column in the content table, so the answer can't come from the
    // loaded languages.
    EXPECT_TRUE(LocalizationManager::IsRTL("he"));
    EXPECT_TRUE(LocalizationManager::IsRTL("fa-IR"));
    EXPECT_FALSE(LocalizationManager::IsRTL("de"));
    EXPECT_FALSE(LocalizationManager::IsRTL("xx"));
}

TEST_F(LocalizationManagerTest, DeviceLanguageFollowsTheLocaleUnlessOverridden) {
    // Replaces the "en" from SetUp, so that the cases below follow the locale variables.
    LocalizationManager::SetDeviceLanguageOverride("");
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* device;
    };
    // LC_ALL and LC_MESSAGES each win over LANG: es_ES and ar_EG beat de_DE. Region, encoding and
    // modifier don't count, so fr_CA.UTF-8@euro is French. The C locale and Japanese, which has no
    // terms, end up as English.
    const Case cases[] = {
        {"", "", "de_DE.UTF-8", "German"},
        {"", "", "fr_CA.UTF-8@euro", "French"},
        {"es_ES.UTF-8", "", "de_DE.UTF-8", "Spanish"},
        {"", "ar_EG.UTF-8", "de_DE.UTF-8", "Arabic"},
        {"", "", "C.UTF-8", "English"},
        {"", "", "", "English"},
        {"", "", "ja_JP.UTF-8", "English"},
    };
    for (const Case& c : cases) {
        env.Set("LC_ALL", c.lcAll);
        env.Set("LC_MESSAGES", c.lcMessages);
        env.Set("LANG", c.lang);
        // The device language is remembered after it has been read, so true is needed to make it
        // follow the variables of this row.
        EXPECT_EQ(LocalizationManager::GetDeviceLanguage(true), c.device)
            << c.lcAll << c.lcMessages << c.lang;
    }
    // Kept until forced.
    env.Set("LANG", "de_DE.UTF-8");
    // Still the English that the Japanese row left behind, although LANG now says German.
    EXPECT_EQ(LocalizationManager::GetDeviceLanguage(), "English");
    EXPECT_EQ(LocalizationManager::GetDeviceLanguage(true), "German");
    // The setting wins over the locale.
    LocalizationManager::SetDeviceLanguageOverride("es");
    // The override takes effect at once, without forcing a new read.
    EXPECT_EQ(LocalizationManager::GetDeviceLanguage(), "Spanish");
    LogCapture log;
    // A code that is no known language is reported and refused, so the earlier "es" stays in
    // force.
    LocalizationManager::SetDeviceLanguageOverride("klingon");
    EXPECT_TRUE(
        log.Has("LocalizationManager.SetDeviceLanguageOverride(): unknown language code \"klingon\""));
    EXPECT_EQ(LocalizationManager::GetDeviceLanguage(), "Spanish");
}

TEST_F(LocalizationManagerTest, UnsupportedDeviceLanguageWarnsOnce) {
    // Accepted as a setting because the code is known, unlike "klingon" above; the missing terms
    // come to light when the device language is read.
    LocalizationManager::SetDeviceLanguageOverride("ja");
    LogCapture log;
    EXPECT_EQ(LocalizationManager::GetDeviceLanguage(true), "English");
    // Forcing repeats the whole read, yet the warning must not be repeated.
    EXPECT_EQ(LocalizationManager::GetDeviceLanguage(true), "English");
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"LocalizationManager.GetDeviceLanguage(): no terms for the "
                                       "device language \"ja\"; using English"});
}

TEST_F(LocalizationManagerTest, ReloadKeepsTheLanguageAndWorldResetStartsFresh) {
    LocalizationManager::SetCurrentLanguage("de");
    LocalizeCounter counter;
    // Loading a table raises the event although the language stays German, since the shown texts
    // may have changed.
    LocalizationManager::LoadTermTableText("Key,en,de\nyes,Yes,Ja\n", "terms.csv");
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(LocalizationManager::GetTranslation("yes"), "Ja");
    // The new table has no German column, so the current language can't be kept and drops to
    // English.
    LocalizationManager::LoadTermTableText("Key,en\nyes,Yes\n", "terms.csv");
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "en");

    Host::World::Reset();
    EXPECT_TRUE(LocalizationManager::OnLocalizeEvent.Empty());
    // Set again after the reset and before the first lookup, because the fresh start takes its
    // language from the device.
    LocalizationManager::SetDeviceLanguageOverride("de");
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "German"); // content table again, device language
    // The small tables above had no name_iron, so this answer proves that the content table is in
    // use.
    EXPECT_EQ(LocalizationManager::GetTranslation("name_iron"), "Eisen");
}
