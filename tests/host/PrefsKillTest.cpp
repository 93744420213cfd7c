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

// Starts the writer on `file` and waits for its "ready"; its pid, or -1.
pid_t StartWriter(const fs::path& file) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string program = ATOMROOM_PREFS_WRITER, path = file.string();
    char* argv[] = {program.data(), path.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    pollfd ready{out[0], POLLIN, 0};
    char c = 0;
    if (pid > 0 && (poll(&ready, 1, 30000) != 1 || read(out[0], &c, 1) != 1)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    close(out[0]);
    return pid;
}

TEST(PrefsKill, EveryKillLeavesOneWholeGenerationAndNoTemporary) {
    const fs::path dir = fs::temp_directory_path() / ("atomroom-prefs-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.json";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, 4000); // microseconds after the writer is ready
    int last = 0, changes = 0;
    for (int run = 0; run < 300; ++run) {
        pid_t writer = StartWriter(file);
        ASSERT_GT(writer, 0) << "run " << run;
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);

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
    EXPECT_GT(changes, 30); // most kills landed after some saves
    fs::remove_all(dir);
}

} // namespace
