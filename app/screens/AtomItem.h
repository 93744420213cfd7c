#pragma once
// The picker's record of one element: its atom template and atomic number. One per element, a child of
// the atom manager's atom container; the picker rows read it when the user taps an element.

#include "host/Object.h"
#include "ui/core/UIElement.h"

#include <cstdint>

class AtomController;

class AtomItem : public Halcyra::UI::UIElement {
public:
    // The element's pre-configured atom, cloned when the user places the element.
    Host::Ref<AtomController> atomTemplate;
    // The element's atomic number; 0 until a template named "<number>-..." is set.
    std::int32_t atomicNumberInt = 0;

    // Stores the template and takes the atomic number from the digits of its object name before the
    // first '-'; a name that does not start with a number leaves atomicNumberInt as it was.
    void setAtom(AtomController* atom);
};
