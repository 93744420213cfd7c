/*
 * Checks the reflection registry, which describes classes, fields and methods so that they can be
 * reached by name at run time. The classes below are registered with HOST_REFLECT, and the tests
 * look them up again by name, by C++ type or from a live component. Access follows one path: find
 * the ClassInfo, find a field or method in it, convert the object with the owner's cast, then pass
 * that pointer to get, set, save or invoke. The registry is reached through static calls, so the
 * tests share one set of classes, and the names carry a ReflectTest prefix.
 */
#include "host/Reflect.h"
#include "host/Scene.h"
#include "host/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Host::Reflect::ClassInfo;
using Host::Reflect::Kind;
using Host::Reflect::Registry;
using Host::Reflect::Value;

// Each field stands for one case of the registration below: plain, text, private and not stored.
// Heal gives the subclass an inherited method to find and call.
struct Creature : Host::Component {
    int hp = 10;
    std::string label;
    int secret = 1;
    float cache = 0;
    void Heal(int amount) { hp += amount; }
};

struct Sprinter : Creature {
    float speed = 1;
    Host::Ref<Host::SceneObject> target;
    std::vector<int> laps;
    // Configure writes its arguments here, so a test can tell from an empty string that a refused
    // call never ran the method.
    std::string lastCall;
    void Configure(int laps_, std::string name) { lastCall = std::to_string(laps_) + ":" + name; }
    void Aim(Host::SceneObject* at) { target = at; }
};

// Not registered: the registry answers with its nearest registered base.
struct UnlistedSprinter : Sprinter {};

// These two are registered under different prefixes but with the same last name part, which makes
// the short name "Same" ambiguous.
struct SameA : Host::Component {};
struct SameB : Host::Component {};

} // namespace

HOST_REFLECT(Creature, "ReflectTest.Creature", Host::Component) {
    c.Field("hp", &Creature::hp);
    c.Field("label", &Creature::label);
    // The reflected name is free to differ from the member's: lookups must use "m_secret". Private
    // clears isPublic but leaves the field stored, while NotStored on the next field does the
    // reverse.
    c.Field("m_secret", &Creature::secret, Host::Reflect::Private);
    c.Field("cache", &Creature::cache, Host::Reflect::NotStored);
    c.Method("Heal", &Creature::Heal);
}

HOST_REFLECT(Sprinter, "ReflectTest.Track.Sprinter", Creature) {
    c.Field("speed", &Sprinter::speed);
    c.Field("target", &Sprinter::target);
    c.Field("laps", &Sprinter::laps);
    c.Method("Configure", &Sprinter::Configure);
    c.Method("Aim", &Sprinter::Aim);
}

HOST_REFLECT(SameA, "ReflectTest.A.Same", Host::Component) {}
HOST_REFLECT(SameB, "ReflectTest.B.Same", Host::Component) {}

