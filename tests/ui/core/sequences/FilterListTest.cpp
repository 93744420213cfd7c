// Sequences as stored fields: filters from scene files, written back, and copied with their control by
// Instantiate (references into the clone re-pointed).
#include "SequenceTestSupport.h"

#include "host/LogCapture.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "host/World.h"
#include "ui/core/sequences/StoredValues.h"

using namespace Halcyra::Sequences;
using Phase = Filter::Phase;
using SequenceTest::Control;
using SequenceTest::MakeFilter;
using SequenceTest::MakeTarget;
using SequenceTest::SequenceHolder;
using SequenceTest::SequenceTarget;

namespace {

// Writes a member descriptor by hand, because MemberDescriptor::Method returns nothing for a name
// that is not registered. The bytes are well formed and the class exists; only "Pusher" is not
// among the registered methods of Tests.SequenceTarget, so the lookup by name is what fails on
// load.
Bytes GoneMethod() {
    ObjectBytes::ObjectNode o;
    o.className = "Halcyra.Sequences.MemberDescriptor";
    o.fields = {{"memberType", ObjectBytes::Node(std::int32_t{0})},
                {"className", ObjectBytes::Node(std::string("Tests.SequenceTarget"))},
                {"name", ObjectBytes::Node(std::string("Pusher"))},
                {"signature", ObjectBytes::Node(ObjectBytes::Array{})}};
    return ObjectBytes::Write(ObjectBytes::Node(std::move(o)));
}

// A scene with a target and a holder whose button sequence holds `filters`.
std::string SceneWith(const nlohmann::json& filters) {
    using nlohmann::json;
    // The objects are named "Target" and "Holder" because AddFilter, Target() and Holder() find
    // them by these names. Renaming one here means changing it there too.
    json target = json::object();
    target["name"] = "Target";
    target["components"] = json::array({json::object({{"type", "Tests.SequenceTarget"}})});
    json holder = json::object();
    holder["name"] = "Holder";
    json fields = json::object();
    // A sequence is stored as an object with a "filters" array inside, not as a bare array;
    // ASequenceIsAnObjectWithAFiltersArray checks that form.
    fields["sequence"] = json::object({{"filters", filters}});
    holder["components"] =
        json::array({json::object({{"type", "Tests.SequenceHolder"}, {"fields", fields}})});
    json scene = json::object();
    scene["name"] = "Wired";
    scene["objects"] = json::array({target, holder});
    return scene.dump();
}

// One stored filter that calls Add(n) on the Target object when a contact begins. Tests change
// single keys of the result to make faulty filters, and tell the filters apart by n in the log.
nlohmann::json AddFilter(int n) {
    nlohmann::json filter = nlohmann::json::object();
    filter["target"] = "Target";
    filter["functional"] = true;
    filter["bookmarks"] = nlohmann::json::array();
    // The descriptor is dereferenced unchecked, so Add with one parameter must stay registered in
    // SequenceTestSupport.cpp.
    filter["memberBytes"] = MemberDescriptor::Method<SequenceTarget>("Add", 1)->ToBytes();
    filter["argumentsBytes"] = StoredValues::Write({Value(n)});
    // The phase is stored as a number. The enum's name as text is refused, which
    // ABadFilterFieldIsReportedAndTheOtherFiltersStillLoad relies on.
    filter["phase"] = static_cast<int>(Phase::Began);
    return filter;
}

// Looks the object up again on each call, so it finds the loaded holder and not one from before a
// reset. Nothing here checks the lookup, so call it only once a scene with a "Holder" is loaded.
SequenceHolder* Holder() {
    return Host::Scene::Active().Find("Holder")->GetComponent<SequenceHolder>();
}
SequenceTarget* Target() {
    return Host::Scene::Active().Find("Target")->GetComponent<SequenceTarget>();
}

} // namespace

TEST(FilterList, FiltersLoadFromASceneFileAndFire) {
    ASSERT_TRUE(Host::SceneFile::LoadText(
        SceneWith(nlohmann::json::array({AddFilter(7), nullptr, AddFilter(8)})), "wired.json"));
    Control control;
    // The null entry keeps its slot, so the list has three elements and Add(8) sits at index 2.
    // Indices in the file and in memory stay the same.
    ASSERT_EQ(Holder()->sequence.filters.size(), 3u);
    EXPECT_EQ(Holder()->sequence.filters[0]->GetTargetComponent(), Target());
    // Runs Add(7), passes over the null filter and goes on to Add(8).
    Holder()->sequence.Invoke(control.interactable, Phase::Began, false);
    EXPECT_EQ(Target()->log, "Add(7);Add(8);");
}

