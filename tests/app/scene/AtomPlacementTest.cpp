// Placing an atom: the atom manager's Add, StopPlacingAtom, CancelAtomPlacement and per-frame update,
// with the picker and prompt layers and the prompt's pop wired to StopPlacingAtom as the scene does.
#include "AtomSceneFixture.h"
#include "app/scene/AppManager.h"
#include "app/screens/AtomPlacementLayer.h"
#include "framework/navigation/Backstack.h"
#include "host/input/Input.h"
#include "services/java/DesktopActivity.h"
#include "services/java/plugins/PkConnectivityPlugin.h"
#include "ui/core/layers/StoredStateLayer.h"
#include "ui/core/sequences/LayerFilter.h"
#include "ui/core/transitions/TransitionTestSupport.h"
#include "ui/core/transitions/VidaTransitionMatchParent.h"

#include <gtest/gtest.h>

namespace {

using Halcyra::Backstack;
using Halcyra::UI::UILayer;
using State = UILayer::State;

using StoredLayer = StoredStateLayer<UILayer>;
using StoredPrompt = StoredStateLayer<AtomPlacementLayer>;

// Builds the placement scene in code: a camera to hang atoms from, a picker and a prompt layer,
// and a filter that calls StopPlacingAtom when the prompt begins to leave. A tap, the back key and
// a removal all make the prompt leave, so StopPlacingAtom is reached on each of those paths.
class AtomPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A standing atom shows its wiki button when online, so the availability is fixed here and
        // does not depend on the machine.
        Services::Java::PkConnectivityPlugin::SetAvailabilityOverride(true);
        Host::SceneObject::Create("App")->AddComponent<AppManager>();
        atoms.camera->transform()->setPosition({0, 1.5f, 0});
        // The atom being placed becomes a child of this transform. Without it Add refuses to place
        // anything.
        atoms.manager->arTransform = atoms.camera->transform();

        Host::SceneObject* pickerObject = ui.ui.Panel("Picker", {0, 0, 800, 600});
        picker = pickerObject->AddComponent<StoredLayer>();
        picker->transition = Transition(pickerObject);
        Host::SceneObject* promptObject = ui.ui.Panel("Prompt", {0, 0, 800, 100});
        prompt = promptObject->AddComponent<StoredPrompt>();
        // The prompt has to start out popped, so that Add can push it while the picker pops.
        prompt->SetStoredState(State::Popped);
        prompt->durationSeconds = -1;
        prompt->transition = Transition(promptObject);
        ui.ui.Panel("Controls", {0, 500, 800, 100}); // a later sibling the picker moves behind
        // The scene ends placement when the prompt starts to leave.
        auto stop = std::make_shared<Halcyra::Sequences::LayerFilter>();
        // The filter reaches the manager through its scene object and a described member, as scene
        // data would, rather than through a direct call.
        stop->target = atoms.manager->sceneObject();
        stop->member = Halcyra::Sequences::MemberDescriptor::Method<AtomManager>("StopPlacingAtom", 0);
        stop->layerEvent = Halcyra::Sequences::LayerFilter::LayerEvent::OnBeginTransitionOut;
        stop->OnEnable();
        prompt->layerSequence.filters = {stop};
        atoms.manager->atomListPanel = picker;
        atoms.manager->placeAtomPanel = prompt;
        ui.ui.Activate();
        // This is a template. Add clones it, so one template serves several placements within a
        // test.
        carbon = atoms.Template(6, {2, 4}, "Carbon");
        // The size is read inside the event, so countsSeen shows the list as listeners find it:
        // {1, 0} means one add and one removal, each already carried out when announced.
        AtomManager::OnNumAtomsChanged += Host::Delegate<>([this] {
            ++countChanges;
            countsSeen.push_back(static_cast<int>(AtomManager::atoms.size()));
        });
    }
    std::shared_ptr<Halcyra::UI::VidaTransitionMatchParent> Transition(Host::SceneObject* owner) {
        return TransitionTest::Make<Halcyra::UI::VidaTransitionMatchParent>(owner, ui.manager, 0.25f, 0.25f);
    }
    // A frame is a sixteenth of a second. The transitions take 0.25 s, or 4 frames, so the
    // Frames(6) used by the tests, 0.375 s, sees them through.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Host::Loop::RunFrame(0.0625f);
    }
    static int Ticks() {
        return Services::Java::DesktopActivity::Current()->contentView()->hapticFeedbackCount();
    }
    // True while "BID-ADD-ATOM" is a live entry (a push without overwrite is then refused).
    static bool PlacementEntryLive() {
        // Probes with a push that may not overwrite. If it succeeds the key was free, and the
        // probe is taken off again so that the stack is left as it was found.
        bool refused = !Backstack::Push(
            AtomManager::BID_ADD_ATOM, [] {}, false);
        if (!refused) Backstack::Remove(AtomManager::BID_ADD_ATOM);
        return refused;
    }
    // While an atom is being placed it is the selected one, and null means that no placement is
    // under way.
    AtomController* Placing() const { return AtomManager::selectedController.get(); }
    // Reads the centre from the data the electron computer works with, not from the atom, so it
    // shows whether that data was refreshed.
    static Host::Vector3 ShellCentre(int shell) {
        const float* c = AtomComputer::electronOrbitsData[shell].center;
        return {c[0], c[1], c[2]};
    }

    TransitionTest::Scene ui;
    AtomTest::AtomScene atoms;
    StoredLayer* picker = nullptr;
    StoredPrompt* prompt = nullptr;
    AtomController* carbon = nullptr;
    int countChanges = 0;
    std::vector<int> countsSeen;
};

