// MathUtility, PathUtility, TransformUtility, MeshUtility, Notes and Extensions.
#include "framework/utilities/Extensions.h"
#include "framework/utilities/MathUtility.h"
#include "framework/utilities/MeshUtility.h"
#include "framework/utilities/Notes.h"
#include "framework/utilities/PathUtility.h"
#include "framework/utilities/TransformUtility.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "host/SceneObject.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Halcyra;
using namespace Halcyra::Utilities;
using Host::Vector3;

TEST(MathUtility, MinAndMax) {
    EXPECT_EQ(MathUtility::Min({4, -2, 9}), -2);
    EXPECT_EQ(MathUtility::Max({4, -2, 9}), 9);
    std::vector<int> one = {7};
    EXPECT_EQ(MathUtility::Min(one), 7);
    EXPECT_THROW(MathUtility::Min(std::vector<int>{}), std::invalid_argument);
    EXPECT_THROW(MathUtility::Max(std::vector<int>{}), std::invalid_argument);
}

TEST(PathUtility, CombineJoinsAndAbsolutePartsRestart) {
    EXPECT_EQ(PathUtility::Combine("a", "b", "c.txt"), "a/b/c.txt");
    // A single part comes back as it is, with its trailing slash.
    EXPECT_EQ(PathUtility::Combine("/data/"), "/data/");
    // The absolute second part discards "a"; the parts after it are joined as usual.
    EXPECT_EQ(PathUtility::Combine("a", "/b", "c"), "/b/c");
    EXPECT_EQ(PathUtility::Combine("a/", std::string("b")), "a/b");
}

TEST(TransformUtility, GetAllChildrenDepthFirst) {
    auto* root = Host::SceneObject::Create("root");
    auto* a = Host::SceneObject::Create("a", root);
    auto* a1 = Host::SceneObject::Create("a1", a);
    auto* a1x = Host::SceneObject::Create("a1x", a1);
    auto* a2 = Host::SceneObject::Create("a2", a);
    auto* b = Host::SceneObject::Create("b", root);
    // The root is not in its own list, and a child's whole subtree comes before the next sibling.
    // Level by level the order would be a, b, a1, a2, a1x.
    std::vector<Host::Transform*> expected = {a->transform(), a1->transform(), a1x->transform(),
                                              a2->transform(), b->transform()};
    EXPECT_EQ(TransformUtility::GetAllChildren(*root->transform()), expected);
    EXPECT_TRUE(TransformUtility::GetAllChildren(*b->transform()).empty());
}

