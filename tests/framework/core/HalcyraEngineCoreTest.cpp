/*
 * Starts HalcyraEngineCore objects in a simulated host and checks what start-up leaves behind:
 * installed loggers, the recorded main thread, the module manager with its dispatcher, and the
 * optional hook on the host's log. Settings must be in place before start-up runs, so tests pass
 * MakeCore a callback that edits the core, then read the outcome from captured console lines, the
 * screen log list or the log file. The logger list and the lifecycle event are static state, not
 * owned by one core. Work that waits for the main thread or for a component's first frame shows
 * only after RunHeadless.
 */
#include "framework/core/HalcyraEngineCore.h"

#include "CoreTestSupport.h"
#include "framework/core/ExperimentalAttribute.h"
#include "framework/core/HalcyraComponent.h"
#include "framework/core/HalcyraLifecycle.h"
#include "framework/core/ModuleRegistry.h"
#include "framework/log/ConsoleLogger.h"
#include "framework/log/FileLogger.h"
#include "framework/log/LogHook.h"
#include "framework/log/LogManager.h"
#include "framework/log/ScreenLogger.h"
#include "framework/log/ScreenLoggerGUI.h"
#include "framework/threading/HalcyraThreadingModule.h"
#include "host/LogCapture.h"
#include "host/Loop.h"
#include "host/Reflect.h"
#include "host/Scene.h"
#include "host/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace Halcyra;
using Halcyra::Log::LogManager;
using Halcyra::Log::LogVerbosity;

// Turns the active loggers into short names in list order, so one comparison checks both which
// loggers exist and how they are ordered. A null entry would count as "other", because
// dynamic_cast of a null pointer gives null.
std::vector<std::string> LoggerKinds() {
    std::vector<std::string> kinds;
    for (auto& logger : LogManager::ActiveLogs) {
        if (dynamic_cast<Log::ConsoleLogger*>(logger.get()))
            kinds.push_back("console");
        else if (dynamic_cast<Log::FileLogger*>(logger.get()))
            kinds.push_back("file");
        else if (dynamic_cast<Log::ScreenLogger*>(logger.get()))
            kinds.push_back("screen");
        else
            kinds.push_back("other");
    }
    return kinds;
}

// The core is built directly, without a scene object or a start-up, so these are the plain member
// defaults and the module manager does not exist yet.
TEST(EngineCore, NewCoreHasTheDocumentedSettings) {
    HalcyraEngineCore core;
    EXPECT_EQ(core.GlobalVerbosity, LogVerbosity::Debug);
    EXPECT_FALSE(core.EnableApplicationLogHook);
    EXPECT_EQ(core.LogToSystemConsole, LogVerbosity::Info);
    EXPECT_EQ(core.LogToFile, LogVerbosity::None);
    EXPECT_EQ(core.LogToScreen, LogVerbosity::Error);
    EXPECT_EQ(core.TargetFrameRate, 60);
    EXPECT_TRUE(core.UseEngineInputEventSystem);
    EXPECT_EQ(core.ModuleManager(), nullptr);
}

// One start-up case: the verbosity given to each logger and the kinds that must then be active. A
// logger set to None must be missing from the list.
struct LoggerRow {
    const char* name;
    LogVerbosity console, file, screen;
    std::vector<std::string> expected;
};

class EngineCoreLoggers : public ::testing::TestWithParam<LoggerRow> {};

TEST_P(EngineCoreLoggers, InstallsTheLoggersAboveNoneInOrder) {
    const LoggerRow& row = GetParam();
    CoreTest::ScratchFolder folder;
    // Start-up has to replace the list rather than append to it: in the FileOnly row, a leftover
    // entry would give "console", "file" instead of just "file".
    LogManager::ActiveLogs.push_back(std::make_shared<Log::ConsoleLogger>()); // a previous start-up's
    CoreTest::MakeCore([&](HalcyraEngineCore& c) {
        c.LogToSystemConsole = row.console;
        c.LogToFile = row.file;
        c.LogToScreen = row.screen;
    });
    EXPECT_EQ(LoggerKinds(), row.expected);
    // The level is a static of the logger class, so it is written even when that logger is not
    // installed. The None row expects None in all three classes.
    EXPECT_EQ(Log::ConsoleLogger::DesiredLogVerbosity, row.console);
    EXPECT_EQ(Log::FileLogger::DesiredLogVerbosity, row.file);
    EXPECT_EQ(Log::ScreenLogger::DesiredLogVerbosity, row.screen);
}

