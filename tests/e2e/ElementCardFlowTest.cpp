// The element card: a tap on a placed atom's name opens it with the element's facts, it follows the
// language, and the back key closes it. Golden pictures of iron's card in English and Arabic.
#include "E2eApp.h"
#include "app/scene/AppManager.h"
#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"
#include "app/scene/LabelController.h"
#include "app/screens/ElementCardLayer.h"
#include "host/Screen.h"
#include "host/render/Camera.h"
#include "host/render/GoldenImage.h"
#include "host/ui/RectTransform.h"
#include "services/localization/LocalizationManager.h"

#include <gtest/gtest.h>

namespace {

using State = Halcyra::UI::UILayer::State;

// Taps the middle of the atom's name plate, as a finger does.
void TapName(E2e::App& app, const AtomController* atom) {
    auto* face = dynamic_cast<Host::RectTransform*>(atom->label->nameButton->transform());
    ASSERT_TRUE(face);
    Host::Vector3 corners[4];
    face->GetWorldCorners(corners);
    const Host::Vector3 at = Host::Camera::main()->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
    ASSERT_GT(at.z, 0);
    app.TapAt({at.x, at.y}, 8);
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ElementCardFlow, ATapOnTheNameOpensTheCardWhichFollowsTheLanguageAndClosesOnBack) {
    E2e::App app("element-card");
    ASSERT_TRUE(app.loaded());
    ASSERT_TRUE(app.LaunchToHud());
    app.PlaceAtom(26);
    ASSERT_EQ(AtomManager::GetAtoms().size(), 1u);
    app.Frames(2);
    ElementCardLayer* card = ElementCardLayer::instance.get();
    ASSERT_TRUE(card);
    ASSERT_EQ(card->state(), State::Popped);

    TapName(app, AtomManager::GetAtoms()[0].get());
    EXPECT_EQ(card->state(), State::Pushed);
    const std::string& text = card->cardText->text;
    for (const char* part :
         {"Iron (Fe)", "Atomic number: 26", "Mass number: 56", "Protons: 26", "Neutrons: 30", "Electrons: 26",
          "Shells: 2 8 14 2", "Configuration: [Ar] 3d⁶ 4s²"})
        EXPECT_TRUE(Has(text, part)) << part << " not in\n" << text;
    if (auto frame = app.Picture()) {
        EXPECT_TRUE(MatchesGoldenIn("e2e/LookGLTestFiles", *frame, "card-iron-en"));
    }

    Services::Localization::LocalizationManager::SetCurrentLanguage("de");
    AppManager::OnLocalize.Invoke();
    EXPECT_TRUE(Has(card->cardText->text, "Eisen (Fe)")) << card->cardText->text;
    EXPECT_TRUE(Has(card->cardText->text, "Massenzahl: 56")) << card->cardText->text;

    app.Back(8);
    EXPECT_EQ(card->state(), State::Popped) << "the back key closes the card";
    EXPECT_EQ(AtomManager::GetAtoms().size(), 1u) << "and nothing else";

    TapName(app, AtomManager::GetAtoms()[0].get());
    ASSERT_EQ(card->state(), State::Pushed);
    app.TapAt({Host::Screen::width * 0.5f, Host::Screen::height * 0.5f}, 8);
    EXPECT_EQ(card->state(), State::Pushed) << "a tap on the panel keeps it open";
    app.TapAt({6.0f, Host::Screen::height * 0.5f}, 8); // beside the panel, over the room
    EXPECT_EQ(card->state(), State::Popped) << "a tap outside the panel closes the card";
    EXPECT_EQ(AtomManager::GetAtoms().size(), 1u);
}

TEST(ElementCardFlow, IronsCardInArabic) {
    E2e::App app("element-card-ar", {.language = "ar"});
    ASSERT_TRUE(app.loaded());
    ASSERT_TRUE(app.LaunchToHud());
    app.PlaceAtom(26);
    app.Frames(2);
    TapName(app, AtomManager::GetAtoms()[0].get());
    ElementCardLayer* card = ElementCardLayer::instance.get();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->state(), State::Pushed);
    EXPECT_TRUE(card->cardText->visualOrder) << "right to left, in display order";
    // Display order, left to right: every row ends with its label, so it reads label then value from
    // the right; the name comes before the symbol, the innermost shell first, the configuration whole.
    std::vector<std::string> rows;
    for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
        end = card->cardText->text.find('\n', start);
        rows.push_back(card->cardText->text.substr(start, end - start));
    }
    ASSERT_EQ(rows.size(), 6u) << card->cardText->text;
    // Every count in the Arabic-Indic digits of the atomic number; the configuration stays Latin.
    const char* starts[] = {"(Fe) ", "٢٦ :", "٥٦ :", "٢٦ :", "٢ ١٤ ٨ ٢ :", "[Ar] 3d⁶ 4s² :"};
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].rfind(starts[i], 0), 0u) << "row " << i << ": " << rows[i];
    const std::string protons = Services::Localization::LocalizationManager::ApplyRTLfix("البروتونات");
    EXPECT_TRUE(rows[3].ends_with(protons)) << "protons read first: " << rows[3];
    EXPECT_FALSE(Has(card->cardText->text, "\u2066") || Has(card->cardText->text, "\u2069"))
        << "no stray isolate controls";
    if (auto frame = app.Picture()) {
        EXPECT_TRUE(MatchesGoldenIn("e2e/LookGLTestFiles", *frame, "card-iron-ar"));
    }
}

} // namespace
