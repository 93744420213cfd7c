/*
 * Checks how HalcyraModuleManager finds, adds, wakes and initializes modules, using small probe
 * modules that record what is done to them. The fixture registers the probes at chosen ranks
 * around the dispatcher, a test sets their static switches, and MakeCore then runs a whole
 * start-up. Results are read from the shared journal, the probes' counters and the captured error
 * lines. Switches must be set before MakeCore, since the modules are created and initialized
 * inside it. The journal and the switches are static, so SetUp clears them for the next test.
 */
#include "framework/core/HalcyraModuleManager.h"

#include "CoreTestSupport.h"
#include "framework/core/HalcyraComponent.h"
#include "framework/core/ModuleRegistry.h"
#include "framework/log/ScreenLoggerGUI.h"
#include "framework/threading/HalcyraThreadingModule.h"
#include "host/LogCapture.h"
#include "host/Loop.h"
#include "host/World.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

using namespace Halcyra;
using Halcyra::Log::LogVerbosity;

// What the test modules did, in order: "init:A", "deps:B", "awake:C" ...
std::vector<std::string> journal;

// A module that logs its own calls. The character parameter makes every probe a separate class
// with its own set of statics, so tests can steer and inspect a module before it exists or after
// it is gone.
template <char Name> struct Probe : HalcyraModuleBase {
    // Without a value the module states no dependencies; otherwise it holds the types to be
    // initialized first.
    static inline std::optional<std::vector<std::type_index>> dependencies;
    static inline bool throwOnInit = false;
    static inline bool throwOnDependencies = false;
    static inline int initCount = 0;
    static inline bool engineSetAtAwake = false;
    static inline std::vector<HalcyraComponent*> registered;
    static void Clear() {
        dependencies.reset();
        throwOnInit = throwOnDependencies = engineSetAtAwake = false;
        initCount = 0;
        registered.clear();
    }
    std::optional<std::vector<std::type_index>> ModuleDependencies() const override { return dependencies; }
    // The journal entry comes before the throw, so a failing step still leaves a trace that it was
    // attempted.
    void EnsureDependenciesExist() override {
        journal.push_back(std::string("deps:") + Name);
        if (throwOnDependencies) throw std::runtime_error(std::string("no dependencies for ") + Name);
        HalcyraModuleBase::EnsureDependenciesExist();
    }
    void InitializeModule() override {
        // Counted before the throw, so failed attempts are included. The retry test relies on this
        // to see two attempts on A.
        ++initCount;
        journal.push_back(std::string("init:") + Name);
        if (throwOnInit) throw std::runtime_error(std::string("module ") + Name + " failed to start");
    }
    void Awake() override {
        // Stored at this moment because a later look at Engine could not tell whether it was
        // already set when the module woke.
        engineSetAtAwake = static_cast<bool>(Engine);
        journal.push_back(std::string("awake:") + Name);
    }
    void RegisterForServices(HalcyraComponent* c) override {
        registered.push_back(c);
        journal.push_back(std::string("register:") + Name);
    }
};

struct RequiredA : Probe<'A'> {
    static constexpr HalcyraModuleAttribute ModuleAttribute{ModuleRequirementTypes::IsRequired};
};
struct RequiredB : Probe<'B'> {
    static constexpr HalcyraModuleAttribute ModuleAttribute{ModuleRequirementTypes::IsRequired};
};
struct OptionalC : Probe<'C'> {
    static constexpr HalcyraModuleAttribute ModuleAttribute{ModuleRequirementTypes::IsOptional};
};
// Carries no ModuleAttribute at all, so it is discoverable but must not be added automatically.
struct UnmarkedD : Probe<'D'> {};
// Joins the core only if its own check says yes. The instance count shows whether a refused object
// was really destroyed, not just left out of the list.
struct CheckedE : Probe<'E'> {
    static constexpr HalcyraModuleAttribute ModuleAttribute{
        ModuleRequirementTypes::CheckDiscoverableModuleRequirements};
    static inline bool answer = false;
    static inline int alive = 0;
    CheckedE() { ++alive; }
    ~CheckedE() override { --alive; }
    // Needs the engine pointer as well as the switch, so acceptance also proves that the manager
    // passed a core to the check.
    bool CheckDiscoverableModuleRequirements(HalcyraEngineCore* engine) override { return answer && engine; }
};