TEST(FilterList, AFilterWiredToAMissingMethodWarnsOnLoadAndNeverFires) {
    nlohmann::json gone = AddFilter(1);
    gone["memberBytes"] = GoneMethod();
    LogCapture console;
    ASSERT_TRUE(
        Host::SceneFile::LoadText(SceneWith(nlohmann::json::array({gone, AddFilter(2)})), "wired.json"));
    // Comparing the whole list checks the count as well as the text: one warning for the broken
    // filter and none for the intact one beside it.
    EXPECT_EQ(
        console.Texts(Host::LogType::Warning),
        std::vector<std::string>{"Could not find serialized method/field in Halcyra.Sequences.Filter. The "
                                 "filter may have been deleted or its target member changed signature."});
    Control control;
    // Both filters are stored with Began, so the Ended pass adds nothing and the intact filter
    // logs one "Add(2);" in all.
    for (Phase p : {Phase::Began, Phase::Ended})
        Holder()->sequence.Invoke(control.interactable, p, false);
    EXPECT_EQ(Target()->log, "Add(2);");
    // The broken filter stays in the list at its index, but with an empty member, which is why it
    // has nothing to call.
    EXPECT_FALSE(Holder()->sequence.filters[0]->member);
}

// Two kinds of fault surround a good filter: a known field with a value of the wrong type, and a
// key that no filter has. Having one on each side shows that loading goes on after a failure.
TEST(FilterList, ABadFilterFieldIsReportedAndTheOtherFiltersStillLoad) {
    nlohmann::json bad = AddFilter(1);
    bad["phase"] = "Began";
    nlohmann::json unknown = AddFilter(2);
    unknown["phases"] = 1;
    LogCapture console;
    auto result = Host::SceneFile::LoadText(SceneWith(nlohmann::json::array({bad, AddFilter(3), unknown})),
                                            "wired.json");
    // The text itself is valid JSON, so parsed is true although field errors are counted.
    EXPECT_TRUE(result.parsed);
    EXPECT_GE(result.errors, 1);
    auto errors = console.Texts(Host::LogType::Error);
    ASSERT_FALSE(errors.empty());
    // The message must name the index in the list and the field, so that the author of a scene can
    // find the faulty entry.
    EXPECT_NE(errors[0].find("filters[0]: field 'phase'"), std::string::npos) << errors[0];
    ASSERT_EQ(Holder()->sequence.filters.size(), 3u);
    Control control;
    Holder()->sequence.Invoke(control.interactable, Phase::Began, false);
    // Looks only for the good filter's entry, because what the two faulty filters do with their
    // remaining fields is not pinned down here.
    EXPECT_NE(Target()->log.find("Add(3);"), std::string::npos);
}

TEST(FilterList, SequencesSurviveSavingAndLoadingTheScene) {
    SequenceTarget* target = MakeTarget();
    auto* linked = Host::SceneObject::Create("Linked");
    auto* holder = Host::SceneObject::Create("Holder")->AddComponent<SequenceHolder>();
    // The arguments cover a vector and a colour. Place logs only z and green, so 4 and 0.25 must
    // come back for the log to read "Place(4.000000,0.250000);".
    auto place = MakeFilter<Filter>(target->sceneObject(), "Place", 2,
                                    {Value(Host::Vector3(0, 0, 4)), Value(Host::Color{1, 0.25f, 0, 1})});
    // This argument is a reference to another scene object, so saving must record which object it
    // is and loading must find the new one. Link logs the object's name, or "none" if the
    // reference was lost.
    auto link =
        MakeFilter<Filter>(target->sceneObject(), "Link", 1, {Value(Host::Ref<Host::Object>(linked))});
    link->phase = Phase::Ended;
    link->ignoreChildInteractions = true;
    auto offWhenOff = MakeFilter<Filter>(target->sceneObject(), "Hit");
    // An off filter fires only on a switched-off control. The control below is working, so a
    // "Hit;" in the log would mean that this flag was lost on the way.
    offWhenOff->functional = false;
    holder->sequence.filters = {place, link, offWhenOff};
    auto layer = MakeFilter<LayerFilter>(target->sceneObject(), "Say", 1, {Value(std::string("in"))});
    layer->layerEvent = LayerFilter::LayerEvent::OnEndTransitionIn;
    holder->layerSequence.filters = {layer};

    const std::string saved = Host::SceneFile::SaveText();
    // Clears the world so that the lookups below can only find loaded objects. The pointers taken
    // above are not used past this point.
    Host::World::Reset();
    LogCapture console;
    ASSERT_TRUE(Host::SceneFile::LoadText(saved, "saved.json")) << saved;
    EXPECT_TRUE(console.Texts(Host::LogType::Warning).empty());

    ASSERT_EQ(Holder()->sequence.filters.size(), 3u);
    const auto& loadedLink = *Holder()->sequence.filters[1];
    EXPECT_EQ(loadedLink.phase, Phase::Ended);
    EXPECT_TRUE(loadedLink.ignoreChildInteractions);
    EXPECT_FALSE(Holder()->sequence.filters[2]->functional);

    Control control;
    for (Phase p : {Phase::Began, Phase::Ended})
        Holder()->sequence.Invoke(control.interactable, p, false);
    Holder()->layerSequence.Invoke(control.interactable, LayerFilter::LayerEvent::OnEndTransitionIn);
    // Place runs in the Began pass and Link in the Ended pass, Hit is turned away in both, and Say
    // comes from the layer sequence, which is a separate field of the holder.
    EXPECT_EQ(Target()->log, "Place(4.000000,0.250000);Link(Linked);Say(in);");
}

