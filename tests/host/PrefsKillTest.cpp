// The prefs file under kill -9: a writer saving in a loop is killed at random moments; every outcome
// must hold one whole generation (old or new) and the next start must leave no temporary file.
#include "host/Prefs.h"

#include "LogCapture.h"
#include "host/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <poll.h>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Writer {
    pid_t pid = -1;
    int out = -1; // the writer's stdout: "ready", then one '.' per whole save
};

// Reads one byte from `fd` within 30 s; false on timeout or end.
bool ReadByte(int fd, char& c) {
    pollfd ready{fd, POLLIN, 0};
    return poll(&ready, 1, 30000) == 1 && read(fd, &c, 1) == 1;
}

void Stop(Writer& writer) {
    if (writer.pid > 0) {
        kill(writer.pid, SIGKILL);
        waitpid(writer.pid, nullptr, 0);
    }
    if (writer.out >= 0) close(writer.out);
    writer = {};
}

// Starts the writer on `file` and waits for its "ready"; pid -1 when it did not come.
Writer StartWriter(const fs::path& file) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string program = ATOMROOM_PREFS_WRITER, path = file.string();
    char* argv[] = {program.data(), path.data(), nullptr};
    Writer writer;
    writer.out = out[0];
    if (posix_spawn(&writer.pid, argv[0], &actions, nullptr, argv, environ) != 0) writer.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string line;
    char c = 0;
    while (writer.pid > 0 && line != "ready\n") {
        if (!ReadByte(writer.out, c)) {
            Stop(writer);
            break;
        }
        line += c;
    }
    if (writer.pid <= 0 && writer.out >= 0) Stop(writer);
    return writer;
}

TEST(PrefsKill, EveryKillLeavesOneWholeGenerationAndNoTemporary) {
    const fs::path dir = fs::temp_directory_path() / ("atomroom-prefs-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.json";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // The kill lands a random time after a random number of whole saves, so it hits every moment of
    // a write however fast or slow this machine's disk is.
    std::uniform_int_distribution<int> saves(0, 2);
    std::uniform_int_distribution<int> delay(0, 4000); // microseconds
    int last = 0, changes = 0, runsAfterASave = 0;
    for (int run = 0; run < 300; ++run) {
        Writer writer = StartWriter(file);
        ASSERT_GT(writer.pid, 0) << "run " << run;
        const int wait = saves(random);
        char c = 0;
        for (int i = 0; i < wait; ++i)
            ASSERT_TRUE(ReadByte(writer.out, c) && c == '.') << "run " << run;
        runsAfterASave += wait > 0;
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        Stop(writer);

        Host::World::Reset(); // the next start
        Host::Prefs::SetPath(file);
        LogCapture log;
        int generation = Host::Prefs::GetInt("generation");
        EXPECT_TRUE(log.Errors().empty()) << "run " << run << ": " << log.Errors()[0];
        EXPECT_GE(generation, last) << "run " << run;
        EXPECT_EQ(Host::Prefs::GetInt("check"), generation * 3) << "run " << run;
        if (generation > 0) {
            EXPECT_EQ(Host::Prefs::GetString("text"),
                      std::string(20000, static_cast<char>('a' + generation % 26)) +
                          std::to_string(generation))
                << "run " << run;
        }
        changes += generation != last;
        last = generation;
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir))
            left.push_back(e.path().filename().string());
        EXPECT_EQ(left, generation > 0 ? std::vector<std::string>{"prefs.json"} : std::vector<std::string>{})
            << "run " << run;
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GE(changes, runsAfterASave); // every kill after a whole save found a newer generation
    fs::remove_all(dir);
}

} // namespace
