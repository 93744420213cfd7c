#pragma once
// An invisible touch target: a text graphic with no text, so it draws nothing but still receives
// pointer hits over its rect.

#include "services/text/TextGraphic.h"

class Touchable : public Services::Text::TextGraphic {
public:
    // Draws nothing, whatever text is set.
    void OnPopulateMesh(Host::UIMesh& mesh) override;
};
