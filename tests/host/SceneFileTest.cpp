/*
 * Checks loading and saving scenes as JSON, together with the messages that bad files produce.
 * Widget covers many kinds of field, and one sample scene feeds most of the loading tests: text is
 * loaded, the active scene and template store are inspected, and the sample is also saved and
 * loaded back. The tables of faulty inputs expect a single precise message for each mistake, with
 * the remaining content still loaded where the JSON can be parsed. Awake calls are recorded in a
 * shared log, which the fixture clears before each of its tests.
 */
#include "host/SceneFile.h"

#include "host/Log.h"
#include "host/Reflect.h"
#include "host/Scene.h"
#include "host/Transform.h"
#include "host/World.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

std::vector<std::string> awakeLog;

// Scene files hold the number, not the name, so changing these values would change the meaning of
// saved files: a stored 2 loads as Disc.
enum class Shape { Ring = 0, Cloud = 1, Disc = 2 };

// A shared plain object held by a field.
struct Wave {
    virtual ~Wave() = default;
    float amplitude = 1;
    Host::Ref<Host::SceneObject> anchor;
};

// Holds one field for each kind of value the tests load: numbers, text, vectors, an enum,
// references to objects and components, a list, a template reference and a shared object.
struct Widget : Host::Component {
    int count = 0;
    float speed = 0;
    bool on = false;
    std::string label;
    Host::Vector3 offset{0};
    Host::Color tint;
    Shape shape = Shape::Ring;
    Host::Ref<Host::SceneObject> target;
    Host::Ref<Widget> buddy;
    Host::Ref<Host::Transform> where;
    std::vector<Host::Ref<Host::SceneObject>> items;
    Host::Ref<Host::SceneObject> prefab;
    std::shared_ptr<Wave> wave;
    int cache = 0; // not stored
    // Notes the object's path and whether "Last" can be found at that moment. "Last" is the final
    // root of the sample scene, so finding it shows that the roots had joined before this Awake
    // ran.
    void Awake() override {
        std::string seen = Host::Scene::Active().Find("Last") ? " (Last exists)" : "";
        awakeLog.push_back(sceneObject()->Path() + seen);
    }
};

// Adds nothing of its own, but lets the tests tell an exact type from a subclass: a search for
// Widget also finds a Gadget.
struct Gadget : Widget {};

} // namespace

HOST_REFLECT(Wave, "SceneFileTest.Wave", void) {
    c.Field("amplitude", &Wave::amplitude);
    c.Field("anchor", &Wave::anchor);
}

HOST_REFLECT(Widget, "SceneFileTest.Widget", Host::Component) {
    c.Field("count", &Widget::count);
    c.Field("speed", &Widget::speed);
    c.Field("on", &Widget::on);
    c.Field("label", &Widget::label);
    c.Field("offset", &Widget::offset);
    c.Field("tint", &Widget::tint);
    c.Field("shape", &Widget::shape);
    c.Field("target", &Widget::target);
    c.Field("buddy", &Widget::buddy);
    c.Field("where", &Widget::where);
    c.Field("items", &Widget::items);
    c.Field("prefab", &Widget::prefab);
    c.Field("wave", &Widget::wave);
    // Registered but not stored, so saving skips it, and a file that names it gets the same
    // warning as for an unknown field.
    c.Field("cache", &Widget::cache, Host::Reflect::NotStored);
}

HOST_REFLECT(Gadget, "SceneFileTest.Gadget", Widget) {}

namespace {

using Host::SceneObject;
namespace SceneFile = Host::SceneFile;

// References are written as paths from a root, "#" picks a component type on that object, and "@"
// starts a path inside a template. Types may be given by full or short name. "Last/Leaf" is used
// before it is defined, on purpose, and Root carries two Widgets, which the tests tell apart by
// index.
const char* const labScene = R"({
  "name": "Lab",
  "objects": [
    {"name": "Root", "layer": 5, "tag": "Player",
     "transform": {"localPosition": [1, 2, 3], "localScale": [2, 2, 2]},
     "components": [
       {"type": "SceneFileTest.Widget", "fields": {
          "count": 3, "speed": 1.5, "on": true, "label": "hi", "offset": [1, 2, 3], "tint": [1, 0, 0],
          "shape": 2, "target": "Last/Leaf", "buddy": "Root/Child#SceneFileTest.Gadget", "where": "Last/Leaf",
          "items": ["Root", "Root/Child", null], "prefab": "@Proton/Core",
          "wave": {"type": "SceneFileTest.Wave", "fields": {"amplitude": 2, "anchor": null}}}},
       {"type": "Widget", "enabled": false, "fields": {"buddy": "Root/Child", "target": null}}
     ],
     "children": [{"name": "Child", "active": false, "components": [{"type": "SceneFileTest.Gadget"}]}]},
    {"name": "Last", "children": [{"name": "Leaf", "components": [{"type": "Gadget"}]}]}
  ],
  "templates": [
    {"name": "Proton",
     "components": [{"type": "SceneFileTest.Widget", "fields": {"target": "@Proton/Core", "count": 9}}],
     "children": [{"name": "Core"}]}
  ]
})";

