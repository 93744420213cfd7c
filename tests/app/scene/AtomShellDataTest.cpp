/*
 * Checks the atom geometry as plain arithmetic, without a scene: nucleus radius from the atomic
 * number, ring diameter and electron path from radius and shell index, and the counts from the
 * occupancy list.
 */
#include "app/scene/AtomShellData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(AtomShellData, HydrogenAndCarbonGeometry) {
    AtomShellData hydrogen;
    hydrogen.atomicNumber = 1;
    hydrogen.orbitals = {1};
    // The radius is derived from atomicNumber, so this call has to follow the assignment. For
    // carbon it gives 0.02 times the cube root of 6, about 0.0363.
    hydrogen.UpdateRadius();
    EXPECT_NEAR(hydrogen.radius, 0.02f, 1e-6f);
    EXPECT_NEAR(AtomShellData::ElectronPathRadius(hydrogen.radius, 0), 0.05f, 1e-6f);
    EXPECT_EQ(hydrogen.ElectronCount(), 1);

    AtomShellData carbon;
    carbon.atomicNumber = 6;
    carbon.orbitals = {2, 4};
    carbon.UpdateRadius();
    EXPECT_NEAR(carbon.radius, 0.0363f, 1e-4f);
    EXPECT_NEAR(AtomShellData::RingDiameter(carbon.radius, 0), 0.1351f, 1e-4f);
    EXPECT_NEAR(AtomShellData::RingDiameter(carbon.radius, 1), 0.2551f, 1e-4f);
    EXPECT_EQ(carbon.ShellCount(), 2);
    EXPECT_EQ(carbon.ElectronCount(), 6);
}

TEST(AtomShellData, NucleusHoldsItsParticleVolumesAndElectronsRunOnTheirRings) {
    for (int z = 1; z <= 118; ++z) {
        float radius = AtomShellData::NucleusRadius(z);
        // Volume grows with z, so eight particles need twice the radius of one: 0.04 against 0.02.
        EXPECT_NEAR(radius, 0.02f * std::cbrt(static_cast<float>(z)), 2e-6f) << z;
        for (int shell = 0; shell < 7; ++shell) {
            // the path is the ring's middle line: half the diameter less half the thickness
            float ringRadius = AtomShellData::RingDiameter(radius, shell) / 2;
            EXPECT_NEAR(AtomShellData::ElectronPathRadius(radius, shell),
                        ringRadius - AtomShellData::ORBITAL_THICKNESS / 2, 1e-6f);
        }
    }
    EXPECT_EQ(AtomShellData().ElectronCount(), 0); // an empty occupancy shows no electrons
}

} // namespace
