// The atomroom program as a user starts it: what each bad start-up exits with, and a clean run.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Starts the program with `args` and extra environment settings, its output going to `output`
// (overwritten); its process id, or -1.
pid_t StartAtomroom(const std::vector<std::string>& args, const std::vector<std::string>& env,
                    const fs::path& output) {
    std::vector<std::string> all = {ATOMROOM_APP};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText(env);
    for (char** e = environ; *e; ++e)
        envText.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&quiet, 1, 2);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    return rc == 0 ? pid : -1;
}

// Its exit status, or 128 + signal.
int WaitFor(pid_t pid) {
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunAtomroom(const std::vector<std::string>& args, const std::vector<std::string>& env,
                const fs::path& output) {
    return WaitFor(StartAtomroom(args, env, output));
}

struct AtomroomProgram : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("atomroom-exit-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    int RunApp(const std::vector<std::string>& args, const std::vector<std::string>& env) {
        return RunAtomroom(args, env, dir / "output.txt");
    }
    pid_t StartApp(const std::vector<std::string>& args, const std::vector<std::string>& env) {
        return StartAtomroom(args, env, dir / "output.txt");
    }
    // The end of the last run's output, for a failure message.
    std::string Output() const {
        std::ifstream in(dir / "output.txt");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
    }
    fs::path Write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p;
    }
    // Prefs and the log file stay in `dir`.
    std::vector<std::string> Env() const {
        return {"ATOMROOM_PREFS=" + (dir / "prefs.json").string(),
                "XDG_STATE_HOME=" + (dir / "state").string()};
    }
};

// Under AddressSanitizer this is the whole session's check that nothing is used after it ends.
TEST_F(AtomroomProgram, CleanRunExitsZeroAndWritesTheLastFrame) {
    std::vector<std::string> env = Env();
    EXPECT_EQ(RunApp({"--headless", "--frames", "5", "--out", (dir / "out").string()}, env), 0) << Output();
    EXPECT_TRUE(fs::exists(dir / "out" / "frame_00005.png"));
}

// A soak told to stop ends at the next frame like any run: exit 0, the summary for the frames it ran.
TEST_F(AtomroomProgram, StopSignalEndsTheSoakWithItsSummary) {
    pid_t pid = StartApp({"--monkey", "7", "--frames", "10000000"}, Env());
    ASSERT_GT(pid, 0);
    // Signalled once it runs (its first progress line), so the handler is surely in place.
    while (Output().find("monkey: frame 1:") == std::string::npos) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) FAIL() << "the soak ended by itself\n" << Output();
        usleep(20000);
    }
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitFor(pid), 0) << Output();
    EXPECT_NE(Output().find("every invariant held"), std::string::npos) << Output();
}

TEST_F(AtomroomProgram, BadStartsExitNonZero) {
    Write("content/scenes/AtomTemplates.json", R"({"name": "AtomTemplates"})");
    Write("content/scenes/NotificationBanner.json", R"({"name": "NotificationBanner"})");
    Write("content/scenes/Broken.json", R"({"name": "Broken", "objects": [)");
    std::string content = "ATOMROOM_CONTENT=" + (dir / "content").string();
    fs::path bigFrame = Write("big.txt", "2147483647 tap 10 10\n");
    fs::path bigKey = Write("key.txt", "0 tap 1 1\n2147483647 key escape\n");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> env;
        int status;
    } cases[] = {
        {"--out that cannot be made", {"--out", "/proc/nope/x"}, {}, 2},
        {"--out naming a file", {"--out", bigFrame.string()}, {}, 2},
        {"--script naming a folder", {"--script", dir.string()}, {}, 2},
        {"a tap beyond the last frame", {"--script", bigFrame.string()}, {}, 2},
        {"a key beyond the last frame", {"--script", bigKey.string()}, {}, 2},
        {"a missing scene", {"--scene", "scenes/Nope.json"}, {}, 1},
        {"an unparsable scene", {"--scene", "scenes/Broken.json"}, {content}, 1},
        {"no content folder", {}, {"ATOMROOM_CONTENT=" + (dir / "nothing").string()}, 1},
    };
    for (auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--frames", "2", "--out", (dir / "out").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<std::string> env = Env();
        env.insert(env.end(), c.env.begin(), c.env.end());
        EXPECT_EQ(RunApp(args, env), c.status) << c.what << "\n" << Output();
    }
}

} // namespace