// The lambda at the end names each case after its row. GoogleTest needs these names to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EngineCore, EngineCoreLoggers,
    ::testing::Values(
        LoggerRow{
            "Defaults", LogVerbosity::Info, LogVerbosity::None, LogVerbosity::Error, {"console", "screen"}},
        LoggerRow{"All",
                  LogVerbosity::Debug,
                  LogVerbosity::Warning,
                  LogVerbosity::Fatal,
                  {"console", "file", "screen"}},
        LoggerRow{"FileOnly", LogVerbosity::None, LogVerbosity::Info, LogVerbosity::None, {"file"}},
        LoggerRow{"None", LogVerbosity::None, LogVerbosity::None, LogVerbosity::None, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// With the default settings the console takes Info and the screen starts at Error, so a banner
// logged as a note reaches the first and not the second.
TEST(EngineCore, BannerShowsOnTheConsoleNotOnTheScreenByDefault) {
    LogCapture console;
    CoreTest::MakeCore();
    auto lines = console.Texts(Host::LogType::Log);
    // An assertion that stops the test, because the next line indexes the first element.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Note: " + LogManager::HalcyraLogo), std::string::npos);
    EXPECT_TRUE(Log::ScreenLoggerGUI::screenLogs.empty());
}

TEST(EngineCore, FileLoggerWritesHalcyraEngineLogInTheStateFolder) {
    CoreTest::ScratchFolder folder;
    // The old log must be complete on disk before start-up opens the same path. The inner block
    // closes the stream at its end, which flushes it.
    std::filesystem::create_directories(folder.logFile().parent_path());
    { std::ofstream(folder.logFile()) << "old run\n"; }
    CoreTest::MakeCore([](HalcyraEngineCore& c) { c.LogToFile = LogVerbosity::Debug; });
    HLOG_INFO("frame rate {0}", 60);
    Host::World::Reset(); // closes the file
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "HalcyraEngine.log")) << "not where it started";
    std::ifstream file(folder.logFile());
    std::string contents((std::istreambuf_iterator<char>(file)), {});
    // Start-up begins the file afresh: if the logger appended, the line from the old run would
    // still be found.
    EXPECT_EQ(contents.find("old run"), std::string::npos);
    EXPECT_NE(contents.find("Halcyra: frame rate 60"), std::string::npos);
    EXPECT_NE(contents.find(LogManager::HalcyraLogo.substr(2, 40)), std::string::npos);
}

// No thread counts as the main one until a core has started. The thread that runs the start-up is
// then recorded, and others compare unequal to it.
TEST(EngineCore, RecordsTheMainThread) {
    EXPECT_FALSE(HalcyraEngineCore::IsMainThread());
    CoreTest::MakeCore();
    EXPECT_TRUE(HalcyraEngineCore::IsMainThread());
    // Starts as true so that the final check passes only if the worker really stored false. The
    // join makes that write visible here.
    bool onWorker = true;
    std::thread([&] { onWorker = HalcyraEngineCore::IsMainThread(); }).join();
    EXPECT_FALSE(onWorker);
}

TEST(EngineCore, StartUpAttachesTheDispatcher) {
    // Added straight to an active object: the start-up runs inside AddComponent.
    auto* core = Host::SceneObject::Create("Engine")->AddComponent<HalcyraEngineCore>();
    ASSERT_NE(core->ModuleManager(), nullptr);
    auto* dispatcher = core->ModuleManager()->TryGetModule<Threading::HalcyraThreadingModule>();
    ASSERT_NE(dispatcher, nullptr);
    // The dispatcher is a component on the core's own scene object, so it lives and dies with that
    // object.
    EXPECT_EQ(dispatcher->sceneObject(), core->sceneObject());
    EXPECT_EQ(dispatcher->Engine.get(), core);
    EXPECT_EQ(dispatcher->ModulePurpose(), "Assists code running on main thread");
}

