#pragma once
// The element card: a layer over the room with one element's facts (name, symbol, atomic number, mass
// number, protons, neutrons, electrons, shell occupancy, electron configuration), opened by a tap on
// an atom's name. Pushed with a back-stack entry, so the back key closes it; a tap outside the panel
// closes it too (pop when deselected). Its texts follow the language.

#include "services/text/TextGraphic.h"
#include "ui/core/layers/UILayer.h"

#include <string>

class AtomController;

class ElementCardLayer : public Halcyra::UI::UILayer {
public:
    // The one card of the scene; none before its creation.
    static inline Host::Ref<ElementCardLayer> instance;

    // The card's text and its localization term, with {0} name, {1} symbol, {2} atomic number,
    // {3} mass number, {4} protons, {5} neutrons, {6} electrons, {7} shells, {8} configuration
    // (scene editor).
    Host::Ref<Services::Text::TextGraphic> cardText;
    std::string cardTerm;
    // The element shown; 0 before the first.
    int atomicNumber = 0;
    // The shells of the atom shown, innermost first.
    std::vector<int> shells;

    // Fills the card for `atom` and pushes it (with its back-stack entry).
    void Show(const AtomController* atom);
    // Fills the text for the current language.
    void OnLocalize();

    void Awake() override;
    void OnDestroy() override;
};
