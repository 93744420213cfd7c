/*
 * Checks the content element table against physics and published values, the parser against bad
 * input, and the term table against the elements. Content() loads the table once and shares it
 * among tests that just read records, while tests that check the log load or parse a table of
 * their own after creating a LogCapture. The last test joins the two tables: an element's stem,
 * put after a prefix such as name_ or sym_, is the key of its term.
 */
#include "services/localization/ElementTable.h"

#include "services/localization/LogCapture.h"
#include "services/localization/TermTable.h"

#include <gtest/gtest.h>

#include <numeric>

using Services::Localization::ElementRecord;
using Services::Localization::ElementTable;
using Services::Localization::TermTable;

namespace {

const ElementTable& Content() {
    // Loaded on the first call and kept until the process ends, so records and pointers taken from
    // it stay valid across tests.
    static ElementTable table = ElementTable::Load(ElementTable::DefaultPath());
    return table;
}

} // namespace

TEST(ElementTable, ContentHoldsTheElementsInOrderWithoutProblems) {
    LogCapture log;
    // A load of its own, because Content() may have been filled by an earlier test, before this
    // capture existed, and would then log nothing here.
    ElementTable table = ElementTable::Load(ElementTable::DefaultPath());
    EXPECT_TRUE(log.messages.empty());
    // A wrong size must end the test here, since the loop below indexes up to 117.
    ASSERT_EQ(table.size(), 118u);
    for (int z = 1; z <= 118; ++z)
        EXPECT_EQ(table.records()[z - 1].atomicNumber, z);
    EXPECT_EQ(table.ByStem("aluminium")->atomicNumber, 13);
    EXPECT_EQ(table.ByStem("sulfur")->atomicNumber, 16);
    EXPECT_EQ(table.ByStem("caesium")->symbol, "Cs");
    EXPECT_EQ(table.BySymbol("Og")->stem, "oganesson");
    EXPECT_EQ(table.ByAtomicNumber(119), nullptr);
}

// Independent facts: a neutral atom has as many electrons as protons; shell n holds at most 2n².
TEST(ElementTable, ShellsHoldExactlyTheAtomicNumberWithinCapacity) {
    for (const ElementRecord& e : Content().records()) {
        // Iron, for example, has shells 2, 8, 14 and 2, which add up to its atomic number 26.
        EXPECT_EQ(std::accumulate(e.shells.begin(), e.shells.end(), 0), e.atomicNumber) << e.symbol;
        ASSERT_LE(e.shells.size(), 7u) << e.symbol;
        for (size_t i = 0; i < e.shells.size(); ++i) {
            // Shells count from 1 but the vector from 0: index 2 is shell 3, which may hold 2 * 3
            // * 3 = 18.
            int n = static_cast<int>(i) + 1;
            EXPECT_LE(e.shells[i], 2 * n * n) << e.symbol << " shell " << n;
            EXPECT_GT(e.shells[i], 0) << e.symbol << " shell " << n;
        }
        // The outermost shell holds at most 8, except in palladium, whose fifth shell stays empty.
        if (e.symbol != "Pd") {
            EXPECT_LE(e.shells.back(), 8) << e.symbol << " outermost shell";
        }
    }
}

TEST(ElementTable, GroundStatesMatchStandardTables) {
    // Several of these break the regular filling order, so a table built by rule alone would fail.
    // Chromium would be 2 8 12 2 by the rule, but is 2 8 13 1; both add up to 24, so the sum check
    // above could not tell them apart.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"H", {1}},
        {"Na", {2, 8, 1}},
        {"Cr", {2, 8, 13, 1}},
        {"Fe", {2, 8, 14, 2}},
        {"Cu", {2, 8, 18, 1}},
        {"Nb", {2, 8, 18, 12, 1}},
        {"Mo", {2, 8, 18, 13, 1}},
        {"Ru", {2, 8, 18, 15, 1}},
        {"Rh", {2, 8, 18, 16, 1}},
        {"Pd", {2, 8, 18, 18}},
        {"Ag", {2, 8, 18, 18, 1}},
        {"La", {2, 8, 18, 18, 9, 2}},
        {"Ce", {2, 8, 18, 19, 9, 2}},
        {"Gd", {2, 8, 18, 25, 9, 2}},
        {"Pt", {2, 8, 18, 32, 17, 1}},
        {"Au", {2, 8, 18, 32, 18, 1}},
        {"Th", {2, 8, 18, 32, 18, 10, 2}},
        {"U", {2, 8, 18, 32, 21, 9, 2}},
        {"Lr", {2, 8, 18, 32, 32, 8, 3}},
        {"Og", {2, 8, 18, 32, 32, 18, 8}},
    };
    for (const auto& [symbol, shells] : cases) {
        const ElementRecord* e = Content().BySymbol(symbol);
        // BySymbol gives null for a symbol it does not find, so the test must stop before the
        // shells are read.
        ASSERT_NE(e, nullptr) << symbol;
        EXPECT_EQ(e->shells, shells) << symbol;
    }
}

