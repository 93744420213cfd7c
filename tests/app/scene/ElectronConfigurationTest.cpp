/*
 * Compares the written electron configuration of chosen elements with known ground states, in the
 * short form with a noble gas core and in the full form.
 */
#include "app/scene/ElectronConfiguration.h"

#include <gtest/gtest.h>

namespace {

// Ground states from published tables, the irregular ones among them.
TEST(ElectronConfiguration, TheUsualNotationWithTheNobleGasCore) {
    // A noble gas is written on the core before it: 10 still starts with [He], and [Ne] first
    // appears at 11. Subshells go by shell number, not filling order, so 3d precedes 4s.
    const std::pair<int, const char*> cases[] = {
        {1, "1s¹"},
        {2, "1s²"},
        {6, "[He] 2s² 2p²"},
        {10, "[He] 2s² 2p⁶"},
        {11, "[Ne] 3s¹"},
        {24, "[Ar] 3d⁵ 4s¹"},     // chromium
        {26, "[Ar] 3d⁶ 4s²"},     // iron
        {29, "[Ar] 3d¹⁰ 4s¹"},    // copper
        {46, "[Kr] 4d¹⁰"},        // palladium: no 5s electron
        {57, "[Xe] 5d¹ 6s²"},     // lanthanum
        {64, "[Xe] 4f⁷ 5d¹ 6s²"}, // gadolinium
        {79, "[Xe] 4f¹⁴ 5d¹⁰ 6s¹"},
        {92, "[Rn] 5f³ 6d¹ 7s²"},
        {103, "[Rn] 5f¹⁴ 7s² 7p¹"}, // lawrencium
        {118, "[Rn] 5f¹⁴ 6d¹⁰ 7s² 7p⁶"},
    };
    for (const auto& [z, notation] : cases)
        EXPECT_EQ(ElectronConfiguration::Notation(z), notation) << z;
}

TEST(ElectronConfiguration, TheFullFormAndNumbersOutsideTheTable) {
    // The superscripts add up to the atomic number: 2 + 2 + 6 + 2 + 6 + 6 + 2 = 26.
    EXPECT_EQ(ElectronConfiguration::Notation(26, false), "1s² 2s² 2p⁶ 3s² 3p⁶ 3d⁶ 4s²");
    EXPECT_EQ(ElectronConfiguration::Notation(0), "");
    EXPECT_EQ(ElectronConfiguration::Notation(119), "");
}

} // namespace
