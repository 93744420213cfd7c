#pragma once
// A layer of kind L whose stored state (what its scene file holds) a test sets before it wakes.

#include "ui/core/layers/UILayer.h"

template <class L> struct StoredStateLayer : L {
    void SetStoredState(Halcyra::UI::UILayer::State s) { this->_state = s; }
};
