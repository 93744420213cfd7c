/*
 * Places a turned camera off the origin, so position and rotation both enter the projection, and
 * checks its screen and world conversions against each other.
 */
#include "host/render/Camera.h"
#include "host/Screen.h"
#include "host/Transform.h"

#include <gtest/gtest.h>

namespace {

TEST(Camera, ScreenAndWorldPointsRoundTrip) {
    Host::Screen::width = 400;
    Host::Screen::height = 800;
    auto* o = Host::SceneObject::Create("cam");
    o->transform()->setPosition({1, 2, 3});
    o->transform()->setEulerAngles({0, 90, 0}); // looks along +x
    auto* cam = o->AddComponent<Host::Camera>();
    // The point lies 5 units ahead on the view axis, so it lands mid-screen at (200, 400), and z
    // carries the distance 5.
    Host::Vector3 ahead = cam->WorldToScreenPoint({6, 2, 3});
    EXPECT_NEAR(ahead.x, 200, 1e-3);
    EXPECT_NEAR(ahead.y, 400, 1e-3);
    EXPECT_NEAR(ahead.z, 5, 1e-4);
    // Up in the world is up on the screen; the camera's right (-z of the world here) is right.
    EXPECT_GT(cam->WorldToScreenPoint({6, 3, 3}).y, 400);
    EXPECT_GT(cam->WorldToScreenPoint({6, 2, 2}).x, 200);
    for (Host::Vector2 p : {Host::Vector2(0, 0), Host::Vector2(123, 456), Host::Vector2(400, 800)}) {
        Host::Vector3 world = cam->ScreenToWorldPoint({p.x, p.y, 2.5f});
        Host::Vector3 back = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, p.x, 1e-2);
        EXPECT_NEAR(back.y, p.y, 1e-2);
        EXPECT_NEAR(back.z, 2.5f, 1e-3);
        Host::Ray ray = cam->ScreenPointToRay(p);
        // Parallel directions have a zero cross product, so the unprojected point must lie on the
        // line of the ray through the same pixel.
        EXPECT_NEAR(glm::length(glm::cross(ray.direction, glm::normalize(world - ray.origin))), 0, 1e-4);
    }
    // The screen size is static and outlives this test, so later tests in the process see 1280 by
    // 720.
    Host::Screen::width = 1280;
    Host::Screen::height = 720;
}

} // namespace
