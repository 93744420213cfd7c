// What every filter kind shares: resolving its target, authoring its arguments, saving and loading its
// member and arguments through the byte form, and acting on its target.
#include "SequenceTestSupport.h"

#include "host/Log.h"
#include "host/LogCapture.h"
#include "host/Scene.h"
#include "ui/core/sequences/StoredValues.h"

using namespace Halcyra::Sequences;
using SequenceTest::Control;
using SequenceTest::FrontEndLog;
using SequenceTest::MakeFilter;
using SequenceTest::MakeTarget;
using SequenceTest::SequenceTarget;

namespace {

// The message carries the filter's instance id, so a test with several filters can tell which one
// reported.
std::string NoTarget(const FilterBase& f) {
    return "Halcyra: Filter (ID: " + std::to_string(f.GetInstanceID()) + ") unable to find target component!";
}

// Names the filter's class and not the lost member, so one text fits every way in which loading
// can fail.
std::string LoadWarning(const std::string& className) {
    return "Could not find serialized method/field in " + className +
           ". The filter may have been deleted or its target member changed signature.";
}

// The filter's stored fields through the registry, as a scene file would keep them.
template <class F> std::shared_ptr<F> SavedAndLoaded(F& original) {
    // The order matters: the member and arguments have to be turned into bytes before Save copies
    // the stored fields, and on the way back the bytes are decoded before OnEnable looks for the
    // target.
    original.OnBeforeSerialize();
    // Objects are stored by name and looked up again in the active scene, so anything a filter
    // refers to must be findable there by its name alone.
    nlohmann::json stored = StoredFilters::Save(original, [](const Host::Object* o) { return o->name(); });
    auto loaded = std::make_shared<F>();
    std::string error;
    EXPECT_TRUE(StoredFilters::Load(
        *loaded, stored,
        [](const std::string& path, const std::string&) -> Host::Object* {
            return Host::Scene::Active().Find(path);
        },
        error))
        << error;
    loaded->OnAfterDeserialize();
    loaded->OnEnable();
    return loaded;
}

// A filter whose stored member bytes are given, loaded as the host loads it.
std::shared_ptr<LayerFilter> LoadedWith(Bytes memberBytes, Bytes argumentsBytes) {
    SequenceTarget* target = MakeTarget();
    auto original = MakeFilter<LayerFilter>(target->sceneObject(), "Hit");
    original->OnBeforeSerialize();
    nlohmann::json stored = StoredFilters::Save(*original, [](const Host::Object* o) { return o->name(); });
    // The bytes are swapped after a proper save, so the target and the other stored fields stay
    // valid and the outcome depends on these two entries.
    stored["memberBytes"] = memberBytes;
    stored["argumentsBytes"] = argumentsBytes;
    auto loaded = std::make_shared<LayerFilter>();
    std::string error;
    StoredFilters::Load(
        *loaded, stored,
        [](const std::string& path, const std::string&) -> Host::Object* {
            return Host::Scene::Active().Find(path);
        },
        error);
    loaded->OnAfterDeserialize();
    loaded->OnEnable();
    return loaded;
}

} // namespace

// ---- resolving the target ---------------------------------------------------------------------------------

TEST(FilterBase, ResolvesTheComponentOfTheMembersClassOnTheTarget) {
    FrontEndLog log;
    auto* object = Host::SceneObject::Create("Target");
    // A component of another class that the search has to pass over.
    object->AddComponent<SequenceTest::SequenceHolder>();
    auto* derived = object->AddComponent<SequenceTest::DerivedTarget>();

    auto fromBase = MakeFilter<FilterBase>(object, "Hit");
    EXPECT_EQ(fromBase->GetTargetComponent(), derived); // a subclass serves a member of its base

    auto viaComponent = std::make_shared<FilterBase>();
    viaComponent->target = object->transform(); // a component as target: its object is searched
    viaComponent->member = MemberDescriptor::Method<SequenceTest::DerivedTarget>("Hit", 0);
    viaComponent->OnEnable();
    EXPECT_EQ(viaComponent->GetTargetComponent(), derived);

    auto onObject = std::make_shared<FilterBase>();
    onObject->target = object;
    // The member belongs to the scene object itself, so the object is the result and no component
    // is searched for.
    onObject->member = MemberDescriptor::Method<Host::SceneObject>("SetActive", 1);
    onObject->OnEnable();
    EXPECT_EQ(onObject->GetTargetComponent(), object);
    EXPECT_TRUE(log.Errors().empty());
}

