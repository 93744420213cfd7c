#include "app/screens/ElementCardLayer.h"

#include "app/scene/AppManager.h"
#include "app/scene/AtomController.h"
#include "app/scene/ElectronConfiguration.h"
#include "host/Format.h"
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/World.h"
#include "services/localization/Digits.h"
#include "services/localization/ElementTable.h"
#include "services/localization/LocalizationManager.h"

#include <numeric>

using Services::Localization::LocalizationManager;

namespace {
Host::WorldReset reset{"ElementCardLayer", [] { ElementCardLayer::instance = nullptr; }};
}

void ElementCardLayer::Show(const AtomController* atom) {
    if (!atom) return;
    atomicNumber = atom->atomicNumber;
    shells = atom->orbitals;
    OnLocalize();
    Push(true, true);
}

void ElementCardLayer::OnLocalize() {
    if (!cardText || atomicNumber < 1) return;
    const auto* element = Services::Localization::ElementTable::Shared().ByAtomicNumber(atomicNumber);
    if (!element) {
        Host::Log::Warning("ElementCardLayer: element " + std::to_string(atomicNumber) +
                           " is not in the table");
        return;
    }
    auto term = [](const std::string& key) { return LocalizationManager::GetTranslation(key, false); };
    // Every count in the digits the language writes the atomic number in (Arabic-Indic in Arabic).
    const std::string number = term("num_" + element->stem);
    auto count = [&](int value) { return Services::Localization::InDigitsOf(std::to_string(value), number); };
    std::string shellText;
    for (int shell : shells)
        shellText += (shellText.empty() ? "" : " ") + count(shell);
    const int electrons = std::accumulate(shells.begin(), shells.end(), 0);
    // The card is formatted in logical order and then put in display order as a whole, so in a
    // right-to-left language each row reads label then value from the right. The configuration is
    // Latin notation: there an isolate keeps "[Ar] 3d⁶ 4s²" in its own order.
    const bool rightToLeft = LocalizationManager::IsRTL(LocalizationManager::CurrentLanguageCode());
    std::string configuration = ElectronConfiguration::Notation(atomicNumber);
    if (rightToLeft) configuration = "\u2066" + configuration + "\u2069";
    std::string text = Host::Format(term(cardTerm), term("name_" + element->stem),
                                    term("sym_" + element->stem), number, count(element->massNumber),
                                    count(atomicNumber), count(AtomShellData::NeutronCount(atomicNumber)),
                                    count(electrons), shellText, configuration);
    if (rightToLeft) text = LocalizationManager::ApplyRTLfix(text);
    cardText->visualOrder = rightToLeft;
    cardText->SetText(std::move(text));
}

void ElementCardLayer::Awake() {
    UILayer::Awake();
    instance = this;
    AppManager::RegisterOnLocalizeListener(Host::Delegate<>(this, &ElementCardLayer::OnLocalize));
}

void ElementCardLayer::OnDestroy() {
    AppManager::UnregisterOnLocalizeListener(Host::Delegate<>(this, &ElementCardLayer::OnLocalize));
    if (instance == this) instance = nullptr;
    UILayer::OnDestroy();
}

HOST_REFLECT(ElementCardLayer, "ElementCardLayer", Halcyra::UI::UILayer) {
    c.Field("cardText", &ElementCardLayer::cardText);
    c.Field("cardTerm", &ElementCardLayer::cardTerm);
    c.Method("OnLocalize", &ElementCardLayer::OnLocalize);
}
