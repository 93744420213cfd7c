/*
 * Checks that primitive objects are cheap to create in number: they share one mesh per type and
 * one default material, and are placed under a parent only if one is given.
 */
#include "host/render/Primitives.h"

#include "host/render/MeshRenderer.h"

#include <gtest/gtest.h>

using namespace Host;

TEST(Primitives, SphereObjectsShareOneMeshAndTheDefaultMaterial) {
    SceneObject* parent = SceneObject::Create("Bones");
    SceneObject* a = Primitives::Create(PrimitiveType::Sphere, "hip", parent);
    SceneObject* b = Primitives::Create(PrimitiveType::Sphere, "knee");
    EXPECT_EQ(a->name(), "hip");
    EXPECT_EQ(a->parent(), parent);
    EXPECT_EQ(b->parent(), nullptr);
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();
    ASSERT_NE(ra, nullptr);
    ASSERT_NE(rb, nullptr);
    // This compares pointers, so an equal but separate mesh would fail.
    EXPECT_EQ(ra->mesh, rb->mesh);
    EXPECT_EQ(ra->sharedMaterial(), Primitives::DefaultMaterial());
    // Radius 0.5 about the object's origin.
    EXPECT_NEAR(ra->mesh->bounds().extents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(glm::length(ra->mesh->bounds().center), 0.0f, 1e-4f);
    // Sharing is per type, so the cube must not return the sphere's mesh.
    EXPECT_NE(Primitives::SharedMesh(PrimitiveType::Cube), ra->mesh);
}
