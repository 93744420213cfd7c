#pragma once
// The record that fixes one atom's geometry: its element, nucleus radius and electrons per shell, with
// the distances that size the nucleus, the orbit rings and the electron paths (world units).
//
// The atom controller carries it (derive from it, so the constants read as AtomController::...); the
// electron computer lays out its shell table from it.

#include <cstdint>
#include <vector>

class AtomShellData {
public:
    // Volume of one nucleus particle, a sphere of radius 0.02.
    static constexpr float PARTICLE_VOLUME = 3.351032e-5f;
    static constexpr float POW_THIRD = 0.33333334f;
    // 3 / (4 pi).
    static constexpr float PI_THREE_FOURTHS = 0.23873241f;
    // Extra diameter of the innermost ring beyond the nucleus diameter.
    static constexpr float INITIAL_ORBITAL = 0.0625f;
    // Diameter added per further ring.
    static constexpr float ORBITAL_SPAN = 0.12f;
    static constexpr float ORBITAL_THICKNESS = 0.0025f;

    // The element, 1 to 118; also the number of protons. Set at initialization.
    std::int32_t atomicNumber = 0;
    // Nucleus radius; set at initialization from atomicNumber (NucleusRadius).
    float radius = 0;
    // Electrons per shell, innermost first (set per atom template).
    std::vector<std::int32_t> orbitals;

    // Radius of a sphere holding `atomicNumber` particle volumes: 0.02 times its cube root.
    static float NucleusRadius(int atomicNumber);
    // Neutrons in the nucleus of element `atomicNumber`: those of its most common (for unstable
    // elements its longest-lived) isotope, from the element table; hydrogen has none. An element the
    // table lacks is logged and given as many neutrons as protons.
    static int NeutronCount(int atomicNumber);
    // Diameter of ring `shell` (0 innermost) around a nucleus of `radius`.
    static float RingDiameter(float radius, int shell);
    // Radius of the path the electrons of `shell` run along, on its ring.
    static float ElectronPathRadius(float radius, int shell);

    // Sets radius from atomicNumber.
    void UpdateRadius() { radius = NucleusRadius(atomicNumber); }
    // The electron count shown for the atom: the sum of `orbitals`.
    int ElectronCount() const;
    int ShellCount() const { return static_cast<int>(orbitals.size()); }
};