struct SceneFileFixture : ::testing::Test {
    void SetUp() override { awakeLog.clear(); }
    Host::Scene& scene() { return Host::Scene::Active(); }
    // The index counts Widgets and their subclasses on that object. A missing object or an index
    // past the end gives null, so tests can assert on the result.
    Widget* WidgetAt(const char* path, int index = 0) {
        SceneObject* o = scene().Find(path);
        if (!o) return nullptr;
        auto all = o->GetComponents<Widget>();
        return index < static_cast<int>(all.size()) ? all[index] : nullptr;
    }
};

using SceneFileLoad = SceneFileFixture;

TEST_F(SceneFileLoad, ObjectsComponentsAndFieldValues) {
    LogCapture log;
    SceneFile::Result result = SceneFile::LoadText(labScene, "lab.json");
    EXPECT_TRUE(result);
    // An empty log means the sample loads without even a warning, which the later tests build on.
    EXPECT_EQ(log.All(), "");
    EXPECT_EQ(scene().name(), "Lab");
    // The template "Proton" is not counted, since templates never become roots of the scene.
    ASSERT_EQ(scene().roots().size(), 2u);
    SceneObject* root = scene().Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(root->tag, "Player");
    EXPECT_EQ(root->transform()->localPosition(), Host::Vector3(1, 2, 3));
    EXPECT_EQ(root->transform()->localScale(), Host::Vector3(2, 2, 2));
    EXPECT_FALSE(scene().Find("Root/Child")->activeSelf());

    Widget* w = WidgetAt("Root");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->count, 3);
    EXPECT_EQ(w->speed, 1.5f);
    EXPECT_TRUE(w->on);
    EXPECT_EQ(w->label, "hi");
    EXPECT_EQ(w->offset, Host::Vector3(1, 2, 3));
    // The file gives three numbers, and the missing alpha becomes 1.
    EXPECT_EQ(w->tint, (Host::Color{1, 0, 0, 1}));
    EXPECT_EQ(w->shape, Shape::Disc);
    EXPECT_TRUE(w->enabled());
    EXPECT_FALSE(WidgetAt("Root", 1)->enabled());
}

TEST_F(SceneFileLoad, ReferencesResolveOnceEveryObjectExists) {
    ASSERT_TRUE(SceneFile::LoadText(labScene, "lab.json"));
    Widget* w = WidgetAt("Root");
    SceneObject* leaf = scene().Find("Last/Leaf");
    SceneObject* child = scene().Find("Root/Child");
    EXPECT_EQ(w->target.get(), leaf) << "a reference to a later object";
    EXPECT_EQ(w->buddy.get(), child->GetComponent<Gadget>());
    EXPECT_EQ(w->where.get(), leaf->transform()) << "without '#': the first component of the field's type";
    ASSERT_EQ(w->items.size(), 3u);
    EXPECT_EQ(w->items[0].get(), scene().Find("Root"));
    EXPECT_EQ(w->items[1].get(), child);
    EXPECT_EQ(w->items[2].get(), nullptr);
    // The template lives in its own store, not in the scene, so the reference is compared with the
    // child found there.
    SceneObject* proton = Host::Templates::Find("Proton");
    ASSERT_NE(proton, nullptr);
    EXPECT_EQ(w->prefab.get(), proton->Find("Core"));
    // The path has no "#", so the field's type Widget decides. The child has only a Gadget, which
    // qualifies as a subclass.
    EXPECT_EQ(WidgetAt("Root", 1)->buddy.get(), child->GetComponent<Gadget>());
}

