// The room as the AR camera sees it at its start pose.
#include "GoldenImage.h"
#include "RenderFixture.h"

#include "host/render/Room.h"

#include <cstdlib>

using namespace Host;

namespace {

class RoomGLTest : public RenderGLFixture {};

TEST_F(RoomGLTest, CameraSeesFloorWallsAndTableAndTheLightChangesThem) {
    Screen::width = std::getenv("ATOMROOM_ROOM_PNG") ? 960 : 192;
    Screen::height = std::getenv("ATOMROOM_ROOM_PNG") ? 540 : 108;
    RoomObjects room = Room::Build();
    ASSERT_NE(room.light, nullptr);
    Camera* camera = AddCamera({0, 0, 0}, {0, -0.25f, 1});
    camera->fieldOfView = 60;
    Bitmap frame = Frame();
    if (const char* out = std::getenv("ATOMROOM_ROOM_PNG")) frame.WritePng(out);

    Color floor = PixelAt(frame, *camera, {-1.5f, room.floorY, 2.4f});
    Color wall = PixelAt(frame, *camera, {-1.2f, 0.2f, 5.0f});
    Color tableTop = PixelAt(frame, *camera, {0.3f, room.tableTopY, 1.5f});
    // Wooden floor and table are warm, the painted wall nearly neutral and lighter.
    EXPECT_GT(floor.r, floor.b + 0.1f);
    EXPECT_GT(tableTop.r, tableTop.b + 0.1f);
    EXPECT_GT(wall.r + wall.g + wall.b, floor.r + floor.g + floor.b);
    EXPECT_LT(std::abs(wall.r - wall.b), 0.15f);
    EXPECT_TRUE(MatchesGolden(frame, "Room"));

    // A dimmer, warmer estimate darkens the lit surfaces.
    room.light->intensity = 0.3f;
    room.light->color = {1, 0.6f, 0.4f, 1};
    Bitmap dim = Frame();
    Color dimFloor = PixelAt(dim, *camera, {-1.5f, room.floorY, 2.4f});
    EXPECT_LT(dimFloor.r + dimFloor.g + dimFloor.b, floor.r + floor.g + floor.b - 0.2f);
}

} // namespace
