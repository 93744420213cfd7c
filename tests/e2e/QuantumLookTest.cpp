// One still frame of the quantum model shows the orbitals' shapes: the electrons with their afterglow
// (carbon's 2p lobes around its 1s core, iron's 3d shell), matched against golden pictures.
#include "E2eApp.h"
#include "app/scene/AtomComputer.h"
#include "app/scene/PreferenceManager.h"
#include "host/render/GoldenImage.h"

#include <gtest/gtest.h>

namespace {

class QuantumLook : public ::testing::TestWithParam<std::pair<int, const char*>> {};

TEST_P(QuantumLook, AStillFrameShowsTheCloud) {
    const auto [element, name] = GetParam();
    E2e::App app(std::string("quantum-") + name, {.width = 360, .height = 640});
    ASSERT_TRUE(app.loaded());
    ASSERT_TRUE(app.LaunchToHud());
    app.PlaceAtom(element);
    app.Tap("AtomicModelToggle", 4);
    ASSERT_EQ(PreferenceManager::electronDisplay, ElectronDisplay::Quantum);
    app.Seconds(3); // the tooltip gone, every electron's afterglow full
    EXPECT_EQ(AtomComputer::drawnInstances.size(),
              static_cast<size_t>(AtomComputer::numElectrons) * AtomComputer::TRAIL_LENGTH);
    auto frame = app.Picture();
    if (!frame) GTEST_SKIP() << "no GL";
    EXPECT_TRUE(MatchesGoldenIn("e2e/LookGLTestFiles", *frame, std::string("quantum-") + name));
}

INSTANTIATE_TEST_SUITE_P(Elements, QuantumLook,
                         ::testing::Values(std::pair{6, "carbon"}, std::pair{26, "iron"}),
                         [](const auto& info) { return std::string(info.param.second); });

} // namespace
