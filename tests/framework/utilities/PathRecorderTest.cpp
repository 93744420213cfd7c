/*
 * Checks a component that samples an object's position over time and exports the samples as CSV. A
 * trigger decides whether recording starts at creation, at the first move or only on Record().
 * While recording, a frame in which the object reports a change adds a sample if the object is
 * farther than the threshold from the position the recorder holds. Most tests set the global time
 * and call Update() themselves; the scene file test leaves that to the loop. Exports go to the
 * application's persistent data path, which the fixture points at a folder of its own.
 */
#include "framework/utilities/PathRecorder.h"
#include "framework/log/LogManager.h"
#include "framework/log/LogTestSupport.h"
#include "host/Application.h"
#include "host/Loop.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "host/SceneObject.h"
#include "host/Time.h"
#include "host/Transform.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Recorder = Halcyra::PathRecorder;
using Trigger = Halcyra::PathRecorder::Trigger;
using Host::Vector3;

class PathRecorder : public ::testing::Test {
protected:
    void SetUp() override {
        Halcyra::Log::LogManager::ActiveLogs.push_back(log);
        // The data folder is one level below the test's own folder, so an export that climbed out
        // of it would land in the parent, where a test can look for it.
        dir = fs::temp_directory_path() /
              ("pathrecorder-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
              "data";
        // Clears what an earlier run may have left. The data folder itself is not created here, so
        // a successful export has to make it.
        fs::remove_all(dir.parent_path());
        Host::Application::SetPersistentDataPath(dir.string());
    }
    void TearDown() override { fs::remove_all(dir.parent_path()); }

    // A recorder on an object at `at`, with the trigger in place before its creation call.
    Recorder* Make(Trigger trigger, Vector3 at = {0, 0, 0}) {
        Host::SceneObject* object = Host::SceneObject::Create("Tracked");
        // While the object is inactive the creation call is held back, so the recorder starts with
        // the position and trigger set below and not with defaults.
        object->SetActive(false);
        object->transform()->setPosition(at);
        auto* recorder = object->AddComponent<Recorder>();
        recorder->trigger = trigger;
        object->SetActive(true);
        return recorder;
    }
    // Moves the object (or leaves it) and runs the recorder's frame at time `time`.
    void Frame(Recorder* r, float time, const Vector3* to = nullptr) {
        Host::Time::time = time;
        // Without a target the transform is not touched, so the recorder sees no change in this
        // frame.
        if (to) r->transform()->setPosition(*to);
        r->Update();
    }
    void MoveTo(Recorder* r, float time, Vector3 to) { Frame(r, time, &to); }

    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& call : log->calls)
            if (call.level == Halcyra::Log::LogVerbosity::Error) out.push_back(call.formatted);
        return out;
    }
    // Binary mode keeps "\r\n" as it is, so comparisons with the result also check the line ends.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> FilesInDataFolder() const {
        std::vector<std::string> names;
        // Iterating over a missing folder would throw; here it counts as empty. The order of
        // entries is unspecified, so the expected lists hold one name at most.
        if (fs::exists(dir))
            for (const auto& entry : fs::directory_iterator(dir))
                names.push_back(entry.path().filename().string());
        return names;
    }

    std::shared_ptr<LogTest::RecordingLogger> log = std::make_shared<LogTest::RecordingLogger>();
    fs::path dir;
};

TEST_F(PathRecorder, MotionStartsAtTheFirstMoveAndSamplesBeyondTheThreshold) {
    Recorder* r = Make(Trigger::Motion, {1, 0, 0});
    EXPECT_EQ(r->origin(), Vector3(1, 0, 0));
    for (int i = 0; i < 5; ++i)
        Frame(r, float(i)); // never moves
    EXPECT_FALSE(r->recording());

    MoveTo(r, 1, {2, 0, 0}); // arms: origin and position move here, no sample yet
    EXPECT_TRUE(r->recording());
    EXPECT_EQ(r->origin(), Vector3(2, 0, 0));
    EXPECT_EQ(r->position(), Vector3(2, 0, 0));
    EXPECT_TRUE(r->history().empty());

    // Both 2 and 2.25 are exact as floats, so the distance is exactly 0.25 and shows that the
    // comparison is strict. It also shows that distances count from the point where recording was
    // armed: from the starting point (1, 0, 0) it would be 1.25.
    MoveTo(r, 2, {2.25f, 0, 0}); // exactly the threshold: no sample
    EXPECT_TRUE(r->history().empty());
    MoveTo(r, 3, {2.2501f, 0, 0}); // just beyond
    ASSERT_EQ(r->history().size(), 1u);
    EXPECT_EQ(r->history()[0].position, Vector3(2.2501f, 0, 0));
    EXPECT_EQ(r->history()[0].timestamp, 3);
    EXPECT_FALSE(r->transform()->hasChanged) << "the recorder clears the change flag it looked at";

    r->Stop();
    MoveTo(r, 4, {9, 0, 0});
    EXPECT_EQ(r->history().size(), 1u) << "stopped: no samples, the old ones stay";
    r->Record();
    MoveTo(r, 5, {9, 1, 0});
    EXPECT_EQ(r->history().size(), 2u);
}