TEST_F(SceneFileLoad, RootsJoinTheSceneBeforeTheFirstAwake) {
    ASSERT_TRUE(SceneFile::LoadText(labScene, "lab.json"));
    // Hierarchy order; the inactive child is not awoken; templates never are.
    EXPECT_EQ(awakeLog, (std::vector<std::string>{"Root (Last exists)", "Root (Last exists)",
                                                  "Last/Leaf (Last exists)"}));
}

TEST_F(SceneFileLoad, TemplatesStayAsleepInTheStore) {
    ASSERT_TRUE(SceneFile::LoadText(labScene, "lab.json"));
    ASSERT_EQ(Host::Templates::All().size(), 1u) << "the scene's roots left the store";
    SceneObject* proton = Host::Templates::Find("Proton");
    // With no scene, a template cannot be found by scene lookups and its components stay unawoken.
    EXPECT_EQ(proton->scene(), nullptr);
    auto* tw = proton->GetComponent<Widget>();
    EXPECT_FALSE(tw->awoken());
    EXPECT_EQ(tw->target.get(), proton->Find("Core"));

    SceneObject* clone = Host::Instantiate(proton);
    // The reference pointed into the template's own tree, so the copy must point at the copy's
    // "Core" and not at the template's.
    EXPECT_EQ(clone->GetComponent<Widget>()->target.get(), clone->Find("Core"));
    EXPECT_EQ(clone->GetComponent<Widget>()->count, 9);

    // Loading again replaces the template of the same name.
    ASSERT_TRUE(SceneFile::LoadText(labScene, "lab.json"));
    EXPECT_EQ(Host::Templates::All().size(), 1u);
    EXPECT_NE(Host::Templates::Find("Proton"), nullptr);
}

TEST_F(SceneFileLoad, SingleReplacesTheSceneAdditiveJoinsIt) {
    SceneObject* old = SceneObject::Create("Old");
    // Without a mode argument the load replaces the scene, so "Old" disappears. The file gives no
    // name either, so the scene is called "Scene".
    ASSERT_TRUE(SceneFile::LoadText(R"({"objects": [{"name": "A"}]})", "a.json"));
    EXPECT_EQ(scene().Find("Old"), nullptr);
    EXPECT_EQ(scene().name(), "Scene");
    (void)old;

    const char* additive = R"({"objects": [{"name": "B", "components": [
        {"type": "SceneFileTest.Widget", "fields": {"target": "A"}}]}]})";
    ASSERT_TRUE(SceneFile::LoadText(additive, "b.json", SceneFile::Mode::Additive));
    ASSERT_NE(scene().Find("A"), nullptr);
    EXPECT_EQ(WidgetAt("B")->target.get(), scene().Find("A")) << "additive loads see the scene's objects";
}

// ---- round trip ----------------------------------------------------------------------------------------

