// Shared plain objects held by fields: file form, polymorphic loading, deep copies by Instantiate.
#include "host/Reflect.h"
#include "host/Scene.h"
#include "host/Transform.h"

#include <gtest/gtest.h>

namespace {

struct Curve {
    // The virtual destructor makes Curve polymorphic, which the tests need to recover a Steep from
    // the held pointer with dynamic_cast.
    virtual ~Curve() = default;
    float scale = 1;
    Host::Ref<Host::Transform> anchor;
};

// A second base in front of Curve, so a pointer to Steep is not one to its Curve part.
struct Tag {
    virtual ~Tag() = default;
    int tagValue = 7;
};

struct Steep : Tag, Curve {
    int power = 2;
};

struct CurveHolder : Host::Component {
    std::shared_ptr<Curve> curve;
};

} // namespace

HOST_REFLECT(Curve, "ReflectSharedTest.Curve", void) {
    c.Field("scale", &Curve::scale);
    c.Field("anchor", &Curve::anchor);
}
// Only Curve is named as the base, so Tag stays outside the reflected chain. tagValue therefore
// cannot be set from a file and keeps its initial 7.
HOST_REFLECT(Steep, "ReflectSharedTest.Steep", Curve) {
    c.Field("power", &Steep::power);
}
HOST_REFLECT(CurveHolder, "ReflectSharedTest.Holder", Host::Component) {
    c.Field("curve", &CurveHolder::curve);
}

namespace {

// Both names must match the registration above, because the lookup results are dereferenced
// without a null check.
const Host::Reflect::FieldInfo& CurveField() {
    return *Host::Reflect::Registry::Find("ReflectSharedTest.Holder")->FindField("curve");
}

// Turns a path into that object's transform, which suits the one reference field here, a Ref to
// Transform. The second argument is ignored, and an unknown path gives null.
Host::Reflect::Resolver Finder() {
    return [](const std::string& path, const std::string&) -> Host::Object* {
        Host::SceneObject* o = Host::Scene::Active().Find(path);
        return o ? static_cast<Host::Object*>(o->transform()) : nullptr;
    };
}

TEST(ReflectSharedObject, LoadsTheNamedSubclassWithItsInheritedFields) {
    Host::SceneObject* root = Host::SceneObject::Create("Root");
    CurveHolder* holder = root->AddComponent<CurveHolder>();
    std::string error;
    nlohmann::json j = {{"type", "ReflectSharedTest.Steep"},
                        {"fields", {{"scale", 0.5}, {"power", 3}, {"anchor", "Root"}}}};
    ASSERT_TRUE(CurveField().load(holder, j, Finder(), error)) << error;
    auto* steep = dynamic_cast<Steep*>(holder->curve.get());
    ASSERT_NE(steep, nullptr);
    EXPECT_EQ(steep->power, 3);
    EXPECT_FLOAT_EQ(steep->scale, 0.5f);
    // A field written through a pointer not adjusted to the Curve part could land in the Tag part
    // in front of it, so an intact 7 checks the base offset.
    EXPECT_EQ(steep->tagValue, 7);
    EXPECT_EQ(steep->anchor.get(), root->transform());

    // The callback answers "Root" for whatever object it is asked about, so the anchor check below
    // shows that its text reaches the file form, not that a path was worked out.
    nlohmann::json saved = CurveField().save(holder, [](const Host::Object*) { return "Root"; });
    EXPECT_EQ(saved["type"], "ReflectSharedTest.Steep");
    EXPECT_EQ(saved["fields"]["power"], 3);
    EXPECT_EQ(saved["fields"]["anchor"], "Root");

    // The nullptr becomes a JSON null, which is a valid form and empties the field instead of
    // failing.
    ASSERT_TRUE(CurveField().load(holder, nullptr, Finder(), error));
    EXPECT_EQ(holder->curve, nullptr);
}

TEST(ReflectSharedObject, RejectsBadForms) {
    CurveHolder* holder = Host::SceneObject::Create("Root")->AddComponent<CurveHolder>();
    const struct {
        const char* name;
        nlohmann::json value;
        const char* error;
    } cases[] = {
        {"not an object", 3, "expected {\"type\": ..., \"fields\": {...}} or null"},
        {"unknown class",
         {{"type", "Nope"}},
         "'Nope' is not a class of ReflectSharedTest.Curve that files can create"},
        {"not a subclass",
         {{"type", "ReflectSharedTest.Holder"}},
         "'ReflectSharedTest.Holder' is not a class of ReflectSharedTest.Curve that files can create"},
        {"unknown field",
         {{"type", "ReflectSharedTest.Curve"}, {"fields", {{"power", 2}}}},
         "'ReflectSharedTest.Curve' has no stored field 'power'"},
        {"bad value",
         {{"type", "ReflectSharedTest.Steep"}, {"fields", {{"power", "x"}}}},
         "ReflectSharedTest.Steep.power: "},
    };
    // The same holder serves each row, and the error text starts empty so that a message can only
    // come from the current load.
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(CurveField().load(holder, c.value, Finder(), error)) << c.name;
        // rfind with position 0 tests for a prefix. The "bad value" row relies on this, giving
        // only the class and field and leaving the rest of the message open.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
    }
}

TEST(ReflectSharedObject, InstantiateCopiesTheObjectAndRepointsItsReferences) {
    Host::SceneObject* root = Host::SceneObject::Create("Root");
    CurveHolder* holder = root->AddComponent<CurveHolder>();
    auto steep = std::make_shared<Steep>();
    steep->power = 5;
    steep->anchor = root->transform();
    holder->curve = steep;

    CurveHolder* clone = Host::Instantiate(holder);
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->curve, nullptr);
    // Different pointers show a deep copy; copying the shared_ptr alone would leave both holders
    // editing one Steep.
    EXPECT_NE(clone->curve, holder->curve);
    auto* copied = dynamic_cast<Steep*>(clone->curve.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->power, 5);
    // The anchor pointed at the source's own transform, so in the copy it must follow to the
    // clone's transform.
    EXPECT_EQ(copied->anchor.get(), clone->transform());
    EXPECT_EQ(steep->anchor.get(), root->transform()); // the original is untouched
}

} // namespace