TEST(FilterBase, TargetWithoutTheComponentLogsTheResolutionError) {
    FrontEndLog log;
    auto* bare = Host::SceneObject::Create("Bare");
    auto missing = MakeFilter<FilterBase>(bare, "Hit");
    EXPECT_EQ(missing->GetTargetComponent(), nullptr);

    // The opposite of the case that resolves through a transform: a component leads to the other
    // components of its object, but not to the object as owner of the member. Hence the error,
    // even though the object does have SetActive.
    auto objectMemberOnComponent = std::make_shared<FilterBase>();
    objectMemberOnComponent->target = bare->transform();
    objectMemberOnComponent->member = MemberDescriptor::Method<Host::SceneObject>("SetActive", 1);
    objectMemberOnComponent->OnEnable();
    EXPECT_EQ(objectMemberOnComponent->GetTargetComponent(), nullptr);

    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{NoTarget(*missing), NoTarget(*objectMemberOnComponent)}));
}

// A filter with no target or no member is merely unfinished, so unlike a failed search it logs
// nothing.
TEST(FilterBase, WithoutTargetOrMemberStaysUnresolvedQuietly) {
    FrontEndLog log;
    auto noTarget = std::make_shared<FilterBase>();
    noTarget->member = MemberDescriptor::Method<SequenceTarget>("Hit", 0);
    noTarget->OnEnable();
    auto noMember = std::make_shared<FilterBase>();
    noMember->target = MakeTarget()->sceneObject();
    noMember->OnEnable();
    EXPECT_EQ(noTarget->GetTargetComponent(), nullptr);
    EXPECT_EQ(noMember->GetTargetComponent(), nullptr);
    EXPECT_TRUE(log.Errors().empty());
}

// ---- authoring --------------------------------------------------------------------------------------------

TEST(FilterBase, GetArgumentsKeepsAMatchingListAndReplacesAnotherLength) {
    FilterBase filter;
    auto& first = filter.GetArguments(2);
    ASSERT_EQ(first.size(), 2u);
    // Written through the returned reference and read back by a second call with the same count,
    // which shows that the list was kept and not rebuilt.
    first[0] = 5;
    EXPECT_EQ(std::get<int>(filter.GetArguments(2)[0]), 5);
    // Another length throws the old values away, so the 5 is not carried over and all three
    // entries are empty.
    auto& replaced = filter.GetArguments(3);
    EXPECT_EQ(replaced.size(), 3u);
    for (auto& v : replaced)
        EXPECT_TRUE(std::holds_alternative<std::monostate>(v));
    // A negative count is treated as zero.
    EXPECT_TRUE(filter.GetArguments(-1).empty());
}

TEST(FilterBase, SetArgumentsBookmarksTheHostObjects) {
    FilterBase filter;
    auto* object = Host::SceneObject::Create("Linked");
    // Bookmarks run parallel to the arguments: one entry each, at the same index, empty where the
    // argument is not a host object. An object can so be put back into its own place on loading.
    filter.SetArguments({Value(1), Value(Host::Ref<Host::Object>(object)), Value(std::string("a"))});
    ASSERT_EQ(filter.GetBookmarks().size(), 3u);
    EXPECT_FALSE(filter.GetBookmarks()[0]);
    EXPECT_EQ(filter.GetBookmarks()[1].get(), object);
    EXPECT_FALSE(filter.GetBookmarks()[2]);
}

TEST(FilterBase, ClearMemberForgetsMemberArgumentsAndBytes) {
    SequenceTarget* target = MakeTarget();
    auto filter = MakeFilter<FilterBase>(target->sceneObject(), "Add", 1, {Value(3)});
    // Without this step there would be no bytes yet, and the checks for empty bytes at the end
    // would prove nothing.
    filter->OnBeforeSerialize();
    ASSERT_FALSE(filter->GetMemberBytes().empty());
    filter->ClearMember();
    EXPECT_FALSE(filter->member);
    EXPECT_FALSE(filter->GetStoredArguments());
    EXPECT_TRUE(filter->GetMemberBytes().empty());
    EXPECT_TRUE(filter->GetArgumentsBytes().empty());
}

// ---- saving and loading -----------------------------------------------------------------------------------

TEST(FilterBase, MemberAndTypedArgumentsSurviveSavingAndLoading) {
    Control control;
    SequenceTarget* target = MakeTarget();
    auto place =
        MakeFilter<FilterBase>(target->sceneObject(), "Place", 2,
                               {Value(Host::Vector3(1, 2, 3)), Value(Host::Color{0.1f, 0.5f, 0.9f, 1})});
    auto loaded = SavedAndLoaded(*place);
    ASSERT_TRUE(loaded->member);
    EXPECT_EQ(*loaded->member, *place->member);
    ASSERT_TRUE(loaded->GetStoredArguments());
    EXPECT_EQ(*loaded->GetStoredArguments(), *place->GetStoredArguments());
    EXPECT_EQ(loaded->GetTargetComponent(), target);
    loaded->Invoke(control.interactable);
    // The log shows the vector's third component and the colour's second, so a mix-up in the order
    // of either would be seen.
    EXPECT_EQ(target->log, "Place(3.000000,0.500000);");
}