TEST_F(AtomPlacementTest, AddHangsTheNewAtomInFrontOfTheCameraAndSwapsThePickerForThePrompt) {
    int ticks = Ticks();
    atoms.manager->Add(carbon, 6);
    AtomController* atom = Placing();
    ASSERT_NE(atom, nullptr);
    EXPECT_NE(atom, carbon) << "a clone";
    EXPECT_EQ(atom->transform()->parent(), atoms.camera->transform());
    // The position is local to the camera, so the atom hangs 0.8 along the camera's forward axis
    // wherever the camera goes.
    EXPECT_EQ(atom->transform()->localPosition(), Host::Vector3(0, 0, 0.8f));
    EXPECT_EQ(atom->atomicNumber, 6);
    EXPECT_EQ(atom->protons.size(), 6u) << "initialized";
    EXPECT_EQ(AtomManager::atoms.size(), 1u);
    EXPECT_EQ(AtomComputer::atomControllers.size(), 1u);
    EXPECT_EQ(AtomComputer::numElectrons, 6);
    EXPECT_EQ(countsSeen, (std::vector<int>{1}));
    // No frame has run yet, so both layers are caught in the middle of their transitions, not in
    // their final states.
    EXPECT_EQ(picker->state(), State::Popping);
    EXPECT_EQ(prompt->state(), State::Pushing);
    EXPECT_EQ(picker->transform()->GetSiblingIndex(), picker->transform()->parent()->childCount() - 1);
    EXPECT_TRUE(PlacementEntryLive());
    EXPECT_EQ(Ticks(), ticks + 1);
    EXPECT_FALSE(atom->label->showButtons);
    EXPECT_FALSE(atom->label->removeButton->sceneObject()->activeSelf()) << "the template's state";
}

TEST_F(AtomPlacementTest, AddWhilePlacingIsIgnored) {
    atoms.manager->Add(carbon, 6);
    AtomController* first = Placing();
    int ticks = Ticks();
    // The second Add must leave no trace: no clone in the list, no event, no haptic tick, and the
    // first atom still selected.
    atoms.manager->Add(atoms.Template(1, {1}, "Hydrogen"), 1);
    EXPECT_EQ(Placing(), first);
    EXPECT_EQ(AtomManager::atoms.size(), 1u);
    EXPECT_EQ(countChanges, 1);
    EXPECT_EQ(Ticks(), ticks);
}

