/*
 * Checks how the electron display mode and the time factor are set, stored and announced. Each
 * setter is expected to update the static field, write and flush the preference, and only then
 * notify its event, so handlers here read the file from inside the notification. The fixture
 * points the preferences at a scratch file and can imitate a new launch by resetting the world and
 * reading that file again. The stored values outlive a launch, while the live fields go back to
 * their defaults.
 */
#include "app/scene/PreferenceManager.h"

#include "app/AppTestSupport.h"
#include "host/Time.h"
#include "host/World.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

class PreferenceManagerTest : public ::testing::Test {
protected:
    // The prefs as they are on disk now.
    nlohmann::json OnDisk() const {
        // The file is parsed afresh on each call, so only flushed data is seen. A missing file
        // counts as an empty object, and the lookups then return their fallback of -1.
        std::ifstream in(prefs.file);
        if (!in) return nlohmann::json::object();
        return nlohmann::json::parse(in);
    }
    // What the next launch would see.
    void Relaunch() {
        // The reset comes first and the path after it, so the preferences of the new world are
        // read from the same scratch file.
        Host::World::Reset();
        Host::Prefs::SetPath(prefs.file);
    }
    AppTest::ScratchPrefs prefs;
};

TEST_F(PreferenceManagerTest, EveryLaunchStartsAtBohrAndOneWhateverWasStored) {
    PreferenceManager::SetElectronDisplay(ElectronDisplay::Quantum);
    PreferenceManager::SetTimeFactor(2.0f);
    Relaunch();
    EXPECT_EQ(PreferenceManager::electronDisplay, ElectronDisplay::Bohr);
    EXPECT_EQ(PreferenceManager::timeFactor, 1.0f);
    // The fallback of -1 tells a missing record from a stored 0 or 1.
    EXPECT_EQ(Host::Prefs::GetInt(PreferenceManager::PREF_ELECTRON_DISPLAY, -1), 1); // the record stays
}

TEST_F(PreferenceManagerTest, ElectronDisplayIsStoredAndFlushedBeforeSubscribersHearOfIt) {
    struct Row {
        ElectronDisplay mode;
        int stored;
    };
    // The mode 7 is outside the named values: the field keeps it as it is, while the file gets 1.
    // Only Bohr is stored as 0.
    for (Row row : {Row{ElectronDisplay::Quantum, 1}, Row{ElectronDisplay::Bohr, 0},
                    Row{static_cast<ElectronDisplay>(7), 1}}) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        int calls = 0;
        // The checks sit inside the handler because they must hold at the moment of notification;
        // after the setter returns, a late flush would go unnoticed.
        Host::Delegate<> check([&] {
            ++calls;
            EXPECT_EQ(PreferenceManager::electronDisplay, row.mode);
            EXPECT_EQ(OnDisk().value("PREF_ELECTRON_DISPLAY", -1), row.stored);
        });
        PreferenceManager::OnElectronDisplayChanged += check;
        PreferenceManager::SetElectronDisplay(row.mode);
        // The handler captures this iteration's locals by reference, so it has to leave the static
        // event before they go out of scope.
        PreferenceManager::OnElectronDisplayChanged -= check;
        EXPECT_EQ(calls, 1);
    }
    // The last row stored 1, and that is what the next launch must find.
    Relaunch();
    EXPECT_EQ(Host::Prefs::GetInt("PREF_ELECTRON_DISPLAY", -1), 1);
}

TEST_F(PreferenceManagerTest, TimeFactorIsStoredFlushedAndDrivesTheTimeScale) {
    // The time slider's reaction: the global time scale follows the factor.
    Host::Delegate<> slider([this] {
        EXPECT_EQ(OnDisk().value("PREF_TIME_FACTOR", -1.0f), PreferenceManager::timeFactor);
        Host::Time::timeScale = PreferenceManager::timeFactor;
    });
    PreferenceManager::OnTimeFactorChanged += slider;
    // 2.5 is exact in binary, so it can be compared for equality even after its trip through the
    // text of the file.
    PreferenceManager::SetTimeFactor(2.5f);
    EXPECT_EQ(PreferenceManager::timeFactor, 2.5f);
    EXPECT_EQ(Host::Time::timeScale, 2.5f);
    Relaunch();
    EXPECT_EQ(Host::Prefs::GetFloat("PREF_TIME_FACTOR", -1), 2.5f);
}

TEST_F(PreferenceManagerTest, WithoutSubscribersBothSetsStillStoreAndFlush) {
    PreferenceManager::SetElectronDisplay(ElectronDisplay::Quantum);
    // Zero is a legal factor and must be written as such; the fallback of -1 shows that it was not
    // simply left out.
    PreferenceManager::SetTimeFactor(0.0f);
    nlohmann::json disk = OnDisk();
    EXPECT_EQ(disk.value("PREF_ELECTRON_DISPLAY", -1), 1);
    EXPECT_EQ(disk.value("PREF_TIME_FACTOR", -1.0f), 0.0f);
}

TEST_F(PreferenceManagerTest, SettingTheSameValueAgainNotifiesEverySubscriberInOrder) {
    std::string log;
    Host::Delegate<> a([&] { log += "A"; });
    Host::Delegate<> b([&] { log += "B"; });
    for (auto* event :
         {&PreferenceManager::OnElectronDisplayChanged, &PreferenceManager::OnTimeFactorChanged}) {
        *event -= a;
        *event += a;
        *event -= b;
        *event += b;
        *event -= a; // the convention: remove, then add; still held once, now last
        *event += a;
    }
    // Neither setter may skip a value that is already current. Three calls with the order B, then
    // A, give "BABABA".
    PreferenceManager::SetElectronDisplay(ElectronDisplay::Bohr); // the current mode
    PreferenceManager::SetElectronDisplay(ElectronDisplay::Bohr);
    PreferenceManager::SetTimeFactor(1.0f); // the current factor
    EXPECT_EQ(log, "BABABA");
}

TEST_F(PreferenceManagerTest, AFailedFlushIsLoggedAndTheChangeStillApplies) {
    AppTest::LogCapture log;
    // A hook that returns false stands for a failed write. The setter must still change the field
    // and call its subscriber, and the failure shows up only as a logged error.
    Host::Prefs::SetWriteHook([](const std::filesystem::path&) { return false; });
    int calls = 0;
    Host::Delegate<> count([&] { ++calls; });
    PreferenceManager::OnTimeFactorChanged += count;
    PreferenceManager::SetTimeFactor(3.0f);
    EXPECT_EQ(PreferenceManager::timeFactor, 3.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(log.Errors().empty());
}

} // namespace