TEST_F(PathRecorder, ImmediateAndManualTriggers) {
    // Immediate records from creation, measured from (0, 0, 0): standing 0.2 from the world origin
    // takes no sample even after a change, standing farther does.
    Recorder* immediate = Make(Trigger::Immediate, {0.2f, 0, 0});
    EXPECT_TRUE(immediate->recording());
    MoveTo(immediate, 1, {0.2f, 0, 0});
    EXPECT_TRUE(immediate->history().empty());
    MoveTo(immediate, 2, {0.3f, 0, 0});
    EXPECT_EQ(immediate->history().size(), 1u);
    Frame(immediate, 3); // no change reported: no sample
    EXPECT_EQ(immediate->history().size(), 1u);

    Recorder* manual = Make(Trigger::Manual);
    MoveTo(manual, 1, {5, 0, 0});
    EXPECT_FALSE(manual->recording()) << "only Record() starts a manual recorder";
    manual->Record();
    // The first sample is taken where the object stands in the first moved frame after Record();
    // the earlier move to (5, 0, 0) has left none.
    MoveTo(manual, 2, {5, 0, 1});
    ASSERT_EQ(manual->history().size(), 1u);
    EXPECT_EQ(manual->history()[0].position, Vector3(5, 0, 1));
}

TEST_F(PathRecorder, ExportWritesTheLineFormat) {
    const std::vector<Recorder::Node> history = {
        {{1.5f, 0, -2}, 75.5f},
        {{-0.04f, 12.25f, 100}, 3.07f},
        {{0, 0, 0}, 6000.0f},  // 100 minutes: capped at 99, seconds keep counting within the minute
        {{0, 0, 0}, 6125.99f}, // 102 minutes 5 seconds
    };
    // Times are minutes, seconds and hundredths: 75.5 s gives 01:15:50. Hundredths are cut off,
    // not rounded: 3.07 is stored as a float slightly below that value and gives 06. Coordinates
    // are rounded, and the exact half 12.25 goes up to +12.3, where rounding to even would give
    // 12.2.
    EXPECT_EQ(Recorder::FormatCSV(history),
              "Timestamp,X,Y,Z\r\n"
              "01:15:50,+1.5,+0.0,-2.0\r\n"
              "00:03:06,+0.0,+12.3,+100.0\r\n" // rounds to zero: the positive form
              "99:00:00,+0.0,+0.0,+0.0\r\n"
              "99:05:99,+0.0,+0.0,+0.0\r\n");
    EXPECT_EQ(Recorder::FormatCSV({}), "Timestamp,X,Y,Z\r\n");

    // A locale with a decimal comma changes nothing.
    std::string before = std::setlocale(LC_ALL, nullptr);
    // Runs only where this locale is installed; otherwise setlocale returns null and changes
    // nothing. The old name was copied into a string because a later setlocale call may overwrite
    // the returned buffer.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        EXPECT_EQ(Recorder::FormatCSV({history[0]}), "Timestamp,X,Y,Z\r\n01:15:50,+1.5,+0.0,-2.0\r\n");
        // The locale belongs to the whole process, so leaving it changed would affect later tests.
        std::setlocale(LC_ALL, before.c_str());
    }
}