namespace {

// Keeps the order of the input, since the caller compares the whole sequence and not just the set
// of names.
std::vector<std::string> Names(const std::vector<const Host::Reflect::FieldInfo*>& fields) {
    std::vector<std::string> out;
    for (auto* f : fields)
        out.push_back(f->name);
    return out;
}

TEST(Reflect, FindsByFullOrUniqueShortName) {
    const ClassInfo* sprinter = Registry::Find("ReflectTest.Track.Sprinter");
    ASSERT_NE(sprinter, nullptr);
    EXPECT_EQ(Registry::Find("Sprinter"), sprinter);
    EXPECT_EQ(sprinter->ShortName(), "Sprinter");
    EXPECT_EQ(Registry::Of(typeid(Sprinter)), sprinter);
    EXPECT_EQ(Registry::Find("Transform"), Registry::Find("Host.Transform"));
    EXPECT_EQ(Registry::Find("Same"), nullptr) << "two classes share the short name";
    EXPECT_NE(Registry::Find("ReflectTest.A.Same"), nullptr);
    // Only the full name or the last part alone is accepted. A partly qualified name such as this
    // one finds nothing, even though it would be unique.
    EXPECT_EQ(Registry::Find("Track.Sprinter"), nullptr);
    EXPECT_EQ(Registry::Find("NoSuchClass"), nullptr);
    EXPECT_EQ(Registry::Find(""), nullptr);
    auto all = Registry::All();
    EXPECT_NE(std::find(all.begin(), all.end(), sprinter), all.end());
}

TEST(Reflect, BaseChain) {
    const ClassInfo* sprinter = Registry::Find("ReflectTest.Track.Sprinter");
    ASSERT_NE(sprinter, nullptr);
    EXPECT_EQ(sprinter->BaseName(), "ReflectTest.Creature");
    EXPECT_EQ(sprinter->Base(), Registry::Find("ReflectTest.Creature"));
    EXPECT_EQ(sprinter->Base()->BaseName(), "Host.Component");
    // Host.Object is the top of the chain, and an empty base name marks that.
    EXPECT_EQ(Registry::Find("Host.Object")->BaseName(), "");
    // A class counts as a subclass of itself, so callers need no separate equality test.
    EXPECT_TRUE(sprinter->IsSubclassOf("ReflectTest.Track.Sprinter"));
    EXPECT_TRUE(sprinter->IsSubclassOf("ReflectTest.Creature"));
    EXPECT_TRUE(sprinter->IsSubclassOf("Host.Object"));
    EXPECT_FALSE(sprinter->IsSubclassOf("Host.Transform"));
    EXPECT_FALSE(sprinter->Base()->IsSubclassOf("ReflectTest.Track.Sprinter"));
    EXPECT_TRUE(Registry::Find("Host.Transform")->IsSubclassOf("Host.Component"));
}

// Callers keep ClassInfo and FieldInfo pointers for later use, so adding classes must not move the
// existing ones. The 200 additions are there to force growth in whatever holds the entries.
TEST(Reflect, AddressesStayStableAsClassesAreAdded) {
    const ClassInfo* before = Registry::Find("ReflectTest.Creature");
    const Host::Reflect::FieldInfo* hp = before->FindField("hp");
    struct LateA {};
    struct LateB {};
    for (int i = 0; i < 200; ++i) {
        Host::Reflect::ClassInfo info;
        info.fullName = "ReflectTest.Late" + std::to_string(i);
        // Odd numbers register LateA and even ones LateB, so each type is registered 100 times.
        // Late199 is the last name for LateA and Late198 the last for LateB, while Late197 was
        // displaced by Late199.
        info.type = i % 2 ? std::type_index(typeid(LateA)) : std::type_index(typeid(LateB));
        Registry::Add(std::move(info));
    }
    // Comparing the pointers, not the contents, is the point here: an equal copy at a new address
    // would leave earlier holders dangling.
    EXPECT_EQ(Registry::Find("ReflectTest.Creature"), before);
    EXPECT_EQ(before->FindField("hp"), hp);
    // Registering a type again replaces its entry: the older name no longer finds it.
    EXPECT_EQ(Registry::Find("ReflectTest.Late197"), nullptr);
    EXPECT_EQ(Registry::Find("ReflectTest.Late199"), Registry::Of(typeid(LateA)));
    EXPECT_EQ(Registry::Find("ReflectTest.Late198"), Registry::Of(typeid(LateB)));
}

TEST(Reflect, FieldsOwnersVisibilityAndStorage) {
    const ClassInfo* creature = Registry::Find("ReflectTest.Creature");
    const ClassInfo* sprinter = Registry::Find("ReflectTest.Track.Sprinter");
    // Inherited fields come first, from the top of the chain downwards, and each class keeps its
    // registration order. "name" and "enabled" come from the host's own base classes.
    EXPECT_EQ(Names(sprinter->AllFields()),
              (std::vector<std::string>{"name", "enabled", "hp", "label", "m_secret", "cache", "speed",
                                        "target", "laps"}));
    const auto* hp = sprinter->FindField("hp");
    ASSERT_NE(hp, nullptr);
    // The owner is the class that registered the field, even when it is found through a subclass.
    // Code that reads or writes the field needs this to cast to the right type.
    EXPECT_EQ(hp->owner, creature);
    EXPECT_EQ(sprinter->FindField("speed")->owner, sprinter);
    EXPECT_EQ(sprinter->FindField("nope"), nullptr);
    EXPECT_EQ(creature->FindField("speed"), nullptr) << "a base does not see its subclass's fields";

    // The two flags are independent: m_secret is stored without being public, while cache and
    // enabled are public without being stored.
    struct Expect {
        const char* name;
        Kind kind;
        bool isPublic, stored;
    } rows[] = {{"hp", Kind::Int, true, true},           {"label", Kind::String, true, true},
                {"m_secret", Kind::Int, false, true},    {"cache", Kind::Float, true, false},
                {"target", Kind::ObjectRef, true, true}, {"laps", Kind::List, true, true},
                {"enabled", Kind::Bool, true, false}};
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto* f = sprinter->FindField(row.name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->kind, row.kind);
        EXPECT_EQ(f->isPublic, row.isPublic);
        EXPECT_EQ(f->stored, row.stored);
    }
    EXPECT_EQ(sprinter->FindField("m_secret")->type, "int");
}