TEST(FilterBase, HostObjectArgumentsComeBackFromTheBookmarksNotTheBytes) {
    Control control;
    SequenceTarget* target = MakeTarget();
    auto* linked = Host::SceneObject::Create("Linked");
    auto link =
        MakeFilter<FilterBase>(target->sceneObject(), "Link", 1, {Value(Host::Ref<Host::Object>(linked))});
    link->OnBeforeSerialize();
    std::string error;
    auto inBytes = StoredValues::Read(link->GetArgumentsBytes(), error);
    ASSERT_TRUE(inBytes);
    // The bytes hold an empty value in the object's place. The reference travels in the bookmarks,
    // and the round trip below shows it being put back before the call.
    EXPECT_TRUE(std::holds_alternative<std::monostate>((*inBytes)[0]));

    auto loaded = SavedAndLoaded(*link);
    loaded->Invoke(control.interactable);
    EXPECT_EQ(target->log, "Link(Linked);");
}

TEST(FilterBase, LoadingAMemberThatIsGoneWarnsClearsAndNeverFires) {
    FrontEndLog frontEnd;
    Control control;
    // Builds a well-formed record for a member that the class does not have, so decoding succeeds
    // and only the lookup of the member fails.
    auto goneMember = [] {
        ObjectBytes::ObjectNode o;
        o.className = "Halcyra.Sequences.MemberDescriptor";
        o.fields = {{"memberType", ObjectBytes::Node(std::int32_t{0})},
                    {"className", ObjectBytes::Node(std::string("Tests.SequenceTarget"))},
                    {"name", ObjectBytes::Node(std::string("Vanished"))},
                    {"signature", ObjectBytes::Node(ObjectBytes::Array{})}};
        return ObjectBytes::Write(ObjectBytes::Node(std::move(o)));
    };
    // A member that can be found, so that in the last two cases the arguments alone are at fault.
    const Bytes validMember = MemberDescriptor::Method<SequenceTarget>("Hit", 0)->ToBytes();
    const struct {
        const char* name;
        Bytes memberBytes;
        Bytes argumentsBytes;
    } cases[] = {
        {"member gone", goneMember(), {}},
        {"member bytes damaged", {'H', 'B', 1, 8, 0xff}, {}},
        {"argument bytes damaged", validMember, {'H', 'B', 1, 7, 9, 0, 0, 0}},
        {"arguments not a list", validMember, ObjectBytes::Write(ObjectBytes::Node(std::int32_t{4}))},
    };
    for (const auto& c : cases) {
        // Captured anew for each case, so the comparison also proves that there was exactly one
        // warning.
        LogCapture console;
        auto filter = LoadedWith(c.memberBytes, c.argumentsBytes);
        EXPECT_EQ(console.Texts(Host::LogType::Warning),
                  std::vector<std::string>{LoadWarning("Halcyra.Sequences.LayerFilter")})
            << c.name;
        // Member and arguments go together: in the last two cases the member itself was good, but
        // it is dropped as well, so the filter cannot call it with arguments that were lost.
        EXPECT_FALSE(filter->member) << c.name;
        EXPECT_TRUE(filter->GetMemberBytes().empty()) << c.name;
        EXPECT_TRUE(filter->GetArgumentsBytes().empty()) << c.name;
        filter->Invoke(control.interactable, LayerFilter::LayerEvent::OnBeginTransitionIn);
        EXPECT_TRUE(frontEnd.Errors().empty()) << c.name; // unresolved, not an error: nothing to find
    }
    // LoadedWith creates a target on every call, so all targets in the scene are checked, not just
    // the last one.
    for (SequenceTarget* t : Host::Scene::Active().FindObjectsOfType<SequenceTarget>())
        EXPECT_EQ(t->log, "");
}

TEST(FilterBase, BytesHoldingNoMemberLeaveTheFilterEmptyWithoutWarning) {
    LogCapture console;
    // An argument list stands where the member should be. The bytes can be read but describe no
    // member, which counts as having none and not as damage, so there is no warning.
    auto filter = LoadedWith(StoredValues::Write({Value(1)}), {});
    EXPECT_FALSE(filter->member);
    EXPECT_TRUE(console.Texts(Host::LogType::Warning).empty());
}

// ---- acting -----------------------------------------------------------------------------------------------