// Mass numbers of the most common isotope (for elements without a stable one, the longest-lived),
// from published isotope tables, across the whole table.
TEST(ElementTable, MassNumbersAreThoseOfTheMostCommonOrLongestLivedIsotope) {
    // These values can't be derived from the atomic number, so they are spelled out. Neighbours
    // need not rise together: tellurium has 130 although xenon, two places later, has just 132,
    // and protactinium's 231 is below thorium's 232.
    const std::pair<const char*, int> massNumbers[] = {
        {"H", 1},    {"He", 4},   {"Li", 7},   {"B", 11},   {"C", 12},   {"Ne", 20},  {"Cl", 35},
        {"Ar", 40},  {"K", 39},   {"Ti", 48},  {"Fe", 56},  {"Ni", 58},  {"Cu", 63},  {"Se", 80},
        {"Br", 79},  {"Mo", 98},  {"Pd", 106}, {"Cd", 114}, {"Sn", 120}, {"Te", 130}, {"Xe", 132},
        {"Ba", 138}, {"Nd", 142}, {"Pm", 145}, {"Gd", 158}, {"Yb", 174}, {"W", 184},  {"Re", 187},
        {"Os", 192}, {"Hg", 202}, {"Pb", 208}, {"Bi", 209}, {"Po", 209}, {"Rn", 222}, {"Th", 232},
        {"Pa", 231}, {"U", 238},  {"Np", 237}, {"Pu", 244}, {"Am", 243}, {"Cf", 251}, {"Lr", 266},
        {"Rf", 267}, {"Ds", 281}, {"Fl", 289}, {"Ts", 294}, {"Og", 294},
    };
    for (const auto& [symbol, massNumber] : massNumbers) {
        const ElementRecord* e = Content().BySymbol(symbol);
        ASSERT_TRUE(e) << symbol;
        EXPECT_EQ(e->massNumber, massNumber) << symbol;
    }
    // The neutron count is the mass number less the atomic number: gold gives 197 - 79 = 118 and
    // uranium 238 - 92 = 146.
    const std::pair<const char*, int> neutrons[] = {{"H", 0},    {"He", 2},   {"C", 6},   {"Fe", 30},
                                                    {"Au", 118}, {"Pb", 126}, {"U", 146}, {"Og", 176}};
    for (const auto& [symbol, count] : neutrons)
        EXPECT_EQ(Content().BySymbol(symbol)->neutrons(), count) << symbol;
    // Every nucleus but hydrogen's holds neutrons, and never far fewer than protons nor more than 1.6
    // times as many.
    for (const ElementRecord& e : Content().records()) {
        if (e.atomicNumber == 1) continue;
        EXPECT_GE(e.neutrons(), e.atomicNumber - 1) << e.symbol;
        // The multiplication has to come first, because 8 / 5 alone is 1 in integers. Uranium may
        // have 92 * 8 / 5 = 147 neutrons, rounded down, and has 146.
        EXPECT_LE(e.neutrons(), e.atomicNumber * 8 / 5) << e.symbol;
    }
}

