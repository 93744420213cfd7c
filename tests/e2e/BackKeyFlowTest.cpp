// The back key as a user meets it: it closes the picker, cancels a placement, and with nothing left
// to undo sends the app to the background.
#include "e2e/E2eApp.h"

#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"
#include "app/screens/AboutLayer.h"
#include "services/text/TextGraphic.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using State = Halcyra::UI::UILayer::State;

TEST(BackstackFlow, BackClosesThePickerCancelsAPlacementThenSendsTheAppAway) {
    E2e::App app("back_key");
    ASSERT_TRUE(app.loaded());
    ASSERT_TRUE(app.LaunchToHud());
    // The activity only offers a running count, so each later check compares with this starting
    // value and not with zero.
    const int away = E2e::App::BackgroundRequests();
    int changes = 0;
    Host::Delegate<> counter([&] { ++changes; });
    AtomManager::OnNumAtomsChanged += counter;

    app.Tap("AddButton");
    ASSERT_TRUE(app.Until([&] { return app.LayerState("AtomListLayer") == State::Pushed; }, 1));
    // Six settling frames on top of the press and release make eight, half a second in which the
    // picker can finish closing.
    app.Back(6);
    EXPECT_EQ(app.LayerState("AtomListLayer"), State::Popped) << "the back key closes the picker";
    EXPECT_EQ(E2e::App::BackgroundRequests(), away);

    app.Tap("AddButton");
    ASSERT_TRUE(app.Until([&] { return app.LayerState("AtomListLayer") == State::Pushed; }, 1));
    app.Tap(E2e::App::PickerCell(6), "carbon's cell");
    ASSERT_EQ(E2e::AtomCount(), 1);
    // Held as a Ref and not a plain pointer because it is tested again after the atom is removed,
    // when it must read as empty.
    Host::Ref<AtomController> carbon = AtomManager::selectedController;
    ASSERT_TRUE(carbon);
    ASSERT_TRUE(app.Until([&] { return app.LayerState("PlacementPrompt") == State::Pushed; }, 1));
    app.Shot("placing");

    // With no settling frames the checks below look right after the key is released. The prompt
    // may still be on its way out then, so it is only required not to be Pushed; Popped is asked
    // for eight frames later.
    app.Back(0);
    EXPECT_EQ(E2e::AtomCount(), 0) << "the back key cancels the placement";
    EXPECT_FALSE(AtomManager::selectedController);
    EXPECT_EQ(changes, 2) << "one change for the add, one for the removal";
    EXPECT_NE(app.LayerState("PlacementPrompt"), State::Pushed) << "the prompt leaves";
    EXPECT_EQ(E2e::App::BackgroundRequests(), away) << "the placement's entry was undone instead";
    app.Frames(8);
    EXPECT_FALSE(carbon) << "the cancelled atom is gone";
    EXPECT_EQ(app.LayerState("PlacementPrompt"), State::Popped);
    app.Shot("cancelled");

    app.Back();
    EXPECT_EQ(E2e::App::BackgroundRequests(), away + 1) << "nothing left to undo: to the background";
    app.Back();
    EXPECT_EQ(E2e::App::BackgroundRequests(), away + 2) << "one request a press";
    EXPECT_EQ(changes, 2);
    // The event is static and the handler writes to a local of this test, so it is taken off
    // before that local goes.
    AtomManager::OnNumAtomsChanged -= counter;
}

TEST(BackstackFlow, TheAboutScreenClosesByBackAndThePickerByItsButtonLeavingNoStaleEntry) {
    E2e::App app("about_and_close");
    ASSERT_TRUE(app.loaded());
    ASSERT_TRUE(app.LaunchToHud());
    const int away = E2e::App::BackgroundRequests();

    app.Tap("AboutButton");
    ASSERT_TRUE(app.Until([&] { return app.LayerState("AboutLayer") == State::Pushed; }, 1))
        << "the about screen";
    auto* about = app.Get<AboutLayer>("AboutLayer");
    ASSERT_TRUE(about && about->aboutText);
    EXPECT_NE(about->aboutText->text.find("1.9"), std::string::npos) << "names the framework's version";
    app.Shot("about");
    app.Back(6);
    EXPECT_EQ(app.LayerState("AboutLayer"), State::Popped) << "the back key closes it";
    EXPECT_EQ(E2e::App::BackgroundRequests(), away);

    app.Tap("AddButton");
    ASSERT_TRUE(app.Until([&] { return app.LayerState("AtomListLayer") == State::Pushed; }, 1));
    // The full path matters here: a bare name would take the first CloseButton met anywhere in the
    // scene.
    app.Tap("Canvas/AtomListLayer/CloseButton", 6);
    EXPECT_EQ(app.LayerState("AtomListLayer"), State::Popped) << "the picker's close button";
    // Had closing by the button left its back entry behind, this press would be used up on it and
    // the count would stay at `away`.
    app.Back();
    EXPECT_EQ(E2e::App::BackgroundRequests(), away + 1) << "the closed picker left nothing to undo";
    EXPECT_EQ(app.LayerState("AtomListLayer"), State::Popped);
}

} // namespace
