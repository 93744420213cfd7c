/*
 * Turns an element number into the sizes an atom is built from. The nucleus radius comes first,
 * since the ring diameter and the electron path both grow outward from it by shell index, and the
 * two must change together to keep electrons on their rings.
 */
#include "app/scene/AtomShellData.h"

#include "host/Log.h"
#include "services/localization/ElementTable.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

// Solves V = 4/3 pi r^3 for r. For element 8 the product is about 6.4e-5, whose cube root is 0.04.
// A negative number would give NaN.
float AtomShellData::NucleusRadius(int atomicNumber) {
    return std::pow(static_cast<float>(atomicNumber) * PARTICLE_VOLUME * PI_THREE_FOURTHS, POW_THIRD);
}

int AtomShellData::NeutronCount(int atomicNumber) {
    const auto* element = Services::Localization::ElementTable::Shared().ByAtomicNumber(atomicNumber);
    if (element) return element->neutrons();
    Host::Log::Warning("AtomShellData: element " + std::to_string(atomicNumber) +
                       " is not in the element table; its nucleus gets as many neutrons as protons");
    return std::max(atomicNumber, 0);
}

float AtomShellData::RingDiameter(float radius, int shell) {
    return 2 * radius + INITIAL_ORBITAL + static_cast<float>(shell) * ORBITAL_SPAN;
}

// Half the ring diameter, less half the ring's thickness. With radius 0.04 and shell 1 the ring's
// outer radius is 0.13125 and the path runs at 0.13.
float AtomShellData::ElectronPathRadius(float radius, int shell) {
    return radius + INITIAL_ORBITAL / 2 - ORBITAL_THICKNESS / 2 +
           static_cast<float>(shell) * ORBITAL_SPAN / 2;
}

int AtomShellData::ElectronCount() const {
    return std::accumulate(orbitals.begin(), orbitals.end(), 0);
}
