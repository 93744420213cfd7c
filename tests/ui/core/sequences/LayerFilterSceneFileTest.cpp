// Layer filters authored in a scene file on real layers: one wired to the next layer's Push runs at the
// end of the first layer's pop; one wired to a method that no longer exists warns once and never fires.
#include "host/LogCapture.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "ui/core/layers/UILayer.h"
#include "ui/core/sequences/LayerFilter.h"
#include "ui/core/sequences/StoredValues.h"
#include "ui/core/transitions/TransitionTestSupport.h"

#include <gtest/gtest.h>

using namespace Halcyra::Sequences;
using Halcyra::UI::UILayer;

namespace {

// Stored bytes for a method that UILayer does not have. Class and signature are the same as for
// the real Push, so the name alone makes the lookup fail.
Bytes PushhMember() {
    ObjectBytes::ObjectNode o;
    o.className = "Halcyra.Sequences.MemberDescriptor";
    o.fields = {
        {"memberType", ObjectBytes::Node(std::int32_t{0})},
        {"className", ObjectBytes::Node(std::string("Halcyra.UI.UILayer"))},
        {"name", ObjectBytes::Node(std::string("Pushh"))},
        {"signature", ObjectBytes::Node(ObjectBytes::Array{std::string("bool"), std::string("bool")})}};
    return ObjectBytes::Write(ObjectBytes::Node(std::move(o)));
}

// One layer object for the canvas's children. The state is stored as a number; 1 makes Detail
// start popped, which the test asserts before it pops Main.
nlohmann::json Layer(const std::string& name, int state, nlohmann::json filters) {
    // The owner path is built from the canvas name, so the layer has to be a direct child of
    // "Menus". Linear movement over 0.25 seconds each way sets the number of frames the test must
    // run.
    nlohmann::json transition = {{"type", "Halcyra.UI.VidaTransitionMatchParent"},
                                 {"fields",
                                  {{"inInterpolator", {{"type", "Halcyra.LinearInterpolator"}}},
                                   {"outInterpolator", {{"type", "Halcyra.LinearInterpolator"}}},
                                   {"inDurationSeconds", 0.25},
                                   {"outDurationSeconds", 0.25},
                                   {"owner", "Menus/" + name}}}};
    nlohmann::json layer = nlohmann::json::object();
    layer["type"] = "Halcyra.UI.UILayer";
    layer["fields"] = {
        {"_state", state}, {"transition", transition}, {"layerSequence", {{"filters", filters}}}};
    nlohmann::json object = nlohmann::json::object();
    object["name"] = name;
    object["rect"] = true;
    object["components"] = nlohmann::json::array({layer});
    return object;
}

// Both filters share the target and the arguments and differ only in event and member, so a
// difference in behaviour can only come from those two. Fields not written here, such as
// functional, keep their defaults.
nlohmann::json PushDetailOn(LayerFilter::LayerEvent event, const Bytes& member) {
    nlohmann::json filter = nlohmann::json::object();
    filter["target"] = "Menus/Detail";
    filter["memberBytes"] = member;
    // Two booleans, to match the two parameters of Push.
    filter["argumentsBytes"] = StoredValues::Write({Value(true), Value(false)});
    filter["layerEvent"] = static_cast<int>(event);
    return filter;
}

} // namespace

TEST(LayerFilter, WiredInASceneFileItPushesTheNextLayerAndAMissingMethodNeverFires) {
    TransitionTest::Scene managers;
    const Bytes push = MemberDescriptor::Method<UILayer>("Push", 2)->ToBytes();
    // The broken filter comes first and listens to the earlier event. If it did fire, Detail would
    // already be moving right after Pop, which the first check below would show.
    nlohmann::json filters =
        nlohmann::json::array({PushDetailOn(LayerFilter::LayerEvent::OnBeginTransitionOut, PushhMember()),
                               PushDetailOn(LayerFilter::LayerEvent::OnEndTransitionOut, push)});
    nlohmann::json canvas = nlohmann::json::object();
    canvas["name"] = "Menus";
    canvas["rect"] = true;
    canvas["components"] =
        nlohmann::json::array({nlohmann::json::object({{"type", "Host.Canvas"}}),
                               nlohmann::json::object({{"type", "Halcyra.UI.VidaCanvas"}})});
    canvas["children"] =
        nlohmann::json::array({Layer("Main", 0, filters), Layer("Detail", 1, nlohmann::json::array())});
    nlohmann::json scene = {{"name", "Menus"}, {"objects", nlohmann::json::array({canvas})}};

    LogCapture console;
    // Loaded additively, so that what the managers object has set up stays in place beside the
    // menu.
    ASSERT_TRUE(Host::SceneFile::LoadText(scene.dump(), "menus.json", Host::SceneFile::Mode::Additive));
    // The whole list is compared, so the broken filter must warn once and the working one not at
    // all.
    EXPECT_EQ(
        console.Texts(Host::LogType::Warning),
        std::vector<std::string>{"Could not find serialized method/field in Halcyra.Sequences.LayerFilter. "
                                 "The filter may have been deleted or its target member changed signature."});
    // Runs one frame before the layers are used, then checks that Detail is still popped, so that
    // the later change can only come from the filter.
    TransitionTest::Scene::Frame(0.1f);
    auto* main = Host::Scene::Active().Find("Menus/Main")->GetComponent<UILayer>();
    auto* detail = Host::Scene::Active().Find("Menus/Detail")->GetComponent<UILayer>();
    ASSERT_EQ(detail->state(), UILayer::State::Popped);

    main->Pop(true);
    EXPECT_EQ(detail->state(), UILayer::State::Popped) << "the filter on the begin of the pop is cleared";
    // A pop of 0.25 seconds takes about three frames of 0.1; the limit of four keeps a pop that
    // never ends from hanging the test. Stopping as soon as Main is popped matters too, because
    // further frames would carry Detail's own push past the Pushing state checked below.
    for (int i = 0; i < 4 && main->state() != UILayer::State::Popped; ++i)
        TransitionTest::Scene::Frame(0.1f);
    ASSERT_EQ(main->state(), UILayer::State::Popped);
    EXPECT_EQ(detail->state(), UILayer::State::Pushing) << "pushed by the filter at the end of the pop";
    EXPECT_TRUE(managers.Errors().empty());
}