using Threading::HalcyraThreadingModule;

class ModuleManager : public ::testing::Test {
protected:
    // The probes' statics outlive each test, so they are reset here. The instance count is left
    // alone, because constructors and destructors keep it.
    void SetUp() override {
        journal.clear();
        RequiredA::Clear();
        RequiredB::Clear();
        OptionalC::Clear();
        UnmarkedD::Clear();
        CheckedE::Clear();
        CheckedE::answer = false;
    }
    // A before the dispatcher, B after it, the rest last.
    std::vector<ModuleRegistration> registrations = [] {
        std::vector<ModuleRegistration> r;
        // B is registered before A although its rank is higher, so finding A first proves that
        // rank decides, not registration order. The three probes at rank 900 tie and fall back to
        // registration order.
        r.push_back(ModuleRegistry::Register<RequiredB>(ModuleOrder::HalcyraThreadingModule + 1));
        r.push_back(ModuleRegistry::Register<RequiredA>(ModuleOrder::HalcyraThreadingModule - 1));
        r.push_back(ModuleRegistry::Register<OptionalC>(900));
        r.push_back(ModuleRegistry::Register<UnmarkedD>(900));
        r.push_back(ModuleRegistry::Register<CheckedE>(900));
        return r;
    }();
    // A fixture member, so it is already capturing when the test body starts a core.
    LogCapture console;

    static std::vector<std::string> Names(const HalcyraModuleManager& manager) {
        std::vector<std::string> names;
        for (auto& [type, module] : manager.ModuleList)
            names.push_back(module->ModuleName());
        return names;
    }
    std::vector<std::string> ErrorLines() const { return console.Texts(Host::LogType::Error); }
};

TEST_F(ModuleManager, DiscoveryFollowsRankThenRegistration) {
    const std::vector<std::string> expected{
        "(anonymous namespace).RequiredA", "Halcyra.Threading.HalcyraThreadingModule",
        "(anonymous namespace).RequiredB", "(anonymous namespace).OptionalC", // same rank as D and E:
        "(anonymous namespace).UnmarkedD", "(anonymous namespace).CheckedE"}; // registration order
    std::vector<std::string> names;
    // The registry may hold modules that have nothing to do with this test. They are filtered out,
    // and the relative order of the rest is compared.
    for (auto& t : ModuleRegistry::Types())
        if (std::find(expected.begin(), expected.end(), t.name) != expected.end()) names.push_back(t.name);
    EXPECT_EQ(names, expected);
}

TEST_F(ModuleManager, RequiredModulesAreAddedOnceInDiscoveryOrder) {
    auto* core = CoreTest::MakeCore();
    HalcyraModuleManager& manager = *core->ModuleManager();
    // The input manager is a real module registered by the program, so it appears next to the
    // probes. OptionalC and UnmarkedD are registered too but not added.
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"RequiredA", "Halcyra Threading Module", "RequiredB",
                                                        "HalcyraInputManager"}));
    EXPECT_EQ(core->sceneObject()->GetComponents<RequiredA>().size(), 1u);
    EXPECT_EQ(core->sceneObject()->GetComponents<HalcyraThreadingModule>().size(), 1u);
    EXPECT_EQ(core->sceneObject()->GetComponents<OptionalC>().size(), 0u);
    EXPECT_EQ(core->sceneObject()->GetComponents<UnmarkedD>().size(), 0u);
    EXPECT_TRUE(core->sceneObject()->activeSelf());
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ModuleManager, InstancesAlreadyOnTheCoreObjectAreKept) {
    RequiredA* existing = nullptr;
    OptionalC* optional = nullptr;
    // The second callback receives the scene object before start-up, which lets the test place
    // modules by hand. The manager must adopt these instances, even the optional one, instead of
    // adding duplicates.
    auto* core = CoreTest::MakeCore({}, [&](Host::SceneObject& o) {
        existing = o.AddComponent<RequiredA>();
        optional = o.AddComponent<OptionalC>();
    });
    EXPECT_EQ(core->sceneObject()->GetComponents<RequiredA>().size(), 1u);
    EXPECT_EQ(core->ModuleManager()->TryGetModule<RequiredA>(), existing);
    EXPECT_EQ(core->ModuleManager()->TryGetModule<OptionalC>(), optional);
    EXPECT_EQ(Names(*core->ModuleManager()),
              (std::vector<std::string>{"RequiredA", "Halcyra Threading Module", "RequiredB",
                                        "HalcyraInputManager", "OptionalC"}));
}

