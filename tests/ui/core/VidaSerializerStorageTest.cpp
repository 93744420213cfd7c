// Saving the toolkit's registry data with a scene and loading it back: styles, list contents,
// dropdown summaries, preselections and the links that point items at registered styles; deleted
// collections stay deleted; bytes from outside are refused with one error per array.
#include "ui/core/VidaSerializer.h"

#include "framework/log/LogManager.h"
#include "framework/log/LogTestSupport.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "ui/controls/list/ImageItem.h"
#include "ui/controls/list/KeyValueItem.h"
#include "ui/controls/list/ValueItem.h"
#include "ui/core/Vida.h"
#include "ui/core/VidaSerializerGraph.h"
#include "ui/core/sequences/ObjectBytes.h"
#include "ui/core/styles/ImageStyle.h"
#include "ui/core/styles/StyleResources.h"
#include "ui/core/styles/TextStyle.h"

#include <gtest/gtest.h>

namespace {

using namespace Halcyra::UI;
using namespace Halcyra::UI::List;
namespace Graph = Halcyra::UI::SerializerGraph;
namespace StoredBytes = Halcyra::Sequences::ObjectBytes;

// Records what is logged during a test. The logger joins the shared list of active logs in SetUp
// and must leave it in TearDown, or later tests would keep writing to it.
struct VidaSerializerStorage : ::testing::Test {
    std::shared_ptr<LogTest::RecordingLogger> log = std::make_shared<LogTest::RecordingLogger>();
    void SetUp() override { Halcyra::Log::LogManager::ActiveLogs.push_back(log); }
    void TearDown() override { std::erase(Halcyra::Log::LogManager::ActiveLogs, log); }

    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (auto& c : log->calls)
            if (c.level == Halcyra::Log::LogVerbosity::Error) out.push_back(c.formatted);
        return out;
    }
    // Saves the scene and loads the text back in its place.
    static void SaveAndReload() {
        // Loading replaces the scene along with its serializer, so references to the old one must
        // not be used afterwards; the tests fetch Vida::serializer() again. A failed assertion
        // here leaves this helper but not the calling test.
        std::string text = Host::SceneFile::SaveText();
        ASSERT_TRUE(Host::SceneFile::LoadText(text, "saved.json"));
    }
};

// Two text styles, an image style, two lists, a dropdown summary and a preselection.
struct AuthoredScene {
    // The creation order matters: the names of the text styles are later expected as Title, then
    // Body.
    std::shared_ptr<TextStyle> title = Vida::CreateStyle<TextStyle>("Title");
    std::shared_ptr<TextStyle> body = Vida::CreateStyle<TextStyle>("Body");
    std::shared_ptr<ImageStyle> icon = Vida::CreateStyle<ImageStyle>("Icon");
    std::shared_ptr<KeyValueItem<std::string>> pair = std::make_shared<KeyValueItem<std::string>>("pair");
    std::shared_ptr<ValueItem<int>> number = std::make_shared<ValueItem<int>>("number");
    std::shared_ptr<ImageItem> picture = std::make_shared<ImageItem>("picture");
    std::shared_ptr<ValueItem<std::string>> summary = std::make_shared<ValueItem<std::string>>("summary");

    AuthoredScene() {
        title->fontSize = 48;
        // As the authoring tools store a style's colour.
        std::string error;
        // The colour is set through its stored bytes, not through the color field, so the test
        // covers turning bytes into a colour on load. Bytes refer to no scene object, so the
        // resolver can return null.
        Host::Reflect::Registry::Of(typeid(TextStyle))
            ->FindField("colorBytes")
            ->load(
                title.get(), nlohmann::json(StyleResources::WriteColor({0.2f, 0.4f, 0.6f, 1})),
                [](const std::string&, const std::string&) -> Host::Object* { return nullptr; }, error);
        body->lineSpacing = 1.5f;
        icon->preserveAspect = true;
        pair->key = "Iron";
        pair->value = "Fe";
        pair->keyStyle = title; // registered: re-pointed after loading
        pair->division = 0.3f;
        number->value = 26;
        number->valueStyle = body;
        picture->imageStyle = icon;
        summary->value = "Pick one";
        VidaSerializer& s = *Vida::serializer();
        // The numbers 10, 11 and 12 are the keys under which the lists and the dropdown summary
        // are kept; the same key 10 ties the preselection and the view counts to the first list.
        s.listItems[10] = {pair, number};
        s.listItems[11] = {picture};
        s.abstractItems[12] = summary;
        // A preselection holds item ids, not pointers, so it is valid after loading only if the
        // items keep their ids.
        s.preselectedItems[10] = {number->id()};
        s.listViews[10][typeid(KeyValueView)] = 3;
        s.listViews[10][typeid(ValueView)] = 1;
    }
};