TEST(Reflect, OfComponentIsItsNearestRegisteredClass) {
    auto* o = Host::SceneObject::Create("runner");
    EXPECT_EQ(Registry::Of(o->AddComponent<Sprinter>()), Registry::Find("ReflectTest.Track.Sprinter"));
    // UnlistedSprinter has no registration, so the lookup climbs to Sprinter instead of returning
    // null.
    EXPECT_EQ(Registry::Of(o->AddComponent<UnlistedSprinter>()),
              Registry::Find("ReflectTest.Track.Sprinter"));
    EXPECT_EQ(Registry::Of(o->transform()), Registry::Find("Host.Transform"));
    // The static_cast gives the null a component type, so that the call picks the overload for
    // live objects. A null component has no class.
    EXPECT_EQ(Registry::Of(static_cast<const Host::Component*>(nullptr)), nullptr);
}

TEST(Reflect, GetAndSetThroughTheOwnersCast) {
    auto* o = Host::SceneObject::Create("runner");
    auto* s = o->AddComponent<Sprinter>();
    const ClassInfo* info = Registry::Of(s);
    const auto* hp = info->FindField("hp");
    // Accessors take a void pointer, which carries no type, so it must already point at the
    // owner's part of the object. Here hp belongs to Creature, so the Sprinter is cast to Creature
    // first.
    void* asCreature = hp->owner->cast(s);
    EXPECT_TRUE(hp->set(asCreature, Value(42)));
    EXPECT_EQ(s->hp, 42);
    // A value of the wrong kind is refused with false and must leave the field alone, which the
    // read on the next line confirms with the earlier 42.
    EXPECT_FALSE(hp->set(asCreature, Value(std::string("x"))));
    EXPECT_EQ(std::get<int>(hp->get(asCreature)), 42);
    const auto* target = info->FindField("target");
    // References travel as Ref to Host::Object whatever the field's own type. The setter narrows
    // them, accepting the scene object here and refusing the transform below without clearing the
    // target.
    EXPECT_TRUE(target->set(target->owner->cast(s), Value(Host::Ref<Host::Object>(o))));
    EXPECT_EQ(s->target.get(), o);
    EXPECT_FALSE(target->set(target->owner->cast(s), Value(Host::Ref<Host::Object>(o->transform()))))
        << "a transform is not a scene object";
    EXPECT_EQ(s->target.get(), o);
    EXPECT_EQ(Registry::Find("Host.Transform")->cast(o), nullptr) << "an object is not a transform";
}