TEST(ElementTable, BadRowsAreReportedWithLinesAndSkipped) {
    LogCapture log;
    ElementTable table = ElementTable::Parse("AtomicNumber,Stem,Symbol,Name,Shells,MassNumber\n"
                                             "1,hydrogen,H,Hydrogen,1,1\n"
                                             "2,helium,He,Helium,2\n"
                                             "3,lithium,Li,Lithium,2 x,7\n"
                                             "200,x,X,X,2,400\n"
                                             "4,beryllium,Be,Beryllium,2 2,3\n"
                                             "1,hydrogen,H,Hydrogen,1,1\n"
                                             "5,boron,B,Boron,1 1 1 1 1 0 0 0,11\n"
                                             "6,carbon,C,Carbon,\"2 4\",12\n",
                                             "elements.csv");
    // Every refused row gives one message, in file order, and parsing goes on with the next row.
    // The boron counts add up to 5, the right number, but there are eight of them and three are
    // zero.
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "elements.csv:3: row has 5 cells, expected 6; row skipped",
                  "elements.csv:4: shells \"2 x\" are not 1 to 7 positive counts; row skipped",
                  "elements.csv:5: atomic number \"200\" is not between 1 and 118; row skipped",
                  "elements.csv:6: mass number \"3\" is below the atomic number; row skipped",
                  "elements.csv:7: element 1 (hydrogen) appears twice; row skipped",
                  "elements.csv:8: shells \"1 1 1 1 1 0 0 0\" are not 1 to 7 positive counts; row "
                  "skipped",
              }));
    // Hydrogen and carbon remain: the repeated hydrogen row is dropped and the first one kept.
    ASSERT_EQ(table.size(), 2u);
    // The quotes around carbon's shells belong to the CSV and are gone before the cell is split at
    // the space.
    EXPECT_EQ(table.ByAtomicNumber(6)->shells, (std::vector<int>{2, 4}));
}

TEST(ElementTable, MissingColumnIsReported) {
    LogCapture log;
    ElementTable table = ElementTable::Parse(
        "AtomicNumber,Stem,Symbol,Name,MassNumber\n1,hydrogen,H,Hydrogen,1\n", "elements.csv");
    // Column 5 is where Shells should stand; the header given here has MassNumber there. A bad
    // header refuses the whole table, so the hydrogen row below it adds neither a record nor a
    // second message.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"elements.csv:1: missing column \"Shells\" (column 5)"});
    EXPECT_EQ(table.size(), 0u);
}

// The content term table holds the four terms of every element in every language, each translated.
TEST(ElementTable, EveryElementHasItsTermsInEveryLanguage) {
    LogCapture log;
    TermTable terms = TermTable::Load(ATOMROOM_SOURCE_DIR "/content/localization/terms.csv");
    EXPECT_TRUE(log.messages.empty());
    const std::vector<std::string> languages{"en", "de", "fr", "es", "ar"};
    // The loops below use a position in this list as the language index, so the test stops if the
    // order differs.
    ASSERT_EQ(terms.languageCodes(), languages);
    for (const ElementRecord& e : Content().records()) {
        for (int lang = 0; lang < static_cast<int>(languages.size()); ++lang) {
            const std::string& code = languages[lang];
            for (const char* prefix : {"name_", "num_", "url_", "sym_"}) {
                EXPECT_FALSE(terms.RawText(prefix + e.stem, lang).empty()) << prefix << e.stem << " " << code;
            }
            std::string url(terms.RawText("url_" + e.stem, lang));
            // Searching backwards from position 0 can match at the very start alone, so this tests
            // for a prefix: each address must belong to the Wikipedia of its own language.
            EXPECT_EQ(url.rfind("https://" + code + ".wikipedia.org/wiki/", 0), 0u) << url;
            EXPECT_EQ(url.find_first_of(" \"<>"), std::string::npos) << url;
            EXPECT_EQ(terms.RawText("sym_" + e.stem, lang), e.symbol);
        }
        // Index 0 is English, the language in which the element table keeps its names.
        EXPECT_EQ(terms.RawText("name_" + e.stem, 0), e.name);
        std::string number = std::to_string(e.atomicNumber);
        std::string en(terms.RawText("num_" + e.stem, 0));
        // The end of the English text is compared, over as many characters as the number has:
        // three for 118, one for 6.
        EXPECT_EQ(en.substr(en.size() - number.size()), number) << en;
    }
    // Exactly the element terms; the rest are scene terms (screens add theirs), each in every language.
    size_t elementTerms = 0;
    for (const std::string& key : terms.terms()) {
        bool element = false;
        for (const char* prefix : {"name_", "num_", "url_", "sym_"})
            element = element || key.rfind(prefix, 0) == 0;
        // A key counts once at most, because the flag is a bool and adds 0 or 1.
        elementTerms += element;
        for (int lang = 0; lang < 5; ++lang)
            EXPECT_FALSE(terms.RawText(key, lang).empty()) << key << " " << languages[lang];
    }
    // 118 elements with 4 terms each make 472. A leftover term under one of these prefixes for an
    // unknown stem would raise the total.
    EXPECT_EQ(elementTerms, 472u);
    for (const char* key : {"prompt_remove_atom", "browser_back"})
        EXPECT_TRUE(terms.Contains(key)) << key;
}