// Everything stored of the collections, for comparing before and after.
std::vector<std::vector<uint8_t>> Stored(const VidaSerializer& s) {
    // Every collection is written on its own, with no shared object table. The bytes then depend
    // on the contents alone, and equal bytes before and after mean equal stored fields.
    return {Graph::WriteTextStyles(s.textStyles),       Graph::WriteImageStyles(s.imageStyles),
            Graph::WriteListViews(s.listViews),         Graph::WriteListItems(s.listItems),
            Graph::WriteAbstractItems(s.abstractItems), Graph::WritePreselectedItems(s.preselectedItems)};
}

TEST_F(VidaSerializerStorage, ASavedSceneLoadsBackWithTheSameStylesListsAndLinks) {
    AuthoredScene authored;
    auto before = Stored(*Vida::serializer());
    // Copied now, to compare with the id of the separate item object that loading creates.
    int32_t pairId = authored.pair->id();
    SaveAndReload();

    VidaSerializer& s = *Vida::serializer();
    EXPECT_EQ(Stored(s), before) << "every stored field is equal";
    EXPECT_EQ(Vida::GetStyleNames<TextStyle>(), (std::vector<std::string>{"Title", "Body"}));
    auto title = Vida::GetStyle<TextStyle>("Title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->fontSize, 48);
    EXPECT_EQ(title->color, (Host::Color{0.2f, 0.4f, 0.6f, 1})) << "the colour comes back from its bytes";

    ASSERT_EQ(s.listItems[10].size(), 2u);
    auto pair = std::dynamic_pointer_cast<KeyValueItem<std::string>>(s.listItems[10][0]);
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->id(), pairId);
    EXPECT_EQ(pair->key, "Iron");
    // This compares pointers, not contents. An equal copy of the style would fail, and later edits
    // to the registered style would not show in the item.
    EXPECT_EQ(pair->keyStyle, title) << "the very registered style object";
    auto number = std::dynamic_pointer_cast<ValueItem<int>>(s.listItems[10][1]);
    ASSERT_TRUE(number);
    EXPECT_EQ(number->valueStyle, Vida::GetStyle<TextStyle>("Body"));
    auto picture = std::dynamic_pointer_cast<ImageItem>(s.listItems[11][0]);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->imageStyle, Vida::GetStyle<ImageStyle>("Icon"));
    ASSERT_TRUE(s.abstractItems[12]);
    EXPECT_EQ(s.abstractItems[12]->value, "Pick one");
    EXPECT_EQ(s.preselectedItems[10], std::vector<int32_t>{number->id()});
    EXPECT_EQ((s.listViews[10][typeid(KeyValueView)]), 3);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(VidaSerializerStorage, StyleLinksNameEveryHeldStyleOfListAndSummaryItems) {
    AuthoredScene authored;
    // The summary gets a style as well, because links are written for dropdown summaries and not
    // just for list items.
    authored.summary->valueStyle = authored.body;
    // Fields holding no style have no link (items make default styles of their own: emptied here).
    authored.pair->valueStyle = nullptr;
    authored.pair->backgroundStyle = authored.number->backgroundStyle = authored.summary->backgroundStyle =
        nullptr;
    VidaSerializer& s = *Vida::serializer();
    // Runs the step that fills the byte arrays, so the links can be read back without saving the
    // scene.
    s.OnBeforeSerialize();
    std::string error;
    auto text = Graph::ReadTextLinks(s.itemTextStylesBytes, error);
    auto image = Graph::ReadImageLinks(s.itemImageStylesBytes, error);
    ASSERT_TRUE(text && image) << error;
    // A link names the class that declares the field, which may be a base of the item's class.
    // Looking the owner up keeps the expectation right if a field moves within the hierarchy.
    auto declaring = [](const std::type_info& type, const char* field) {
        return Host::Reflect::Registry::Of(type)->FindField(field)->owner->fullName;
    };
    using Link = VidaSerializer::StyleLink;
    // A link consists of the declaring class, the field and the style's registered name, grouped
    // under the item's id. Picture holds no text style and so does not appear here.
    const Graph::TextLinks expectedText{
        {authored.pair->id(),
         {Link{{declaring(typeid(KeyValueItem<std::string>), "keyStyle"), "keyStyle"}, "Title"}}},
        {authored.number->id(),
         {Link{{declaring(typeid(ValueItem<int>), "valueStyle"), "valueStyle"}, "Body"}}},
        {authored.summary->id(),
         {Link{{declaring(typeid(ValueItem<std::string>), "valueStyle"), "valueStyle"}, "Body"}}},
    };
    EXPECT_EQ(*text, expectedText);
    const Graph::TextLinks expectedImage{
        {authored.picture->id(), {Link{{declaring(typeid(ImageItem), "imageStyle"), "imageStyle"}, "Icon"}}}};
    EXPECT_EQ(*image, expectedImage);
}