TEST_F(ModuleManager, CheckedModuleIsKeptOnlyWhenItsCheckAgrees) {
    auto* refused = CoreTest::MakeCore();
    EXPECT_EQ(CheckedE::alive, 0); // destroyed at once, before the next module was looked at
    EXPECT_EQ(refused->ModuleManager()->TryGetModule<CheckedE>(), nullptr);
    // A refused module must not reach the dependencies step, not even briefly.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "deps:E"), 0);

    CheckedE::answer = true;
    auto* accepted = CoreTest::MakeCore();
    EXPECT_NE(accepted->ModuleManager()->TryGetModule<CheckedE>(), nullptr);
    EXPECT_EQ(CheckedE::alive, 1);
}

TEST_F(ModuleManager, ModulesWakeAfterTheListIsWholeAndTheirEngineIsSet) {
    CoreTest::MakeCore();
    // Every module's dependencies step ran before any module woke (the object was inactive).
    std::vector<std::string> expected{"deps:A", "deps:B", "awake:A", "awake:B", "init:A", "init:B"};
    EXPECT_EQ(journal, expected);
    EXPECT_TRUE(RequiredA::engineSetAtAwake);
}

TEST_F(ModuleManager, DependenciesInitializeFirstAndEachModuleOnce) {
    // A comes first by rank but asks for B, so B has to be initialized ahead of it. When B's own
    // turn comes it is already done and must be skipped.
    RequiredA::dependencies = std::vector<std::type_index>{typeid(RequiredB), typeid(OptionalC)}; // C absent
    auto* core = CoreTest::MakeCore();
    std::vector<std::string> inits;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    for (auto& j : journal)
        if (j.rfind("init:", 0) == 0) inits.push_back(j);
    EXPECT_EQ(inits, (std::vector<std::string>{"init:B", "init:A"}));
    EXPECT_EQ(RequiredB::initCount, 1);
    EXPECT_TRUE(ErrorLines().empty()); // the missing dependency is skipped without a message
    EXPECT_NE(core->ModuleManager()->TryGetModule<RequiredB>(), nullptr);
}

TEST_F(ModuleManager, DependencyCycleIsReportedAndBroken) {
    // A's turn leads to B, whose dependency A is already under way. The cycle is cut there with a
    // single message naming RequiredA, and both modules still initialize once.
    RequiredA::dependencies = std::vector<std::type_index>{typeid(RequiredB)};
    RequiredB::dependencies = std::vector<std::type_index>{typeid(RequiredA)};
    CoreTest::MakeCore();
    EXPECT_EQ(RequiredA::initCount, 1);
    EXPECT_EQ(RequiredB::initCount, 1);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("Halcyra: Module dependency cycle through RequiredA"), std::string::npos);
}

