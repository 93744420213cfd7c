/*
 * Checks how an atomic number becomes four localized strings: the number gives a stem such as
 * "hydrogen", the stem gives the keys name_, num_, url_ and sym_, and LocalizationManager looks
 * them up in the current language. The fixture tests run on a small table held in this file, while
 * the last test compares the stems with the element table and the shipped terms. Language and
 * table are static state of LocalizationManager, so the fixture sets them again before each test.
 */
#include "app/scene/AtomUtils.h"

#include "app/AppTestSupport.h"
#include "services/localization/ElementTable.h"
#include "services/localization/LocalizationManager.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Kivenar::AtomUtils;
using Services::Localization::LocalizationManager;

// Holds the two ends of the valid range, 1 and 118. Carbon is left out on purpose: the test for
// unknown terms relies on its absence. Arabic is there for the right-to-left fix.
const char* kTable = "Key,en,de,ar\n"
                     "name_hydrogen,Hydrogen,Wasserstoff,هيدروجين\n"
                     "num_hydrogen,Atomic number: 1,Ordnungszahl: 1,العدد الذري: ١\n"
                     "url_hydrogen,https://en.example/H,https://de.example/H,https://ar.example/H\n"
                     "sym_hydrogen,H,H,H\n"
                     "name_oganesson,Oganesson,Oganesson,أوغانيسون\n"
                     "num_oganesson,Atomic number: 118,Ordnungszahl: 118,العدد الذري: ١١٨\n"
                     "url_oganesson,https://en.example/Og,https://de.example/Og,https://ar.example/Og\n"
                     "sym_oganesson,Og,Og,Og\n";

class AtomUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The device language is set before the table loads and the current language after it,
        // when the table's en column is there to select.
        LocalizationManager::SetDeviceLanguageOverride("en");
        LocalizationManager::LoadTermTableText(kTable, "terms.csv");
        LocalizationManager::SetCurrentLanguage("en");
    }
};

TEST_F(AtomUtilsTest, FillsTheFourTermsInIndexOrder) {
    std::array<std::string, 4> info;
    AtomUtils::GetLocalizedAtomInfo(1, info);
    // Comparing the whole array pins the order name, number, link, symbol; the lines below check
    // that the INDEX constants name the same slots.
    EXPECT_EQ(info,
              (std::array<std::string, 4>{"Hydrogen", "Atomic number: 1", "https://en.example/H", "H"}));
    // Reuses the filled array, so all four hydrogen values have to be overwritten.
    AtomUtils::GetLocalizedAtomInfo(118, info);
    EXPECT_EQ(info[AtomUtils::INDEX_NAME], "Oganesson");
    EXPECT_EQ(info[AtomUtils::INDEX_NUMBER], "Atomic number: 118");
    EXPECT_EQ(info[AtomUtils::INDEX_URL], "https://en.example/Og");
    EXPECT_EQ(info[AtomUtils::INDEX_SYMBOL], "Og");
}

TEST_F(AtomUtilsTest, AnInvalidAtomicNumberWarnsAndLeavesTheArray) {
    // 0 and 119 lie just outside the range on either side; -5 covers a negative number.
    for (int atomicNumber : {0, 119, -5}) {
        SCOPED_TRACE(atomicNumber);
        // A new capture for each number, so the list compared below holds the warning of this one
        // call.
        AppTest::LogCapture log;
        std::array<std::string, 4> info{"a", "b", "c", "d"};
        AtomUtils::GetLocalizedAtomInfo(atomicNumber, info);
        EXPECT_EQ(info, (std::array<std::string, 4>{"a", "b", "c", "d"}));
        EXPECT_EQ(log.Warnings(),
                  std::vector<std::string>{"AtomUtils.getLocalizedAtomInfo(): atomicNumber is "
                                           "invalid! Must be between 1 and 118 inclusive."});
    }
}

