/*
 * Presses a VidaButton with simulated touches and checks which events reach the filters of its
 * sequence, and how its graphics follow its functional state. ButtonScene logs the phases a
 * recording filter receives, while WiredButton uses filters that call Say on a target, so its log
 * shows which filters accepted an event. Children, filters and stored flags are set up before the
 * scene starts. Queued touches are delivered by the next Frames call, whereas colour changes are
 * checked straight after SetFunctional.
 */
#include "ui/controls/VidaButton.h"

#include "ui/controls/ControlTestSupport.h"
#include "ui/core/sequences/SequenceTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace ControlTest;
using Halcyra::UI::UIElement;
using Halcyra::UI::VidaButton;
using Host::TouchPhase;

// The recorder is attached in the constructor, so it is in place before a test calls Start.
struct ButtonScene : ControlScene<VidaButton> {
    EventLog log;
    ButtonScene() { Record<RecordingFilter>(control->sequence, log); }
};

TEST(VidaButton, PassesEveryPhaseOfAPressAsItComes) {
    ButtonScene s;
    s.Start();
    Touch(0, TouchPhase::Began, kInside);
    Frames();
    // Nothing is queued for this frame; the finger still held down reports Stationary.
    Frames();
    Touch(0, TouchPhase::Moved, kInside2);
    Frames();
    Touch(0, TouchPhase::Ended, kInside2);
    Frames();
    Frames(2); // the record is dropped: one more call with nothing in it, then none
    EXPECT_EQ(s.log, (EventLog{"Began", "Stationary", "Moved", "Ended"}));
}

TEST(VidaButton, APressThatSlidesOutStopsProducingEvents) {
    ButtonScene s;
    s.Start();
    Touch(0, TouchPhase::Began, kInside);
    Frames();
    Touch(0, TouchPhase::Moved, kOutside);
    Frames();
    Touch(0, TouchPhase::Moved, kInside);
    Frames();
    // The release happens outside, so no Ended reaches the sequence although Began did: a filter
    // cannot count on receiving the pair.
    Touch(0, TouchPhase::Ended, kOutside);
    Frames(2);
    EXPECT_EQ(s.log, (EventLog{"Began", "Moved"})) << "no ownership: it counts again when back inside";
}

TEST(VidaButton, OnlyContactsThatBeganOnItOrItsChildrenConcernIt) {
    ButtonScene s;
    // A child element that sticks out to the right of the button, and an unrelated element beside it.
    auto* childObject = s.scene.Panel("Child", {80, 20, 100, 40}, s.object);
    // The point (190, 130) lies on both the child and the button, (250, 130) on the child alone.
    // The two presses below rely on that overlap.
    childObject->AddComponent<UIElement>();
    s.scene.Panel("Other", {300, 100, 100, 100})->AddComponent<UIElement>();
    s.Start();

    // Begins on the child inside the button: every phase, marked as from a child.
    Touch(0, TouchPhase::Began, {190, 130});
    Frames();
    Touch(0, TouchPhase::Ended, {190, 130});
    Frames(2);
    EXPECT_EQ(s.log, (EventLog{"Began child", "Ended child"}));

    // Begins on the child's part outside the button and slides in: no Began, the rest as it comes.
    s.log.clear();
    Touch(0, TouchPhase::Began, {250, 130});
    Frames();
    Touch(0, TouchPhase::Moved, kInside);
    Frames();
    Frames();
    Touch(0, TouchPhase::Ended, kInside);
    Frames(2);
    // Began fell outside the button's rect and is missing, but the contact still concerns the
    // button because it began on a child. The child mark stays on after the finger has slid to
    // kInside.
    EXPECT_EQ(s.log, (EventLog{"Moved child", "Stationary child", "Ended child"}));

    // Begins on the unrelated element, or on nothing, and slides in: nothing at all.
    s.log.clear();
    for (Host::Vector2 from : {Host::Vector2{350, 150}, Host::Vector2{600, 500}}) {
        Touch(0, TouchPhase::Began, from);
        Frames();
        Touch(0, TouchPhase::Moved, kInside);
        Frames();
        Touch(0, TouchPhase::Ended, kInside);
        Frames(2);
    }
    EXPECT_TRUE(s.log.empty());
}

TEST(VidaButton, SeveralFingersEachReachTheSequence) {
    ButtonScene s;
    s.Start();
    Touch(0, TouchPhase::Began, kInside);
    Touch(1, TouchPhase::Began, kInside2);
    Frames();
    Touch(1, TouchPhase::Ended, kInside2);
    Frames();
    // Both fingers report in every frame they are down: in the second frame finger 0 has nothing
    // queued and gives Stationary, while finger 1 gives Ended.
    EXPECT_EQ(s.log, (EventLog{"Began", "Began", "Stationary", "Ended"}));
}