TEST(Reflect, InvokeChecksArguments) {
    auto* o = Host::SceneObject::Create("runner");
    auto* s = o->AddComponent<Sprinter>();
    const ClassInfo* info = Registry::Of(s);
    // Methods are looked up by name together with the number of arguments, so "Heal" with 0
    // arguments finds nothing.
    const auto* heal = info->FindMethod("Heal", 1);
    ASSERT_NE(heal, nullptr);
    EXPECT_EQ(heal->owner, Registry::Find("ReflectTest.Creature"));
    EXPECT_EQ(info->FindMethod("Heal", 0), nullptr);
    void* asCreature = heal->owner->cast(s);

    // No conversion takes place: neither the text "5" nor the float 5.0 is accepted for an int,
    // and the argument count must match exactly.
    struct Call {
        const char* name;
        std::vector<Value> args;
        bool accepted;
    } calls[] = {{"int", {Value(5)}, true},
                 {"string for int", {Value(std::string("5"))}, false},
                 {"float for int", {Value(5.0f)}, false},
                 {"none", {}, false},
                 {"two", {Value(1), Value(2)}, false}};
    // Starts at 10 and becomes 15 after the one accepted call. The four refused calls must leave
    // it at 15, which shows that arguments are checked before the method runs.
    int expected = s->hp;
    for (auto& call : calls) {
        SCOPED_TRACE(call.name);
        EXPECT_EQ(heal->invoke(asCreature, call.args), call.accepted);
        if (call.accepted) expected += 5;
        EXPECT_EQ(s->hp, expected);
    }

    const auto* configure = info->FindMethod("Configure", 2);
    ASSERT_NE(configure, nullptr);
    ASSERT_EQ(configure->parameters.size(), 2u);
    EXPECT_EQ(configure->parameters[0].kind, Kind::Int);
    EXPECT_EQ(configure->parameters[1].kind, Kind::String);
    // Passing s without a cast works because Configure is registered by Sprinter, which is exactly
    // the type of s. Heal above needed the cast because its owner is the base.
    EXPECT_FALSE(configure->invoke(s, {Value(std::string("a")), Value(3)}));
    EXPECT_EQ(s->lastCall, "");
    EXPECT_TRUE(configure->invoke(s, {Value(3), Value(std::string("a"))}));
    EXPECT_EQ(s->lastCall, "3:a");

    const auto* aim = info->FindMethod("Aim", 1);
    EXPECT_EQ(aim->parameters[0].kind, Kind::ObjectRef);
    EXPECT_TRUE(aim->invoke(s, {Value(Host::Ref<Host::Object>(o))}));
    EXPECT_EQ(s->target.get(), o);
    EXPECT_FALSE(aim->invoke(s, {Value(Host::Ref<Host::Object>(s))})) << "a component is not an object";
    // An empty Value stands for a null reference, so Aim runs and clears the target instead of
    // refusing the call.
    EXPECT_TRUE(aim->invoke(s, {Value()}));
    EXPECT_EQ(s->target.get(), nullptr);
}

TEST(Reflect, HostTransformProperties) {
    const ClassInfo* info = Registry::Find("Host.Transform");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->BaseName(), "Host.Component");
    for (const char* name : {"localPosition", "localRotation", "localScale"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(info->FindField(name), nullptr);
        EXPECT_TRUE(info->FindField(name)->stored);
    }
    // The world position is not stored, while the local values checked above are. It depends on
    // the parent, so it can be read through reflection but does not go into a file.
    EXPECT_FALSE(info->FindField("position")->stored);
    EXPECT_EQ(info->FindField("localRotation")->kind, Kind::Quaternion);

    auto* parent = Host::SceneObject::Create("parent");
    parent->transform()->setLocalPosition({1, 0, 0});
    auto* child = Host::SceneObject::Create("child", parent);
    Host::Transform* t = child->transform();
    void* asTransform = info->cast(t);
    EXPECT_TRUE(info->FindField("localPosition")->set(asTransform, Value(Host::Vector3(0, 2, 0))));
    EXPECT_EQ(t->localPosition(), Host::Vector3(0, 2, 0));
    EXPECT_TRUE(t->hasChanged) << "the setter ran";
    // The parent sits at (1, 0, 0) with no rotation or scaling, so the child's local (0, 2, 0)
    // reads as (1, 2, 0) in world space.
    EXPECT_EQ(std::get<Host::Vector3>(info->FindField("position")->get(asTransform)), Host::Vector3(1, 2, 0));
    EXPECT_TRUE(info->FindMethod("SetAsFirstSibling", 0)->invoke(asTransform, {}));

    // The callback that names referenced objects can be null here, because a vector holds no
    // reference to name.
    nlohmann::json saved = info->FindField("localScale")->save(asTransform, nullptr);
    EXPECT_EQ(saved, nlohmann::json({1.0, 1.0, 1.0}));
}

} // namespace
