/*
 * Keeps the atom template of one element and derives the element's atomic number from the front of
 * the template's object name.
 */
#include "app/screens/AtomItem.h"

#include "app/scene/AtomController.h"
#include "host/Reflect.h"
#include "host/SceneObject.h"

#include <charconv>
#include <string_view>

void AtomItem::setAtom(AtomController* atom) {
    // Stored before the null check, so passing null clears the template but keeps the last number.
    atomTemplate = atom;
    if (!atom) return;
    const std::string& name = atom->sceneObject()->name();
    std::string_view first(name);
    // Without a '-' find gives npos and the whole name is kept, so "26-Fe" and "26" both leave
    // "26".
    first = first.substr(0, first.find('-'));
    std::int32_t number = 0;
    auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), number);
    // The whole piece must be the number: "26" parses, "26a" and "" do not.
    if (error == std::errc() && end == first.data() + first.size()) atomicNumberInt = number;
}

HOST_REFLECT(AtomItem, "AtomItem", Halcyra::UI::UIElement) {
    c.Field("atomTemplate", &AtomItem::atomTemplate);
    c.Field("atomicNumberInt", &AtomItem::atomicNumberInt);
}