TEST_F(AtomUtilsTest, AnArrayShorterThanFourWarnsAndALongerOneKeepsItsTail) {
    // One text serves both cases, since a short array and a missing one give the same warning.
    const std::vector<std::string> tooSmall{
        "AtomUtils.getLocalizedAtomInfo(): info is null or too small! Must be "
        "length 4 or greater."};
    {
        AppTest::LogCapture log;
        std::vector<std::string> three{"x", "y", "z"};
        AtomUtils::GetLocalizedAtomInfo(1, three);
        EXPECT_EQ(three, (std::vector<std::string>{"x", "y", "z"}));
        AtomUtils::GetLocalizedAtomInfo(1, {}); // no array at all
        EXPECT_EQ(log.Warnings(), (std::vector<std::string>{tooSmall[0], tooSmall[0]}));
    }
    {
        AppTest::LogCapture log;
        // Five slots for four terms: the last must still read "keep", which shows that writing
        // stops after the fourth.
        std::vector<std::string> five(5, "keep");
        AtomUtils::GetLocalizedAtomInfo(1, five);
        EXPECT_EQ(five, (std::vector<std::string>{"Hydrogen", "Atomic number: 1", "https://en.example/H", "H",
                                                  "keep"}));
        EXPECT_TRUE(log.Warnings().empty());
    }
    {
        AppTest::LogCapture log; // both wrong: the atomic number is checked first
        std::vector<std::string> two(2);
        AtomUtils::GetLocalizedAtomInfo(200, two);
        // Exactly one warning shows that the function returns after the first failed check; the
        // assertion also guards the index on the next line.
        ASSERT_EQ(log.Warnings().size(), 1u);
        EXPECT_NE(log.Warnings()[0].find("atomicNumber is invalid"), std::string::npos);
    }
}

TEST_F(AtomUtilsTest, FollowsTheCurrentLanguageWithTheRightToLeftFix) {
    std::array<std::string, 4> info;
    // No reload is needed, because the table already holds a column for this language.
    LocalizationManager::SetCurrentLanguage("de");
    AtomUtils::GetLocalizedAtomInfo(1, info);
    EXPECT_EQ(info[AtomUtils::INDEX_NAME], "Wasserstoff");
    EXPECT_EQ(info[AtomUtils::INDEX_NUMBER], "Ordnungszahl: 1");

    LocalizationManager::SetCurrentLanguage("ar");
    AtomUtils::GetLocalizedAtomInfo(1, info);
    std::string fixed = LocalizationManager::GetTranslation("num_hydrogen", true);
    // Proves that the fix changes this very text. If both forms were equal, the comparison below
    // would pass even with the fix left out.
    EXPECT_NE(fixed, LocalizationManager::GetTranslation("num_hydrogen", false)); // the fix reorders
    EXPECT_EQ(info[AtomUtils::INDEX_NUMBER], fixed);
}

TEST_F(AtomUtilsTest, UnknownTermsGiveWhatThePackageGives) {
    std::array<std::string, 4> info;
    AppTest::LogCapture log;
    AtomUtils::GetLocalizedAtomInfo(6, info); // not in this table
    // Compared with the manager's own answer instead of a fixed text, so the test holds whatever
    // the manager returns for a key it lacks.
    EXPECT_EQ(info[AtomUtils::INDEX_NAME], LocalizationManager::GetTranslation("name_carbon"));
    EXPECT_EQ(info[AtomUtils::INDEX_SYMBOL], LocalizationManager::GetTranslation("sym_carbon"));
}

// The stems in code, the element table and the shipped term table agree for every element.
TEST(AtomUtils, StemsMatchTheElementTableAndEveryTermShips) {
    // A plain TEST without the fixture, so kTable is not loaded here and the lookups below go to
    // the shipped terms.
    LocalizationManager::SetDeviceLanguageOverride("en");
    const auto& elements = Services::Localization::ElementTable::Shared();
    ASSERT_EQ(elements.size(), 118u);
    EXPECT_EQ(AtomUtils::Stem(1), "hydrogen");
    // These spellings are part of the term keys: "aluminum" or "cesium" would build keys that do
    // not match.
    EXPECT_EQ(AtomUtils::Stem(13), "aluminium");
    EXPECT_EQ(AtomUtils::Stem(16), "sulfur");
    EXPECT_EQ(AtomUtils::Stem(55), "caesium");
    EXPECT_EQ(AtomUtils::Stem(118), "oganesson");
    EXPECT_EQ(AtomUtils::Stem(0), "");
    EXPECT_EQ(AtomUtils::Stem(119), "");
    // Collects every key that fails, so one run names all gaps among the 472 lookups (118 elements
    // with four prefixes) instead of stopping at the first.
    std::string missing;
    for (int z = 1; z <= 118; ++z) {
        const auto* record = elements.ByAtomicNumber(z);
        // Has to be an assertion that ends the test, since the record is dereferenced on the next
        // line.
        ASSERT_NE(record, nullptr) << z;
        EXPECT_EQ(AtomUtils::Stem(z), record->stem) << z;
        std::string stem(AtomUtils::Stem(z));
        for (const char* prefix : {"name_", "num_", "url_", "sym_"}) {
            std::string text;
            if (!LocalizationManager::TryGetTranslation(prefix + stem, text)) missing += prefix + stem + " ";
        }
    }
    EXPECT_EQ(missing, "");
}

} // namespace