TEST_F(SceneFileLoad, SavedSceneLoadsBackTheSame) {
    ASSERT_TRUE(SceneFile::LoadText(labScene, "lab.json"));
    // A non-zero value, so that the 0 seen after loading shows that the field was left out of the
    // file.
    WidgetAt("Root")->cache = 5;
    scene().Find("Root")->transform()->setLocalRotation(Host::Math::Euler({0, 90, 0}));
    // Taken before the reset, to be compared with a save made after loading. Equal text covers the
    // whole scene, including parts that the separate checks below do not look at.
    std::string first = SceneFile::SaveText();

    std::string path = ::testing::TempDir() + "SceneFileRoundTrip.json";
    ASSERT_TRUE(SceneFile::Save(path));
    // Clears the world so that nothing from the first load can satisfy the checks below; what they
    // find must come from the file.
    Host::World::Reset();
    LogCapture log;
    ASSERT_TRUE(SceneFile::Load(path));
    std::remove(path.c_str());
    EXPECT_EQ(log.All(), "");
    EXPECT_EQ(SceneFile::SaveText(), first);

    Widget* w = WidgetAt("Root");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cache, 0) << "not stored";
    EXPECT_EQ(w->label, "hi");
    EXPECT_EQ(w->target.get(), scene().Find("Last/Leaf"));
    EXPECT_EQ(w->buddy.get(), scene().Find("Root/Child")->GetComponent<Gadget>());
    EXPECT_EQ(w->where.get(), scene().Find("Last/Leaf")->transform());
    EXPECT_EQ(w->prefab.get(), Host::Templates::Find("Proton")->Find("Core"));
    EXPECT_FALSE(WidgetAt("Root", 1)->enabled());
    ASSERT_NE(w->wave, nullptr) << "a shared object whose reference is empty";
    EXPECT_EQ(w->wave->amplitude, 2.0f);
    EXPECT_FALSE(scene().Find("Root/Child")->activeSelf());
    // The angle passes through a quaternion, so it is compared with a tolerance instead of
    // exactly.
    EXPECT_NEAR(scene().Find("Root")->transform()->eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(SceneFileLoad, SaveWarnsAboutReferencesThatCannotBeToldApart) {
    SceneObject* a = SceneObject::Create("Twin");
    SceneObject* b = SceneObject::Create("Twin");
    // Both objects have the path "Twin", so a saved reference to b could just as well load as a.
    // Saving goes on, but warns once and names the path.
    a->AddComponent<Widget>()->target = b;
    LogCapture log;
    SceneFile::SaveText();
    ASSERT_EQ(log.Warnings().size(), 1u) << log.All();
    EXPECT_NE(log.Warnings()[0].find("'Twin'"), std::string::npos) << log.Warnings()[0];
}

// ---- bad input -----------------------------------------------------------------------------------------

struct BadInput {
    const char* name;
    const char* text;
    const char* message; // the one error (or warning) expected
    bool warning;
};

const BadInput badInputs[] = {
    {"syntax error", "{\n  \"objects\": [\n    {\"name\": \"A\" \"x\"}\n  ]\n}",
     "SceneFile: bad.json:3:20: syntax error while parsing object", false},
    {"unknown component type",
     R"({"objects": [{"name": "Survivor"}, {"name": "Root", "children": [{"name": "Child", "components": [
        {"type": "Nope.Gizmo", "fields": {"x": 1}},
        {"type": "SceneFileTest.Widget", "fields": {"count": 4}}]}]}]})",
     "SceneFile: bad.json: Root/Child: unknown component type 'Nope.Gizmo'", false},
    {"missing object",
     R"({"objects": [{"name": "Survivor"}, {"name": "Root", "components": [
        {"type": "SceneFileTest.Widget", "fields": {"target": "Root/Nowhere", "count": 4}}]}]})",
     "SceneFile: bad.json: Root: field 'target' of SceneFileTest.Widget: missing object 'Root/Nowhere'",
     false},
    {"missing component",
     R"({"objects": [{"name": "Survivor"}, {"name": "Root", "components": [
        {"type": "SceneFileTest.Widget", "fields": {"buddy": "Survivor#SceneFileTest.Gadget", "count": 4}}]}]})",
     "SceneFile: bad.json: Root: field 'buddy' of SceneFileTest.Widget: missing object "
     "'Survivor#SceneFileTest.Gadget'",
     false},
    {"wrong value type",
     R"({"objects": [{"name": "Survivor"}, {"name": "Root", "components": [
        {"type": "SceneFileTest.Widget", "fields": {"label": 12, "count": 4}}]}]})",
     "SceneFile: bad.json: Root: field 'label' of SceneFileTest.Widget: type must be string, but is number",
     false},
    {"short vector",
     R"({"objects": [{"name": "Survivor"}, {"name": "Root", "components": [
        {"type": "SceneFileTest.Widget", "fields": {"offset": [7, 7], "count": 4}}]}]})",
     "SceneFile: bad.json: Root: field 'offset' of SceneFileTest.Widget: ", false},
    {"number out of range",
     R"({"objects": [{"name": "Survivor"}, {"name": "Root", "components": [
        {"type": "SceneFileTest.Widget", "fields": {"speed": 1e300, "count": 4}}]}]})",
     "SceneFile: bad.json: Root: field 'speed' of SceneFileTest.Widget: value 1e+300 is out of range", false},
    {"fraction for an integer",
     R"({"objects": [{"name": "Survivor"}, {"name": "Root", "components": [
        {"type": "SceneFileTest.Widget", "fields": {"shape": 2.5, "count": 4.0}}]}]})",
     "SceneFile: bad.json: Root: field 'shape' of SceneFileTest.Widget: value 2.5 is not a whole number",
     false},
    {"bad template reference",
     R"({"objects": [{"name": "Survivor"}, {"name": "Root", "components": [
        {"type": "SceneFileTest.Widget", "fields": {"prefab": "@Proton", "count": 4}}]}]})",
     "SceneFile: bad.json: Root: field 'prefab' of SceneFileTest.Widget: missing object '@Proton'", false},
    {"unknown field",
     R"({"objects": [{"name": "Survivor"}, {"name": "Root", "components": [
        {"type": "SceneFileTest.Widget", "fields": {"colour": 1, "count": 4}}]}]})",
     "SceneFile: bad.json: Root: SceneFileTest.Widget has no stored field 'colour'", true},
    {"not stored field",
     R"({"objects": [{"name": "Survivor"}, {"name": "Root", "components": [
        {"type": "SceneFileTest.Widget", "fields": {"cache": 1, "count": 4}}]}]})",
     "SceneFile: bad.json: Root: SceneFileTest.Widget has no stored field 'cache'", true},
};

class SceneFileBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(SceneFileBadInput, OneMessageAndTheRestLoads) {
    const BadInput& row = GetParam();
    LogCapture log;
    SceneFile::Result result = SceneFile::LoadText(row.text, "bad.json");
    // A row expects either one error or one warning, and the other list must stay empty, so a
    // mistake reported at both levels fails the test.
    const auto expected = row.warning ? log.Warnings() : log.Errors();
    const auto other = row.warning ? log.Errors() : log.Warnings();
    ASSERT_EQ(expected.size(), 1u) << log.All();
    EXPECT_TRUE(other.empty()) << log.All();
    EXPECT_NE(expected[0].find(row.message), std::string::npos) << expected[0];
    EXPECT_EQ(result.errors, row.warning ? 0 : 1);
    EXPECT_EQ(result.warnings, row.warning ? 1 : 0);
    // A syntax error stops the load before any object is made, so the checks on surviving content
    // do not apply to this row.
    if (std::string(row.name) == "syntax error") {
        EXPECT_FALSE(result.parsed);
        EXPECT_TRUE(Host::Scene::Active().roots().empty());
        return;
    }
    EXPECT_NE(Host::Scene::Active().Find("Survivor"), nullptr);
    // The row with the unknown component type puts its Widget on a child object, while the others
    // put it on Root, so the child is tried first.
    SceneObject* withWidget = Host::Scene::Active().Find("Root/Child");
    if (!withWidget) withWidget = Host::Scene::Active().Find("Root");
    ASSERT_NE(withWidget, nullptr);
    auto* w = withWidget->GetComponent<Widget>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->count, 4) << "the other fields still load";
    // Holds for each row that gets here: the short vector is refused whole instead of filling two
    // of three parts, and the other rows do not set the offset. The label check below works the
    // same way for the number given as text.
    EXPECT_EQ(w->offset, Host::Vector3(0)) << "a bad value leaves the field as it was";
    EXPECT_EQ(w->label, "");
}

INSTANTIATE_TEST_SUITE_P(SceneFile, SceneFileBadInput, ::testing::ValuesIn(badInputs),
                         [](const ::testing::TestParamInfo<BadInput>& info) {
                             // Test names may not contain spaces, so "unknown field" becomes
                             // "unknown_field".
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

// Lines and columns count from 1, and the column is that of the last character read. In the second
// row the stray "}" is character 14, and in the last the number 1e999 ends at column 11. Where the
// input ends early, as after "[", the column is one past the end.
TEST(SceneFileErrors, LineAndColumnAcrossLines) {
    struct Row {
        const char* text;
        const char* where;
    } rows[] = {{"[", "f.json:1:2:"},
                {"{\"objects\": [}", "f.json:1:14:"},
                {"{\n\n   nul", "f.json:3:7:"},
                {"{\n \"a\": 1e999}", "f.json:2:11: number overflow"}};
    for (auto& row : rows) {
        SCOPED_TRACE(row.text);
        LogCapture log;
        SceneFile::LoadText(row.text, "f.json");
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(row.where), std::string::npos) << log.Errors()[0];
    }
}

// Each row is valid JSON with the wrong shape, so the message comes from the scene loader and
// gives a path instead of a line. An object without a name is given by its position, as in
// "A/children[0]".
TEST(SceneFileErrors, StructureMistakesAreReportedOnce) {
    struct Row {
        const char* text;
        const char* message;
    } rows[] = {
        {"[1, 2]", "f.json: a scene file holds one JSON object"},
        {R"({"objects": {}})", "f.json: 'objects' must be an array"},
        {R"({"objects": [{"name": "A", "children": [{"active": true}]}]})",
         "f.json: A/children[0]: the object has no name"},
        {R"({"objects": [{"name": "A", "active": 1}]})", "f.json: A: 'active' must be true or false"},
        {R"({"objects": [{"name": "A", "layer": 40}]})",
         "f.json: A: 'layer' must be an integer from 0 to 31"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Host.Transform"}]}]})",
         "f.json: A: not a component type 'Host.Transform'"},
        {R"({"objects": [{"name": "A", "transform": {"localPosition": "up"}}]})",
         "f.json: A: field 'localPosition' of Host.Transform: "},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.text);
        // Each row starts from an empty world, and the capture begins after the reset so that only
        // messages from the load are counted.
        Host::World::Reset();
        LogCapture log;
        SceneFile::LoadText(row.text, "f.json");
        ASSERT_EQ(log.Errors().size(), 1u) << log.All();
        EXPECT_NE(log.Errors()[0].find(row.message), std::string::npos) << log.Errors()[0];
    }
}