TEST_F(ModuleManager, FailingInitializationLeavesOthersAndReachesEachLogger) {
    CoreTest::ScratchFolder folder;
    RequiredA::throwOnInit = true;
    // With the file switched on, all three loggers are active: console and screen already accept
    // errors by default. The failure must show up once in each.
    auto* core = CoreTest::MakeCore([](HalcyraEngineCore& c) { c.LogToFile = LogVerbosity::Info; });
    EXPECT_EQ(RequiredB::initCount, 1);
    EXPECT_NE(core->ModuleManager()->TryGetModule<HalcyraThreadingModule>(), nullptr);

    const std::string text = "std::runtime_error: module A failed to start";
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("Error: "), std::string::npos);
    EXPECT_NE(ErrorLines()[0].find("Halcyra: " + text), std::string::npos);

    ASSERT_EQ(Log::ScreenLoggerGUI::screenLogs.size(), 1u);
    EXPECT_EQ(Log::ScreenLoggerGUI::screenLogs[0].verbosity, LogVerbosity::Error);
    EXPECT_NE(Log::ScreenLoggerGUI::screenLogs[0].content.find("Halcyra: " + text), std::string::npos);

    Host::World::Reset(); // closes the file
    std::ifstream file(folder.logFile());
    std::stringstream contents;
    contents << file.rdbuf();
    size_t at = contents.str().find(text);
    ASSERT_NE(at, std::string::npos) << contents.str();
    // Searching again from one character past the first hit finds a second copy if there is one,
    // so the error was written to the file only once.
    EXPECT_EQ(contents.str().find(text, at + 1), std::string::npos);
}

// A fails on its own turn and again when B asks for it, which gives two attempts and two error
// lines. B is never initialized, since its dependency did not succeed.
TEST_F(ModuleManager, DependentOfAFailedModuleRetriesIt) {
    RequiredA::throwOnInit = true;
    RequiredB::dependencies = std::vector<std::type_index>{typeid(RequiredA)};
    CoreTest::MakeCore();
    EXPECT_EQ(RequiredA::initCount, 2); // on its own turn, and again as B's dependency
    EXPECT_EQ(RequiredB::initCount, 0);
    EXPECT_EQ(ErrorLines().size(), 2u);
}

// A failed dependencies step is reported but does not rule the module out: A is still initialized
// afterwards, and so is B.
TEST_F(ModuleManager, FailingDependencyStepLeavesTheOthers) {
    RequiredA::throwOnDependencies = true;
    CoreTest::MakeCore();
    EXPECT_EQ(RequiredA::initCount, 1);
    EXPECT_EQ(RequiredB::initCount, 1);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("no dependencies for A"), std::string::npos);
}

TEST_F(ModuleManager, TryGetModuleFamily) {
    auto* core = CoreTest::MakeCore();
    HalcyraModuleManager& manager = *core->ModuleManager();
    auto* a = manager.TryGetModule<RequiredA>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(manager[typeid(RequiredA)], a);
    EXPECT_EQ(manager.TryGetModule(typeid(RequiredA)), a);

    RequiredA* out = nullptr;
    EXPECT_TRUE(manager.TryGetModule(out));
    EXPECT_EQ(out, a);
    HalcyraModuleBase* base = nullptr;
    EXPECT_TRUE(manager.TryGetModule(typeid(RequiredA), base));
    EXPECT_EQ(base, a);

    // A deliberately bogus non-null value that is never dereferenced. It shows that a failed
    // lookup overwrites the output with null instead of leaving it as it was.
    OptionalC* missing = reinterpret_cast<OptionalC*>(0x1);
    EXPECT_FALSE(manager.TryGetModule(missing));
    EXPECT_EQ(missing, nullptr);
    RequiredB* wrongType = nullptr;
    EXPECT_FALSE(manager.TryGetModule(typeid(RequiredA), wrongType)); // registered, but not a RequiredB
    EXPECT_EQ(manager[typeid(UnmarkedD)], nullptr);
}

TEST_F(ModuleManager, ComponentsRegisterWithEveryModuleInListOrder) {
    CoreTest::MakeCore();
    Host::SceneObject* user = Host::SceneObject::Create("User");
    auto* component = user->AddComponent<HalcyraComponent>();
    // Drops the start-up entries, so only registrations remain. The dispatcher and the input
    // manager do not write to the journal and therefore do not appear below.
    journal.clear();
    Host::Loop::RunHeadless(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"register:A", "register:B"}));
    EXPECT_EQ(RequiredA::registered, (std::vector<HalcyraComponent*>{component}));
    EXPECT_TRUE(component->Engine);
}

} // namespace
