#include "app/scene/AtomShellData.h"

#include <cmath>
#include <numeric>

float AtomShellData::NucleusRadius(int atomicNumber) {
    return std::pow(static_cast<float>(atomicNumber) * PARTICLE_VOLUME * PI_THREE_FOURTHS, POW_THIRD);
}

float AtomShellData::RingDiameter(float radius, int shell) {
    return 2 * radius + INITIAL_ORBITAL + static_cast<float>(shell) * ORBITAL_SPAN;
}

float AtomShellData::ElectronPathRadius(float radius, int shell) {
    return radius + INITIAL_ORBITAL / 2 - ORBITAL_THICKNESS / 2 +
           static_cast<float>(shell) * ORBITAL_SPAN / 2;
}

int AtomShellData::ElectronCount() const {
    return std::accumulate(orbitals.begin(), orbitals.end(), 0);
}