// The first filter points inside the copied tree and the second outside it. Only references into
// the tree may move to the copy; a filter still pointing at the prefab's own child would make
// every clone act on the prefab.
TEST(FilterList, InstantiatedControlsCallTheirOwnCopiesOfTheirTargets) {
    auto* prefab = Host::SceneObject::CreateDetached("Prefab");
    auto* inner = Host::SceneObject::Create("Inner", prefab);
    auto* innerTarget = inner->AddComponent<SequenceTarget>();
    auto* holder = prefab->AddComponent<SequenceHolder>();
    SequenceTarget* outside = MakeTarget("Outside");
    holder->sequence.filters = {
        MakeFilter<Filter>(inner, "Link", 1, {Value(Host::Ref<Host::Object>(inner))}),
        MakeFilter<Filter>(outside->sceneObject(), "Hit"),
    };

    Host::SceneObject* clone = Host::Instantiate(prefab);
    auto* cloneHolder = clone->GetComponent<SequenceHolder>();
    auto* cloneTarget = clone->Find("Inner")->GetComponent<SequenceTarget>();
    ASSERT_EQ(cloneHolder->sequence.filters.size(), 2u);
    EXPECT_NE(cloneHolder->sequence.filters[0], holder->sequence.filters[0]); // a copy, not shared
    // The filter's target, the component found from it and the object reference in its stored
    // arguments are checked separately, since each could be left pointing at the prefab.
    EXPECT_EQ(cloneHolder->sequence.filters[0]->target.get(), clone->Find("Inner"));
    EXPECT_EQ(cloneHolder->sequence.filters[0]->GetTargetComponent(), cloneTarget);
    EXPECT_EQ(
        std::get<Host::Ref<Host::Object>>((*cloneHolder->sequence.filters[0]->GetStoredArguments())[0]).get(),
        clone->Find("Inner"));
    EXPECT_EQ(cloneHolder->sequence.filters[1]->GetTargetComponent(), outside); // outside the tree: kept

    Control control;
    cloneHolder->sequence.Invoke(control.interactable, Phase::Began, false);
    // Both inner objects are named "Inner", so the text alone cannot tell them apart. What proves
    // the re-pointing is whose log has the entry: the clone's has it and the prefab's stays empty.
    EXPECT_EQ(cloneTarget->log, "Link(Inner);");
    EXPECT_EQ(innerTarget->log, "");
    EXPECT_EQ(outside->log, "Hit;");
}

// Calls the reflected field's loader directly, without a scene around it. An empty object, an
// empty list and null entries are accepted, while a misspelled key, a value of the wrong kind or
// an entry that is not an object is refused.
TEST(FilterList, ASequenceIsAnObjectWithAFiltersArray) {
    const auto* field = Host::Reflect::Registry::Find("Tests.SequenceHolder")->FindField("sequence");
    auto* holder = Host::SceneObject::Create("Holder")->AddComponent<SequenceHolder>();
    const struct {
        const char* text;
        bool loads;
    } cases[] = {
        {R"({})", true},
        {R"({"filters": []})", true},
        {R"({"filters": [null]})", true},
        {R"({"filter": []})", false},
        {R"({"filters": 3})", false},
        {R"([])", false},
        {R"({"filters": [3]})", false},
    };
    for (const auto& c : cases) {
        std::string error;
        // The rows share one holder, so what a row leaves in the sequence carries over. Only the
        // return value and the error text are checked, and the text is made afresh for each row.
        bool loaded = field->load(holder, nlohmann::json::parse(c.text), nullptr, error);
        EXPECT_EQ(loaded, c.loads) << c.text;
        // The error text is set exactly when the load fails, so callers can rely on a reason being
        // given.
        EXPECT_EQ(error.empty(), c.loads) << c.text << ": " << error;
    }
}