TEST_F(VidaSerializerStorage, DeletedStylesAndItemsStayDeletedAfterTheNextLoad) {
    AuthoredScene authored;
    // The first reload fills the byte arrays from a save. If the next save skipped emptied
    // collections, those older bytes would bring the deleted entries back.
    SaveAndReload();
    VidaSerializer& s = *Vida::serializer();
    ASSERT_TRUE(Vida::RemoveStyle<ImageStyle>("Icon"));
    s.listItems.clear();
    s.preselectedItems.clear();
    SaveAndReload();
    EXPECT_TRUE(Vida::GetStyleNames<ImageStyle>().empty());
    EXPECT_TRUE(Vida::serializer()->listItems.empty());
    EXPECT_TRUE(Vida::serializer()->preselectedItems.empty());
    EXPECT_EQ(Vida::GetStyleNames<TextStyle>().size(), 2u) << "what was kept comes back";
}

TEST_F(VidaSerializerStorage, ObjectsSharedInOneArrayAreSharedAgain) {
    VidaSerializer& s = *Vida::serializer();
    // This style is not registered, so no link by name can restore it; the sharing must come from
    // the stored bytes themselves.
    auto shared = std::make_shared<TextStyle>("unregistered");
    auto a = std::make_shared<ValueItem<int>>("a");
    auto b = std::make_shared<ValueItem<int>>("b");
    a->valueStyle = shared;
    b->valueStyle = shared;
    s.listItems[1] = {a};
    s.listItems[2] = {b, a}; // the same item in two lists
    std::string error;
    // A plain round trip through bytes, with no scene and no re-linking, shows what one array
    // preserves by itself.
    auto read = Graph::ReadListItems(Graph::WriteListItems(s.listItems), error);
    ASSERT_TRUE(read) << error;
    auto ra = std::dynamic_pointer_cast<ValueItem<int>>((*read)[1][0]);
    auto rb = std::dynamic_pointer_cast<ValueItem<int>>((*read)[2][0]);
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(ra->valueStyle, rb->valueStyle);
    // The item listed twice must come back as one object, so an edit made through list 2 is seen
    // through list 1.
    EXPECT_EQ((*read)[2][1], (*read)[1][0]);
}