TEST(MeshUtility, NearestVertexInWorldSpace) {
    auto* object = Host::SceneObject::Create("mesh");
    // Offset and scale make local and world coordinates differ: a local x of 1 is at world 10 + 2
    // * 1 = 12. A search that skipped either conversion would give other points.
    object->transform()->setPosition({10, 0, 0});
    object->transform()->setLocalScale({2, 2, 2});
    auto* renderer = object->AddComponent<Host::MeshRenderer>();
    renderer->mesh =
        Host::Mesh::FromArrays("points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}}, {0, 1, 2});
    // World (12, 0, 0) is local (1, 0, 0): the first of the two equal vertices, back in world space.
    EXPECT_EQ(MeshUtility::GetNearestPoint(*renderer, {12.1f, 0, 0}), Vector3(12, 0, 0));
    // The query is (0, -2.5, 0) in local space and the nearest vertex is (0, -1, 0), which no
    // triangle uses. The search therefore goes over the vertices, not the indices.
    EXPECT_EQ(MeshUtility::GetNearestPoint(*renderer, {10, -5, 0}), Vector3(10, -2, 0));

    // Above the floor at world height 1 (local 0.5): only (0, 1, 0) qualifies.
    Vector3 result;
    // The query lies exactly on a vertex, but that one is at height 0, under the floor, so the
    // farther (0, 1, 0) is taken and comes back as (10, 2, 0).
    EXPECT_TRUE(MeshUtility::GetNearestPointAboveFloor(*renderer, {12, 0, 0}, 1, result));
    EXPECT_EQ(result, Vector3(10, 2, 0));
    // At world height 2 (local 1) nothing lies strictly above: the local origin.
    EXPECT_FALSE(MeshUtility::GetNearestPointAboveFloor(*renderer, {12, 0, 0}, 2, result));
    // The result is overwritten even when the call returns false, so the returned flag is the only
    // sign that no vertex was found.
    EXPECT_EQ(result, Vector3(10, 0, 0));

    renderer->mesh.reset();
    // Without a mesh the answer is the object's local origin in world space, not the query point.
    EXPECT_EQ(MeshUtility::GetNearestPoint(*renderer, {0, 0, 0}), Vector3(10, 0, 0));
}

TEST(Notes, NewNotesAreSignedAndTheTooltipJoinsThem) {
    Note note;
    EXPECT_TRUE(note.text.empty());
    EXPECT_FALSE(note.author.empty());
    EXPECT_EQ(note.author, Note::CurrentUserName());
    EXPECT_FALSE(note.date.empty());

    Notes notes;
    EXPECT_EQ(notes.GetTooltip(), "");
    notes.notes = {{}, {}};
    // New notes carry the current user and date; both are replaced here so that the expected
    // tooltip is the same on every machine and day.
    notes.notes[0].text = "Check the pull";
    notes.notes[0].author = "ana";
    notes.notes[0].date = "1/2/26";
    notes.notes[1].text = "Done";
    notes.notes[1].author = "ben";
    notes.notes[1].date = "1/3/26";
    // The date and author stand on a line above the text, an empty line separates two notes, and
    // nothing follows the last.
    EXPECT_EQ(notes.GetTooltip(), "(1/2/26) ana:\nCheck the pull\n\n(1/3/26) ben:\nDone");
}

TEST(Notes, SceneFilesHoldThem) {
    const char* scene = R"({"name": "N", "objects": [{"name": "Annotated", "components": [
        {"type": "Halcyra.Notes", "fields": {"notes": [
            {"text": "Scale is 1:10", "author": "ana", "date": "1/2/26"}, {"text": "Unsigned"}]}}]}]})";
    ASSERT_TRUE(Host::SceneFile::LoadText(scene, "N.json"));
    auto* notes = Host::Scene::Active().Find("Annotated")->GetComponent<Notes>();
    ASSERT_TRUE(notes);
    ASSERT_EQ(notes->notes.size(), 2u);
    EXPECT_EQ(notes->notes[0].author, "ana");
    EXPECT_EQ(notes->notes[1].text, "Unsigned");
    EXPECT_EQ(notes->notes[1].author, Note::CurrentUserName()) << "a missing key keeps the creation value";
    // The notes must also survive the way back out into a scene file.
    EXPECT_NE(Host::SceneFile::SaveText().find("Scale is 1:10"), std::string::npos);
}

TEST(Extensions, Remove) {
    EXPECT_EQ(Extensions::Remove("a-b-c", "-"), "abc");
    EXPECT_EQ(Extensions::Remove("aabb", "ab"), "ab"); // one pass, no overlaps
    // An empty sequence would match at every position, so it has to leave the text as it is.
    EXPECT_EQ(Extensions::Remove("text", ""), "text");
    EXPECT_EQ(Extensions::Remove("", "x"), "");
    // Further sequences apply in order to what the previous removal left.
    EXPECT_EQ(Extensions::Remove("a(b)c", "(", ")"), "abc");
    // Removing "a" leaves "xby", where "xb" now matches across the gap; that leaves "y" for the
    // last removal. In the opposite order, below, "xb" does not occur yet in "xaby", so only the
    // "a" goes.
    EXPECT_EQ(Extensions::Remove("xaby", "a", "xb", "y"), "");
    EXPECT_EQ(Extensions::Remove("xaby", "xb", "a"), "xby");
}

} // namespace