TEST_F(AtomPlacementTest, ATapOnThePromptLeavesTheAtomWhereItIsWithItsButtonsShown) {
    atoms.manager->Add(carbon, 6);
    Frames(6);
    ASSERT_EQ(prompt->state(), State::Pushed);
    AtomController* atom = Placing();
    // Turning the camera 90 degrees about y carries its forward axis from +z to +x. From (0, 1.5,
    // 0) the atom therefore swings to (0.8, 1.5, 0).
    atoms.camera->transform()->setEulerAngles({0, 90, 0});
    // Taken after the turn and before the tap, because detaching the atom must keep this world
    // position although its parent changes.
    Host::Vector3 pose = atom->transform()->position();
    // The tap pops the prompt, whose leaving triggers the filter, and that in turn calls
    // StopPlacingAtom. The test never calls it itself.
    UITestScene::Tap({400, 300});
    EXPECT_EQ(Placing(), nullptr);
    EXPECT_EQ(atom->transform()->parent(), nullptr);
    EXPECT_NEAR(glm::length(atom->transform()->position() - pose), 0, 1e-5f);
    EXPECT_NEAR(glm::length(pose - Host::Vector3(0.8f, 1.5f, 0)), 0, 1e-5f) << "0.8 along the camera's view";
    EXPECT_TRUE(atom->label->showButtons);
    EXPECT_TRUE(atom->label->removeButton->sceneObject()->activeSelf());
    EXPECT_TRUE(atom->label->wikiButton->sceneObject()->activeSelf()) << "online";
    EXPECT_FALSE(PlacementEntryLive());
    EXPECT_EQ(AtomManager::atoms.size(), 1u);
    EXPECT_EQ(countChanges, 1);
    // Placing is possible again.
    atoms.manager->Add(carbon, 6);
    EXPECT_NE(Placing(), nullptr);
    EXPECT_EQ(AtomManager::atoms.size(), 2u);
}

TEST_F(AtomPlacementTest, TheBackKeyCancelsThePlacement) {
    atoms.manager->Add(carbon, 6);
    Frames(6);
    Host::Ref<AtomController> atom(Placing());
    // Queued input is read by the next frame, where Escape pops the placement's back stack entry
    // and so cancels it.
    Host::Input::QueueKey(Host::KeyCode::Escape, true);
    Frames(1);
    // The release is queued too, so that the key does not stay held for the steps that follow.
    Host::Input::QueueKey(Host::KeyCode::Escape, false);
    EXPECT_EQ(Placing(), nullptr);
    EXPECT_FALSE(atom) << "destroyed";
    EXPECT_TRUE(AtomManager::atoms.empty());
    EXPECT_EQ(AtomComputer::numElectrons, 0);
    EXPECT_EQ(countsSeen, (std::vector<int>{1, 0})) << "raised for the add and the removal";
    EXPECT_EQ(prompt->state(), State::Popping);
    EXPECT_FALSE(PlacementEntryLive());
    Frames(6);
    EXPECT_EQ(prompt->state(), State::Popped);
}

