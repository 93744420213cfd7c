// The back key as a user meets it: during a placement it cancels the placement; with nothing left to
// undo it sends the app to the background.
#include "e2e/E2eApp.h"

#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"

#include <gtest/gtest.h>

namespace {

TEST(BackstackFlow, BackDuringPlacementCancelsItThenBackAtAnEmptyStackSendsTheAppAway) {
    E2e::App app("back_key");
    ASSERT_TRUE(app.loaded());
    ASSERT_TRUE(app.LaunchToHud());
    app.Shot("hud");
    ASSERT_TRUE(AtomManager::self);
    const int away = E2e::App::BackgroundRequests();

    AtomManager::self->Add(E2e::AtomTemplate(6), 6);
    app.Frames(2);
    ASSERT_EQ(E2e::AtomCount(), 1);
    ASSERT_TRUE(AtomManager::selectedController);
    app.Shot("placing");

    app.Back();
    EXPECT_EQ(E2e::AtomCount(), 0) << "the back key cancels the placement";
    EXPECT_FALSE(AtomManager::selectedController);
    EXPECT_EQ(E2e::App::BackgroundRequests(), away) << "the placement's entry was undone instead";
    app.Shot("cancelled");

    app.Back();
    EXPECT_EQ(E2e::App::BackgroundRequests(), away + 1) << "nothing left to undo: to the background";
    app.Back();
    EXPECT_EQ(E2e::App::BackgroundRequests(), away + 2) << "one request a press";
}

} // namespace