// Filters authored for a working button and for a switched-off one, on the button's sequence.
struct WiredButton : ControlScene<VidaButton> {
    SequenceTest::SequenceTarget* target = SequenceTest::MakeTarget();
    // The first filter keeps the defaults and speaks while the button is functional, the second
    // speaks while it is switched off. The third says "any" but differs from the first only in
    // skipping contacts that began on a child, so it too is silent while the button is off.
    WiredButton() {
        auto working = SequenceTest::MakeFilter<Halcyra::Sequences::Filter>(target->sceneObject(), "Say", 1,
                                                                            {std::string("on")});
        auto off = SequenceTest::MakeFilter<Halcyra::Sequences::Filter>(target->sceneObject(), "Say", 1,
                                                                        {std::string("off")});
        off->functional = false;
        auto child = SequenceTest::MakeFilter<Halcyra::Sequences::Filter>(target->sceneObject(), "Say", 1,
                                                                          {std::string("any")});
        child->ignoreChildInteractions = true;
        control->sequence.filters = {working, off, child};
    }
    // A tap produces both Began and Ended, yet a matching filter says its word once, so the
    // default filter settings react to just one of the two phases.
    void Tap(Host::Vector2 at) {
        Touch(0, TouchPhase::Began, at);
        Frames();
        Touch(0, TouchPhase::Ended, at);
        Frames(2);
    }
};

TEST(VidaButton, SwitchedOffItStillRaisesItsEventsForTheFiltersThatWantThat) {
    WiredButton b;
    b.Start();
    b.Tap(kInside);
    EXPECT_EQ(b.target->log, "Say(on);Say(any);");
    b.target->log.clear();
    b.control->SetFunctional(false);
    b.Tap(kInside);
    EXPECT_EQ(b.target->log, "Say(off);") << "only the filter with functional false fires";
}

TEST(VidaButton, ChildContactsSkipFiltersThatIgnoreThem) {
    WiredButton b;
    // Sits under the tap at (120, 120), which makes the whole tap a child contact.
    b.scene.Panel("Icon", {10, 10, 30, 30}, b.object)->AddComponent<UIElement>();
    b.Start();
    b.Tap({120, 120});
    // The plain filter still fires: contacts on children count as the button's own unless a filter
    // opts out.
    EXPECT_EQ(b.target->log, "Say(on);");
}

TEST(VidaButton, FunctionalGraphicsFollowTheFunctionalStateInTheHierarchy) {
    UITestScene scene;
    auto* panel = scene.Panel("Panel", {0, 0, 400, 400})->AddComponent<Halcyra::UI::UIInteractable>();
    auto* object = scene.ImagePanel("Button", {100, 100, 100, 100}, panel->sceneObject());
    auto* button = object->AddComponent<VidaButton>();
    auto* own = object->GetComponent<Host::Image>();
    auto* label = scene.ImagePanel("Label", {0, 0, 50, 20}, object)->GetComponent<Host::Image>();
    own->color = {1, 0, 0, 1};
    button->functionalGraphics = {own, label, Host::Ref<Host::Graphic>()}; // an empty slot is skipped
    button->nonfunctionalColor = {0.2f, 0.2f, 0.2f, 0.5f};
    scene.Activate();
    EXPECT_EQ(own->color, (Host::Color{1, 0, 0, 1})) << "nothing changed yet: authored colours stay";

    // No frame runs before the checks, so the change has to travel down to the button and its
    // graphics within this call.
    panel->SetFunctional(false); // the enclosing interactable switches the button off
    EXPECT_EQ(own->color, (Host::Color{0.2f, 0.2f, 0.2f, 0.5f}));
    EXPECT_EQ(label->color, (Host::Color{0.2f, 0.2f, 0.2f, 0.5f}));
    button->SetFunctional(false);
    // The button works only when its own flag and the enclosing panel's are both on. Here the
    // panel is back on and the button's flag is still off.
    panel->SetFunctional(true);
    EXPECT_EQ(own->color, (Host::Color{0.2f, 0.2f, 0.2f, 0.5f})) << "its own flag keeps it off";
    button->SetFunctional(true);
    // The image was authored as (1, 0, 0, 1) but comes back white: switching on again does not
    // bring back the authored colour.
    EXPECT_EQ(own->color, (Host::Color{1, 1, 1, 1}));
    EXPECT_EQ(label->color, (Host::Color{1, 1, 1, 1}));
}

TEST(VidaButton, AButtonStoredAsSwitchedOffIsGreyFromTheStart) {
    ControlScene<VidaButton> s;
    auto* own = s.object->GetComponent<Host::Image>();
    s.control->functionalGraphics = {own};
    s.control->SetFunctional(false); // before waking: only the stored flag changes
    s.Start();
    EXPECT_FALSE(s.control->functionalInHierarchy());
    // No nonfunctionalColor was set here, so this half grey is its default.
    EXPECT_EQ(own->color, (Host::Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST(VidaButton, AFilterThatDestroysTheButtonEndsItsDelivery) {
    ButtonScene s;
    struct Destroyer : Halcyra::Sequences::Filter {
        VidaButton* button = nullptr;
        // Destroys the button in the middle of a delivery, while its own sequence is still going
        // through the filters.
        void Invoke(Halcyra::UI::UIInteractable*, Phase, bool) override {
            Host::DestroyImmediate(button->sceneObject());
        }
    };
    // The test's own shared pointer keeps the filter alive when the button and its sequence go
    // away during Invoke.
    auto destroyer = std::make_shared<Destroyer>();
    destroyer->button = s.control;
    // Goes in front of the recorder; placed behind it, the recorder would log Began before the
    // button was destroyed.
    s.control->sequence.filters.insert(s.control->sequence.filters.begin(), destroyer);
    s.Start();
    Touch(0, TouchPhase::Began, kInside);
    // A second press in the same frame: the log stays empty only if the remaining contacts are
    // dropped as well as the remaining filters.
    Touch(1, TouchPhase::Began, kInside2);
    Frames();
    Frames();
    EXPECT_TRUE(s.log.empty());
}

} // namespace
