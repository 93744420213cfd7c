#pragma once
// The about screen: one text made from the about term, with the application's version in {0} and the
// framework's version ("1.9") in {1}; relabelled whenever the application's texts are.
//
// Lifecycle (on top of UILayer's):
//   Awake      registers OnLocalize with the application root;  Start  runs it
//   OnDestroy  unregisters

#include "services/text/TextGraphic.h"
#include "ui/core/layers/UILayer.h"

#include <string>

class AboutLayer : public Halcyra::UI::UILayer {
public:
    // What {1} of the about term shows.
    static constexpr const char* FRAMEWORK_VERSION = "1.9";

    Host::Ref<Services::Text::TextGraphic> aboutText;
    std::string aboutTerm; // localization term

    // Fills aboutText from aboutTerm in the current language.
    void OnLocalize();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
