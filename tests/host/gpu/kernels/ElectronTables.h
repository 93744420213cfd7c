#pragma once
// Electron and shell tables laid out as the electron computer lays them out, for kernel tests.
#include "host/gpu/kernels/ElectronKernel.h"

#include <cmath>
#include <vector>

struct TestAtom {
    int atomicNumber;
    glm::vec3 center;
};

// Electrons per shell of the element's ground state, innermost first (what an atom template holds).
inline std::vector<int> ShellOccupancy(int atomicNumber) {
    using namespace Host::ElectronKernel;
    Configuration configuration = GroundState(atomicNumber);
    std::vector<int> shells;
    for (int s = 0; s < SUBSHELL_COUNT; ++s) {
        int n = SUBSHELL_N[s];
        if (configuration[s] == 0) continue;
        if (static_cast<int>(shells.size()) < n) shells.resize(n, 0);
        shells[n - 1] += configuration[s];
    }
    return shells;
}

// Nucleus radius of the atom's shell data: 0.02 times the cube root of the atomic number.
inline float NucleusRadius(int atomicNumber) {
    return std::pow(atomicNumber * 3.351032e-5f * 0.23873241f, 0.33333334f);
}

struct ElectronTables {
    std::vector<Host::ElectronKernel::Electron> electrons;
    std::vector<Host::ElectronKernel::Orbit> orbits;

    void Add(const TestAtom& atom) { Add(atom, ShellOccupancy(atom.atomicNumber)); }
    void Add(const TestAtom& atom, const std::vector<int>& shells) {
        for (std::size_t i = 0; i < shells.size(); ++i) {
            Host::ElectronKernel::Orbit o{};
            o.start = static_cast<int>(electrons.size());
            o.count = shells[i];
            o.radius = NucleusRadius(atom.atomicNumber) + 0.03125f - 0.00125f + static_cast<float>(i) * 0.06f;
            o.center[0] = atom.center.x;
            o.center[1] = atom.center.y;
            o.center[2] = atom.center.z;
            o.atomicNumber = atom.atomicNumber;
            for (int e = 0; e < shells[i]; ++e) {
                Host::ElectronKernel::Electron electron{};
                electron.orbitIndex = static_cast<int>(orbits.size());
                electrons.push_back(electron);
            }
            orbits.push_back(o);
        }
    }
};