TEST_F(VidaSerializerStorage, ObjectsSharedAcrossArraysAreSharedAgain) {
    VidaSerializer& s = *Vida::serializer();
    auto registered = Vida::CreateStyle<TextStyle>("Registered");
    // Used by a list item and by a summary, which are stored in different arrays. The size of 21
    // identifies it after loading.
    auto loose = std::make_shared<TextStyle>("unregistered");
    loose->fontSize = 21;
    auto item = std::make_shared<KeyValueItem<std::string>>("item");
    item->keyStyle = loose;
    auto summary = std::make_shared<ValueItem<std::string>>("summary");
    summary->valueStyle = loose;
    auto other = std::make_shared<ValueItem<std::string>>("other");
    other->valueStyle = registered; // summaries are not re-linked: only identity brings it back
    s.listItems[1] = {item};
    s.abstractItems[2] = summary;
    s.abstractItems[3] = other;
    SaveAndReload();
    VidaSerializer& loaded = *Vida::serializer();
    auto loadedItem = std::dynamic_pointer_cast<KeyValueItem<std::string>>(loaded.listItems[1][0]);
    ASSERT_TRUE(loadedItem && loaded.abstractItems[2] && loaded.abstractItems[3]);
    ASSERT_TRUE(loadedItem->keyStyle);
    EXPECT_EQ(loadedItem->keyStyle->fontSize, 21);
    // Both arrays must point at one object, which takes a table of objects common to the whole
    // save and load.
    EXPECT_EQ(loaded.abstractItems[2]->valueStyle, loadedItem->keyStyle) << "one unregistered style";
    EXPECT_EQ(loaded.abstractItems[3]->valueStyle, Vida::GetStyle<TextStyle>("Registered"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(VidaSerializerStorage, OnlyTheFirstItemWithALinkedIdIsRelinkedAndUnknownStylesAreLeft) {
    VidaSerializer& s = *Vida::serializer();
    auto registered = Vida::CreateStyle<TextStyle>("Registered");
    auto first = std::make_shared<ValueItem<int>>("first");
    auto twin = std::make_shared<ValueItem<int>>("twin");
    auto orphan = std::make_shared<ValueItem<int>>("orphan");
    first->valueStyle = registered;
    // Another object of the same name: sharing by identity cannot make it the registered one.
    twin->valueStyle = std::make_shared<TextStyle>("Registered");
    orphan->valueStyle = std::make_shared<TextStyle>("Gone");
    orphan->valueStyle->fontSize = 13;
    // Ids are given out by the code, so the duplicate is forced through reflection. Twin now
    // carries the same id as first.
    Host::Reflect::Registry::Of(typeid(ItemBase))->FindField("id")->set(twin.get(), first->id());
    // First stands in list 1 and twin in list 2, so first is met earlier and takes the link.
    // Orphan's link names a style that is not registered.
    s.listItems[1] = {first, orphan};
    s.listItems[2] = {twin};
    SaveAndReload();
    VidaSerializer& loaded = *Vida::serializer();
    auto again = Vida::GetStyle<TextStyle>("Registered");
    EXPECT_EQ(std::dynamic_pointer_cast<ValueItem<int>>(loaded.listItems[1][0])->valueStyle, again);
    auto loadedTwin = std::dynamic_pointer_cast<ValueItem<int>>(loaded.listItems[2][0]);
    EXPECT_NE(loadedTwin->valueStyle, again) << "a second item with the same id keeps its loaded copy";
    EXPECT_EQ(loadedTwin->valueStyle->name, "Registered");
    auto loadedOrphan = std::dynamic_pointer_cast<ValueItem<int>>(loaded.listItems[1][1]);
    EXPECT_EQ(loadedOrphan->valueStyle->name, "Gone") << "a link to an unregistered style leaves the field";
    EXPECT_EQ(loadedOrphan->valueStyle->fontSize, 13);
}

TEST_F(VidaSerializerStorage, AuthoredItemIdsAreNotHandedOutAgainAfterAReload) {
    AuthoredScene authored;
    // The ids are copied before the reload, which replaces the items.
    std::vector<int32_t> held{authored.pair->id(), authored.number->id(), authored.picture->id(),
                              authored.summary->id()};
    SaveAndReload();
    // Six draws against four held ids give a counter that started over room to run into one of
    // them.
    for (int i = 0; i < 6; ++i) {
        int32_t id = Vida::GetID();
        EXPECT_EQ(std::count(held.begin(), held.end(), id), 0) << id;
    }
}

// ---- bytes from outside ------------------------------------------------------------------------------

StoredBytes::Node Root(const std::string& collection, StoredBytes::Array entries, int32_t version = 1) {
    // Builds the outer object of a stored collection by hand: a class name such as
    // Halcyra.UI.VidaSerializer.ListItems, then the version and the entries. Version 1 is the
    // default; version 2 marks arrays whose object ids are shared across one save.
    StoredBytes::ObjectNode root;
    root.className = "Halcyra.UI.VidaSerializer." + collection;
    root.fields.emplace_back("version", StoredBytes::Node(version));
    root.fields.emplace_back("entries", StoredBytes::Node(std::move(entries)));
    return StoredBytes::Node(std::move(root));
}
StoredBytes::Node Object(const std::string& cls,
                         std::vector<std::pair<std::string, StoredBytes::Node>> fields) {
    // Accepts any class name and fields, including ones that the writer would not produce, which
    // is what the refusal cases need.
    StoredBytes::ObjectNode o;
    o.className = cls;
    o.fields = std::move(fields);
    return StoredBytes::Node(std::move(o));
}
// Wraps the items as the contents of list 1.
StoredBytes::Node ItemsEntry(StoredBytes::Array items) {
    return Object("Halcyra.UI.VidaSerializer.ListItems.Entry",
                  {{"list", StoredBytes::Node(int32_t(1))}, {"items", StoredBytes::Node(std::move(items))}});
}

TEST_F(VidaSerializerStorage, BytesThatAreNotTheCollectionAreRefused) {
    auto valid = Graph::WriteListItems({{1, {std::make_shared<ValueItem<int>>("x")}}});
    // Each case departs from a readable array in one respect, from cut-off bytes through wrong
    // classes and references to wrong fields, so a refusal points to one check.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"truncated", std::vector<uint8_t>(valid.begin(), valid.end() - 3)},
        {"wrong root", Graph::WriteTextStyles({})},
        {"a class nobody registered",
         StoredBytes::Write(Root(
             "ListItems", {ItemsEntry({Object("Evil.Payload", {{"$id", StoredBytes::Node(int32_t(1))}})})}))},
        {"a registered class that is no item",
         StoredBytes::Write(
             Root("ListItems",
                  {ItemsEntry({Object("Halcyra.UI.TextStyle", {{"$id", StoredBytes::Node(int32_t(1))}})})}))},
        {"a short class name",
         StoredBytes::Write(Root(
             "ListItems", {ItemsEntry({Object("ImageItem", {{"$id", StoredBytes::Node(int32_t(1))}})})}))},
        {"a reference to nothing read before",
         StoredBytes::Write(
             Root("ListItems", {ItemsEntry({Object("$ref", {{"$id", StoredBytes::Node(int32_t(7))}})})}))},
        {"an unknown field",
         StoredBytes::Write(
             Root("ListItems", {ItemsEntry({Object("Halcyra.UI.List.ImageItem",
                                                   {{"$id", StoredBytes::Node(int32_t(1))},
                                                    {"password", StoredBytes::Node(std::string("x"))}})})}))},
        {"a field of the wrong kind",
         StoredBytes::Write(
             Root("ListItems", {ItemsEntry({Object("Halcyra.UI.List.ValueItem<int>",
                                                   {{"$id", StoredBytes::Node(int32_t(1))},
                                                    {"value", StoredBytes::Node(std::string("many"))}})})}))},
    };
    for (const Case& c : cases) {
        // A new string for every case, so that a message left by an earlier one cannot satisfy the
        // check below.
        std::string error;
        EXPECT_FALSE(Graph::ReadListItems(c.bytes, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST_F(VidaSerializerStorage, AnArrayThatCannotBeReadLeavesItsCollectionEmptyWithOneError) {
    auto* object = Host::SceneObject::Create("Stored");
    // The object is inactive before the component is added, which leaves time to fill the byte
    // arrays; activating it further down starts the load.
    object->SetActive(false);
    auto* s = object->AddComponent<VidaSerializer>();
    s->listItemBytes = {'H', 'B', 1, 7, 0xff, 0xff, 0xff, 0x7f}; // an array claiming 2^31 values
    // A readable array next to the broken one shows that a failure stays within its own
    // collection.
    s->textStyleBytes = Graph::WriteTextStyles({{"Kept", std::make_shared<TextStyle>("Kept")}});
    object->SetActive(true);
    EXPECT_TRUE(s->listItems.empty());
    EXPECT_EQ(s->textStyles.size(), 1u) << "the other arrays still load";
    auto errors = Errors();
    // One error for the one bad array, and it must name the field so that the reader knows which
    // data was lost.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("listItemBytes"), std::string::npos) << errors[0];
}

TEST_F(VidaSerializerStorage, OnlyArraysReadInOneLoadShareTheirObjects) {
    auto style = std::make_shared<TextStyle>("Shared");
    auto item = std::make_shared<ValueItem<int>>("item");
    item->valueStyle = style;
    // Passing the same table to both writers gives the style one id in both arrays. The items'
    // array still carries the style's contents, so it can be read without the styles' array.
    Graph::SharedObjects saved;
    auto styles = Graph::WriteTextStyles({{"Shared", style}}, &saved);
    auto items = Graph::WriteListItems({{1, {item}}}, &saved);
    auto truncated = std::vector<uint8_t>(styles.begin(), styles.end() - 2);
    // An item under the id the style has in the styles' array.
    auto clash = StoredBytes::Write(Root(
        "ListItems",
        {ItemsEntry({Object("Halcyra.UI.List.ValueItem<int>", {{"$id", StoredBytes::Node(int32_t(1))}})})},
        2));
    // The same item under the same id, but in a version 1 array. Its ids count within that array
    // alone, so there is no conflict with the style and it loads.
    auto oldClash = StoredBytes::Write(Root(
        "ListItems",
        {ItemsEntry({Object("Halcyra.UI.List.ValueItem<int>", {{"$id", StoredBytes::Node(int32_t(1))}})})}));
    // The arrays are held by reference and outlive the cases. itemsRead says whether the items
    // load at all; shared says whether the item's style is the very object from the styles' array.
    struct Case {
        const char* what;
        const std::vector<uint8_t>& styles;
        const std::vector<uint8_t>& items;
        bool itemsRead, shared;
    } cases[] = {
        {"one save", styles, items, true, true},
        {"the styles' array refused", truncated, items, true, false},
        {"an id of an object of another class", styles, clash, false, false},
        {"ids of an older array are its own", styles, oldClash, true, false},
    };
    for (const Case& c : cases) {
        // Every case starts with an empty table. One carried over would let an array find objects
        // from an earlier load.
        Graph::SharedObjects load;
        std::string error;
        // The styles are read first, so that their objects are in the table when the items refer
        // to them. If this array is refused, none of its objects may be shared.
        auto readStyles = Graph::ReadTextStyles(c.styles, error, &load);
        auto readItems = Graph::ReadListItems(c.items, error, &load);
        ASSERT_EQ(bool(readItems), c.itemsRead) << c.what << ": " << error;
        // The hand-built arrays hold an item without a style, so there is nothing further to
        // compare for them.
        if (!readItems || c.items != items) continue;
        auto loaded = std::dynamic_pointer_cast<ValueItem<int>>((*readItems)[1][0]);
        ASSERT_TRUE(loaded && loaded->valueStyle) << c.what;
        // Testing readStyles first avoids reaching into a refused result, and makes the outcome
        // false, as expected for the truncated case.
        EXPECT_EQ(readStyles && loaded->valueStyle == readStyles->front().second, c.shared) << c.what;
        EXPECT_EQ(loaded->valueStyle->name, "Shared") << c.what;
    }
}

} // namespace