// A huge text from a file is quoted in part: a log line stays short whatever the file holds.
TEST(SceneFileErrors, HugeTextsAreClippedInMessages) {
    const std::string huge(10 * 1024 * 1024, 'x');
    // Puts the 10 MiB text in each place a message might quote: a component type, an object name,
    // an unknown key, a reference, a field name, an entry that is not an object, and a string that
    // never closes.
    const std::string cases[] = {
        R"({"objects": [{"name": "A", "components": [{"type": ")" + huge + R"("}]}]})",
        R"({"objects": [{"name": ")" + huge + R"(", "layer": 40}]})",
        R"({"objects": [{"name": "A", ")" + huge + R"(": 1}]})",
        R"({"objects": [{"name": "A", "components": [{"type": "SceneFileTest.Widget", "fields": {"target": ")" +
            huge + R"("}}]}]})",
        R"({"objects": [{"name": "A", "components": [{"type": "SceneFileTest.Widget", "fields": {")" + huge +
            R"(": 1}}]}]})",
        R"({"objects": [")" + huge + R"(" ]})",
        "{\"objects\": [\"" + huge, // the parser quotes the text it last read
    };
    for (const auto& text : cases) {
        // Only the first 60 characters are traced, since a failure would otherwise print the whole
        // text.
        SCOPED_TRACE(text.substr(0, 60));
        Host::World::Reset();
        LogCapture log;
        SceneFile::LoadText(text, "f.json");
        // Makes sure something was logged, because the length check in the loop below would pass
        // on an empty log.
        EXPECT_FALSE(log.All().empty());
        for (const auto& m : log.messages) {
            if (m.type == Host::LogType::Error || m.type == Host::LogType::Warning) {
                EXPECT_LT(m.text.size(), 1000u) << m.text.substr(0, 200);
            }
        }
    }
}

TEST(HostLog, ClipKeepsShortTextAndCutsLongTextAtACharacter) {
    EXPECT_EQ(Host::Log::Clip("short"), "short");
    // The limit counts the bytes kept, while the number in brackets is the full size of the text.
    // The marker is added on top of the limit.
    EXPECT_EQ(Host::Log::Clip("abcdef", 3), "abc... (6 bytes)");
    // "é" is two bytes: a cut inside it moves before it.
    EXPECT_EQ(Host::Log::Clip("a\xC3\xA9z", 2), "a... (4 bytes)");
    LogCapture log;
    Host::Log::SetEcho(false);
    Host::Log::Error(std::string(100000, 'y'));
    Host::Log::SetEcho(true);
    ASSERT_EQ(log.Errors().size(), 1u);
    // The extra 32 leaves room for the clip marker: "... (100000 bytes)" takes 18 characters.
    EXPECT_LE(log.Errors()[0].size(), Host::Log::MaxLine + 32);
}

TEST(SceneFileErrors, MissingFileAndDeepNesting) {
    LogCapture log;
    EXPECT_FALSE(SceneFile::Load("/nonexistent/scene.json").parsed);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("/nonexistent/scene.json"), std::string::npos);

    // Builds 300 objects, each the only child of the one before, around a last one named "end".
    // The first loop opens the levels and the second closes them, so the text stays valid JSON.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += R"({"name": "n", "children": [)";
    deep += "{\"name\": \"end\"}";
    for (int i = 0; i < 300; ++i)
        deep += "]}";
    // Drops the error about the missing file, so that the count below covers only the deep scene.
    log.messages.clear();
    SceneFile::Result r = SceneFile::LoadText(R"({"objects": [)" + deep + "]}", "deep.json");
    EXPECT_TRUE(r.parsed);
    // The nesting is reported once, not once per level. The text still counts as parsed, and the
    // outermost object stays in the scene.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(Host::Scene::Active().roots().size(), 1u);
}

} // namespace