TEST_F(PathRecorder, ExportNames) {
    Recorder* r = Make(Trigger::Manual);
    struct Case {
        const char* name;
        const char* file;
    };
    // A leading slash is dropped and .txt is added unless the name already ends in it, so run.csv
    // becomes run.csv.txt. The two-letter name ab stays bare, while abc gets the ending.
    const Case cases[] = {
        {"track", "track.txt"}, {"/track", "track.txt"},    {"track.txt", "track.txt"}, {"ab", "ab"},
        {"abc", "abc.txt"},     {"run.csv", "run.csv.txt"}, {"/x.txt", "x.txt"},
    };
    for (const Case& c : cases) {
        // Removing the folder leaves just this case's file in the listing, and makes the export
        // create the folder again.
        fs::remove_all(dir);
        EXPECT_TRUE(r->ExportCSV(c.name)) << c.name;
        EXPECT_EQ(FilesInDataFolder(), std::vector<std::string>{c.file}) << c.name;
        EXPECT_EQ(Read(dir / c.file), "Timestamp,X,Y,Z\r\n");
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PathRecorder, ExportReplacesAnOlderFile) {
    Recorder* r = Make(Trigger::Manual);
    ASSERT_TRUE(r->ExportCSV("track"));
    r->Record();
    // One sample at 75.5 s. The second export must replace the header-only file; appending would
    // leave two header lines.
    MoveTo(r, 75.5f, {1.5f, 0, -2});
    ASSERT_TRUE(r->ExportCSV("track"));
    EXPECT_EQ(Read(dir / "track.txt"), "Timestamp,X,Y,Z\r\n01:15:50,+1.5,+0.0,-2.0\r\n");
    EXPECT_EQ(FilesInDataFolder(), std::vector<std::string>{"track.txt"}) << "no temporary file is left";
}

TEST_F(PathRecorder, ExportRefusesNamesLeavingTheDataFolderAndReportsFailures) {
    Recorder* r = Make(Trigger::Manual);
    // Created first, so that a refusal cannot come from a missing folder and the checks at the end
    // can show that the folder was neither filled nor replaced.
    fs::create_directories(dir);
    // The name sub/file would stay inside the data folder but is refused as well, so exports do
    // not go into subfolders. The name with a NUL needs its length given, or it would be just "a".
    const std::string names[] = {
        "../escape", "/../escape", "sub/../../escape", "sub/file", "..", std::string("a\0b", 3),
        "",  // the data folder itself
        "/", // the same
    };
    for (const std::string& name : names) {
        log->calls.clear();
        EXPECT_FALSE(r->ExportCSV(name));
        EXPECT_EQ(Errors(), std::vector<std::string>{"Halcyra: [PathRecorder] Error writing CSV file."});
    }
    EXPECT_TRUE(FilesInDataFolder().empty());
    EXPECT_TRUE(fs::is_directory(dir));
    // Both spellings are checked, as the ending may or may not have been added before the refusal.
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.txt"));
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape"));
}

TEST_F(PathRecorder, SceneFilesHoldTheSettingsAndTheLoopDrivesIt) {
    const char* scene = R"({"name": "Track", "objects": [
        {"name": "Tracked", "transform": {"localPosition": [0, 0, 0]},
         "components": [{"type": "Halcyra.PathRecorder", "fields": {"trigger": 0, "threshold": 0.5}}]}]})";
    ASSERT_TRUE(Host::SceneFile::LoadText(scene, "Track.json"));
    auto* r = Host::Scene::Active().Find("Tracked")->GetComponent<Recorder>();
    ASSERT_TRUE(r);
    // The scene file stores the trigger as a number, so renumbering the enum would change what
    // saved scenes mean.
    EXPECT_EQ(r->trigger, Trigger::Immediate);
    EXPECT_EQ(r->threshold, 0.5f);
    // Recording is already on after loading, so the fields must have been set before the creation
    // call looked at the trigger.
    EXPECT_TRUE(r->recording());
    // A move of 0.6 is beyond the loaded threshold of 0.5, so a single frame of the loop has to
    // give one sample.
    r->transform()->setPosition({0, 0.6f, 0});
    Host::Loop::RunFrame(1.0f / 60);
    ASSERT_EQ(r->history().size(), 1u);
    EXPECT_EQ(r->history()[0].position, Vector3(0, 0.6f, 0));
    EXPECT_NE(Host::SceneFile::SaveText().find("\"threshold\": 0.5"), std::string::npos);
}

} // namespace