TEST(EngineCore, ScreenLinesFromWorkerThreadsArriveThroughTheDispatcher) {
    CoreTest::MakeCore();
    // Joining first means the line has certainly been logged before the list is checked. An empty
    // list then proves that the line is waiting for the main thread, not that the worker was slow.
    std::thread([] { HLOG_ERROR("from a worker"); }).join();
    EXPECT_TRUE(Log::ScreenLoggerGUI::screenLogs.empty());
    Host::Loop::RunHeadless(1);
    ASSERT_EQ(Log::ScreenLoggerGUI::screenLogs.size(), 1u);
    EXPECT_NE(Log::ScreenLoggerGUI::screenLogs[0].content.find("Halcyra: from a worker"), std::string::npos);
}

TEST(EngineCore, LogHookForwardsHostErrorsOnceAfterASecondStartUp) {
    LogCapture console;
    auto* core = CoreTest::MakeCore([](HalcyraEngineCore& c) {
        c.EnableApplicationLogHook = true;
        c.LogToScreen = LogVerbosity::Error;
    });
    // Awake is called by hand on a core that has already started. Were the hook subscribed again,
    // the host error below would put two lines on the screen list.
    core->Awake(); // a second start-up
    EXPECT_TRUE(Log::LogHook::IsSubscribed());
    // The text holds a placeholder and an unclosed brace on purpose. A forwarded message must pass
    // through literally, not be used as a format string.
    Host::Log::Error("texture {0} missing {");
    // The console's copy is printed inside the host's callback, so it is not raised again: the host
    // reports its own line only. The hook subscribed once forwards the message once.
    EXPECT_EQ(console.Texts(Host::LogType::Error).size(), 1u);
    ASSERT_EQ(Log::ScreenLoggerGUI::screenLogs.size(), 1u);
    EXPECT_NE(Log::ScreenLoggerGUI::screenLogs[0].content.find("texture {0} missing {"), std::string::npos);
}

TEST(EngineCore, LogHookIsOffByDefaultAndLeavesWithTheCore) {
    CoreTest::MakeCore();
    EXPECT_FALSE(Log::LogHook::IsSubscribed());
    auto* core = CoreTest::MakeCore([](HalcyraEngineCore& c) { c.EnableApplicationLogHook = true; });
    EXPECT_TRUE(Log::LogHook::IsSubscribed());
    // Destroying the object that carries the core must also drop the subscription, or the static
    // hook would outlive its owner.
    Host::DestroyImmediate(core->sceneObject());
    EXPECT_FALSE(Log::LogHook::IsSubscribed());
}

TEST(EngineCore, SettingsAreReflectedForSceneFiles) {
    const auto* info = Host::Reflect::Registry::Find("Halcyra.HalcyraEngineCore");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->BaseName(), "Host.Component");
    Host::SceneObject* object = Host::SceneObject::Create("Engine");
    // Keeps start-up from running when the component is added, so the fields can be set first, as
    // they are when a scene is loaded.
    object->SetActive(false);
    auto* core = dynamic_cast<HalcyraEngineCore*>(info->addTo(object));
    ASSERT_NE(core, nullptr);
    ASSERT_NE(info->FindField("LogToFile"), nullptr);
    // An enum setting is written through reflection as its integer value, hence the cast.
    EXPECT_TRUE(info->FindField("LogToFile")->set(core, static_cast<int>(LogVerbosity::Warning)));
    EXPECT_TRUE(info->FindField("TargetFrameRate")->set(core, 30));
    EXPECT_EQ(core->LogToFile, LogVerbosity::Warning);
    EXPECT_EQ(core->TargetFrameRate, 30);
    const auto* dispatcher = Host::Reflect::Registry::Find("Halcyra.Threading.HalcyraThreadingModule");
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_TRUE(dispatcher->IsSubclassOf("Halcyra.HalcyraModuleBase"));
}

// A module whose discovery check itself fails: the error escapes the manager's per-module steps.
struct BrokenCheck : HalcyraModuleBase {
    static constexpr HalcyraModuleAttribute ModuleAttribute{
        ModuleRequirementTypes::CheckDiscoverableModuleRequirements};
    bool CheckDiscoverableModuleRequirements(HalcyraEngineCore*) override {
        throw std::logic_error("check broke");
    }
};