// Removing the atom being placed by other means than the back key (its label's remove button, the
// remove-all button) ends the placement as cancelling does: no prompt and no back-key entry outlive it.
TEST_F(AtomPlacementTest, RemovingTheAtomBeingPlacedEndsItsPlacement) {
    const struct {
        const char* name;
        // The lambdas below capture nothing, so they convert to plain function pointers.
        void (*remove)(AtomController*);
    } cases[] = {
        {"label's remove button", [](AtomController* atom) { atom->label->Remove(); }},
        {"remove all", [](AtomController*) { AtomManager::RemoveAll(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases run in the same scene, so the record is emptied to let each start its own {1,
        // 0}.
        countsSeen.clear();
        atoms.manager->Add(carbon, 6);
        Frames(6);
        ASSERT_EQ(prompt->state(), State::Pushed);
        // A reference rather than a pointer, because the atom is expected to be destroyed and this
        // must then test false.
        Host::Ref<AtomController> atom(Placing());
        c.remove(atom.get());
        EXPECT_EQ(Placing(), nullptr);
        EXPECT_FALSE(PlacementEntryLive());
        EXPECT_EQ(prompt->state(), State::Popping);
        EXPECT_EQ(countsSeen, (std::vector<int>{1, 0}));
        Frames(6);
        EXPECT_FALSE(atom) << "destroyed";
        EXPECT_EQ(prompt->state(), State::Popped);
        EXPECT_TRUE(AtomManager::atoms.empty());
        EXPECT_EQ(AtomComputer::numElectrons, 0);
        // The back key has nothing of the placement left to undo, and a new placement starts normally.
        Backstack::Pop();
        EXPECT_EQ(countsSeen, (std::vector<int>{1, 0}));
        atoms.manager->Add(carbon, 6);
        EXPECT_NE(Placing(), nullptr);
        EXPECT_TRUE(PlacementEntryLive());
        // Ends the extra placement, and the frames after it let the prompt finish leaving before
        // the next case adds an atom.
        atoms.manager->CancelAtomPlacement();
        Frames(6);
    }
}

TEST_F(AtomPlacementTest, RemovingAStandingAtomWhileAnotherIsPlacedKeepsThatPlacement) {
    atoms.manager->Add(carbon, 6);
    // Called directly here, this leaves the first atom standing and clears the selection, so the
    // second Add is accepted.
    atoms.manager->StopPlacingAtom();
    AtomController* standing = AtomManager::atoms.front().get();
    atoms.manager->Add(carbon, 6);
    Frames(6);
    AtomController* placing = Placing();
    // A removal ends the placement when it concerns the selected atom. This one is just standing,
    // so prompt, back stack entry and selection must survive.
    standing->label->Remove();
    EXPECT_EQ(Placing(), placing);
    EXPECT_TRUE(PlacementEntryLive());
    EXPECT_EQ(prompt->state(), State::Pushed);
}

TEST_F(AtomPlacementTest, StopAfterCancelAndCancelWhenIdleDoNothing) {
    // With nothing selected, both calls must return without raising the count event.
    atoms.manager->CancelAtomPlacement();
    atoms.manager->StopPlacingAtom();
    EXPECT_EQ(countChanges, 0);
    atoms.manager->Add(carbon, 6);
    atoms.manager->CancelAtomPlacement();
    // Cancelling makes the prompt leave, and its filter calls StopPlacingAtom as well, so a stop
    // after a cancel must be harmless. A second removal would add another entry to countsSeen.
    atoms.manager->StopPlacingAtom();
    atoms.manager->CancelAtomPlacement();
    EXPECT_EQ(countsSeen, (std::vector<int>{1, 0}));
    EXPECT_TRUE(AtomManager::atoms.empty());
}

TEST_F(AtomPlacementTest, WhilePlacingTheShellsFollowTheCameraAndAfterwardsStayPut) {
    atoms.manager->Add(carbon, 6);
    ASSERT_EQ(AtomComputer::numElectronOrbits, 2);
    // The atom is the camera's child and the camera is not rotated, so both shells are expected at
    // (x, 1.5, 0.8) after a single frame.
    for (float x : {0.5f, 1.0f, -2.0f}) {
        atoms.camera->transform()->setPosition({x, 1.5f, 0});
        Frames(1);
        for (int shell : {0, 1})
            EXPECT_NEAR(glm::length(ShellCentre(shell) - Host::Vector3(x, 1.5f, 0.8f)), 0, 1e-5f) << x;
    }
    atoms.manager->StopPlacingAtom();
    // Once detached, the atom must not follow any more: the expected centre keeps the last x of
    // the loop, -2, although the camera has moved to (3, 0, 3).
    atoms.camera->transform()->setPosition({3, 0, 3});
    Frames(2);
    EXPECT_NEAR(glm::length(ShellCentre(0) - Host::Vector3(-2.0f, 1.5f, 0.8f)), 0, 1e-5f);
}

TEST_F(AtomPlacementTest, WithoutAnARTransformAddWarnsAndPlacesNothing) {
    atoms.manager->arTransform = nullptr;
    AppTest::LogCapture log;
    // The missing transform is noticed before anything is built, so there is no clone in the list,
    // no selection and no event, and one warning naming the element.
    atoms.manager->Add(carbon, 6);
    EXPECT_EQ(Placing(), nullptr);
    EXPECT_TRUE(AtomManager::atoms.empty());
    EXPECT_EQ(countChanges, 0);
    EXPECT_EQ(log.Warnings(),
              (std::vector<std::string>{
                  "AtomManager.Add(): no AR camera transform to place element 6 in front of"}));
}

TEST_F(AtomPlacementTest, TheManagersSceneTickEndsWithIt) {
    // No atom is placed in this test, so the difference of one is the manager's own subscription.
    // If it stayed behind, the next tick would call into a destroyed object.
    size_t before = TrackedPoseDriver::OnUpdate.Count();
    Host::DestroyImmediate(atoms.manager->sceneObject());
    EXPECT_EQ(TrackedPoseDriver::OnUpdate.Count(), before - 1);
}

} // namespace