TEST(FilterBase, StoredValuesThatDoNotFitTheMemberAreReportedAndNotUsed) {
    Control control;
    SequenceTarget* target = MakeTarget();
    auto id = [](const FilterBase& f) {
        return "Halcyra: Filter (ID: " + std::to_string(f.GetInstanceID()) + ") ";
    };

    // Two kinds of misfit: a value of the wrong type or an empty one is reported with the types
    // that were stored, and a list that is too short with its count. The check comes before the
    // call, so the target's log stays empty.
    const struct {
        const char* name;
        std::shared_ptr<FilterBase> filter;
        std::string error; // after the id
    } cases[] = {
        {"wrong argument type",
         MakeFilter<FilterBase>(target->sceneObject(), "Add", 1, {Value(std::string("x"))}),
         "cannot call Tests.SequenceTarget.Add(int) with stored arguments (string)"},
        {"empty argument for a value", MakeFilter<FilterBase>(target->sceneObject(), "Add", 1, {Value()}),
         "cannot call Tests.SequenceTarget.Add(int) with stored arguments (nothing)"},
        {"too few arguments",
         MakeFilter<FilterBase>(target->sceneObject(), "Place", 2, {Value(Host::Vector3())}),
         "has 1 stored arguments for Tests.SequenceTarget.Place(Host.Vector3, Host.Color)"},
    };
    for (const auto& c : cases) {
        FrontEndLog log;
        c.filter->Invoke(control.interactable);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{id(*c.filter) + c.error}) << c.name;
    }
    EXPECT_EQ(target->log, "");

    FrontEndLog log;
    auto field = std::make_shared<FilterBase>();
    field->target = target->sceneObject();
    field->member = MemberDescriptor::Field<SequenceTarget>("speed");
    field->OnEnable();
    // Nothing is stored yet, so there is no value to set; the second call has one, but a string
    // does not fit the field. Both leave speed at 1.
    field->Invoke(control.interactable);
    field->SetArguments({Value(std::string("fast"))});
    field->Invoke(control.interactable);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                id(*field) + "has no stored value to set Tests.SequenceTarget.speed",
                                id(*field) + "cannot set Tests.SequenceTarget.speed to a stored string"}));
    EXPECT_EQ(target->speed, 1);
}

TEST(FilterBase, FieldTakesTheFirstArgumentAndMethodsTakeAsManyAsTheyDeclare) {
    Control control;
    SequenceTarget* target = MakeTarget();
    auto field = std::make_shared<FilterBase>();
    field->target = target->sceneObject();
    field->member = MemberDescriptor::Field<SequenceTarget>("speed");
    // The field is set from the first value and the 9 is ignored. Surplus arguments are no error,
    // for a field or for a method such as Add below, whereas too few are.
    field->SetArguments({Value(2.5f), Value(9.0f)});
    field->OnEnable();
    field->Invoke(control.interactable);
    EXPECT_EQ(target->speed, 2.5f);

    MakeFilter<FilterBase>(target->sceneObject(), "Add", 1, {Value(4), Value(std::string("extra"))})
        ->Invoke(control.interactable);
    EXPECT_EQ(target->log, "Add(4);");
}

TEST(FilterBase, GenericInvokeRunsOnlyWhenFunctionalMatchesTheControl) {
    Control control;
    SequenceTarget* target = MakeTarget();
    auto working = MakeFilter<FilterBase>(target->sceneObject(), "Say", 1, {Value(std::string("on"))});
    auto switchedOff = MakeFilter<FilterBase>(target->sceneObject(), "Say", 1, {Value(std::string("off"))});
    // Turns the condition round: this filter fires when the control is not functional. Each of the
    // two rounds therefore runs exactly one filter, first "on", then "off", and a null control
    // runs none.
    switchedOff->functional = false;

    working->Invoke(control.interactable);
    switchedOff->Invoke(control.interactable);
    control.SetFunctional(false);
    working->Invoke(control.interactable);
    switchedOff->Invoke(control.interactable);
    working->Invoke(nullptr);
    EXPECT_EQ(target->log, "Say(on);Say(off);");
}

TEST(FilterBase, DestroyedTargetComponentIsSkipped) {
    Control control;
    SequenceTarget* target = MakeTarget();
    auto filter = MakeFilter<FilterBase>(target->sceneObject(), "Hit");
    // Destroyed only after the filter has found it. A target lost later is passed over without an
    // error, unlike one that was not there when the filter was enabled.
    Host::DestroyImmediate(target);
    FrontEndLog log;
    filter->Invoke(control.interactable);
    EXPECT_EQ(filter->GetTargetComponent(), nullptr);
    EXPECT_TRUE(log.Errors().empty());
}