TEST(EngineCore, DiscoveryErrorIsLoggedAndStartUpCompletes) {
    // One rank below the dispatcher, so the broken check runs before the dispatcher's turn. That
    // is why the dispatcher is expected to be absent at the end.
    auto registration = ModuleRegistry::Register<BrokenCheck>(ModuleOrder::HalcyraThreadingModule - 1);
    LogCapture console;
    auto* core = CoreTest::MakeCore();
    auto errors = console.Texts(Host::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Halcyra: std::logic_error: check broke"), std::string::npos);
    // Discovery stopped while the object was inactive: it stays so, and nothing later was attached.
    EXPECT_FALSE(core->sceneObject()->activeSelf());
    EXPECT_EQ(core->ModuleManager()->TryGetModule<Threading::HalcyraThreadingModule>(), nullptr);
}

TEST(EngineCoreComponent, FindsTheCoreBeforeItsFirstFrame) {
    auto* core = CoreTest::MakeCore();
    auto* component = Host::SceneObject::Create("Widget")->AddComponent<HalcyraComponent>();
    // Adding the component does not look for the core yet; the link is made during the first
    // frame.
    EXPECT_FALSE(component->Engine);
    Host::Loop::RunHeadless(1);
    EXPECT_EQ(component->Engine.get(), core);
}

TEST(EngineCoreComponent, WithoutACoreItLogsAndGoesOn) {
    LogCapture console;
    CoreTest::MakeCore([](HalcyraEngineCore& c) { c.LogToSystemConsole = LogVerbosity::Info; });
    // Removes the object that MakeCore created, leaving a scene without a core. The loggers stay
    // installed, so the component's complaint can still be captured.
    Host::DestroyImmediate(Host::Scene::Active().Find("Engine"));
    auto* component = Host::SceneObject::Create("Widget")->AddComponent<HalcyraComponent>();
    Host::Loop::RunHeadless(1);
    EXPECT_FALSE(component->Engine);
    auto errors = console.Texts(Host::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("found no HalcyraEngineCore"), std::string::npos);
}

// Two frames without a driver give 0 ticks, three frames with one give 3, and a frame after
// unsubscribing leaves the count at 3. The event depends on the HalcyraUpdate component, not on
// the frame loop alone.
TEST(EngineCoreLifecycle, UpdateFiresOncePerFrameWhileTheSceneHasAHalcyraUpdate) {
    int ticks = 0;
    Host::Delegate<> tick([&] { ++ticks; });
    HalcyraLifecycle::Update += tick;
    Host::Loop::RunHeadless(2);
    EXPECT_EQ(ticks, 0);
    auto* driver = Host::SceneObject::Create("Lifecycle")->AddComponent<HalcyraUpdate>();
    Host::Loop::RunHeadless(3);
    EXPECT_EQ(ticks, 3);
    HalcyraLifecycle::Update -= tick;
    Host::Loop::RunHeadless(1);
    EXPECT_EQ(ticks, 3);
    Host::DestroyImmediate(driver);
    HalcyraLifecycle::InvokeUpdate(); // no subscriber: nothing to do
}

struct Plain {};
// A type is marked by a static member with exactly this name. ExperimentalOf returns its address,
// or null for a type without it, such as Plain.
struct Marked {
    static inline const ExperimentalAttribute Experimental{"GPU flocks are unfinished", true};
};
struct MarkedByDefault {
    static inline const ExperimentalAttribute Experimental{};
};

TEST(EngineCoreExperimental, MarkerCarriesItsMessageAndFlag) {
    EXPECT_EQ(ExperimentalOf<Plain>(), nullptr);
    ASSERT_NE(ExperimentalOf<Marked>(), nullptr);
    EXPECT_EQ(ExperimentalOf<Marked>()->Message, "GPU flocks are unfinished");
    EXPECT_TRUE(ExperimentalOf<Marked>()->IsError);
    EXPECT_EQ(
        ExperimentalOf<MarkedByDefault>()->Message,
        "Note: This Feature is Experimental and may change, causing features to break periodically. Use "
        "with caution");
    EXPECT_FALSE(ExperimentalOf<MarkedByDefault>()->IsError);
    // Giving only a message leaves the flag false, so a marker counts as an error only when that
    // is asked for.
    EXPECT_FALSE(ExperimentalAttribute("only a message").IsError);
}

} // namespace
