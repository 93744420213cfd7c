// The style registry of the toolkit's front end (Vida) and the image style.
#include "framework/log/LogManager.h"
#include "framework/log/LogTestSupport.h"
#include "host/Reflect.h"
#include "host/render/Material.h"
#include "ui/controls/list/ItemBase.h"
#include "ui/core/Vida.h"
#include "ui/core/styles/ImageStyle.h"
#include "ui/core/styles/StyleResources.h"

#include <gtest/gtest.h>

namespace {

using Halcyra::UI::ImageStyle;
using Halcyra::UI::Vida;
namespace List = Halcyra::UI::List;

// An authored item holding image styles in a public field, a private one and one of another kind.
class StyledItem : public List::ItemBase {
public:
    StyledItem() : ItemBase("styled", 10) {}
    std::shared_ptr<ImageStyle> backgroundStyle;
    // An ordinary public member in C++; it counts as private only through its registration below.
    std::shared_ptr<ImageStyle> hidden;
    // The item is never shown in a list, so it names no view type and SyncTo has nothing to do.
    std::type_index preferredView() const override { return typeid(void); }
    void SyncTo(List::ViewBase*) override {}
};

// Stands for any type Vida keeps no styles of. It needs no members, since the calls must give up
// before they use one.
struct NotAStyle {};

} // namespace

// Relinking finds style fields through this registration, so a field left out here would keep its
// old style after a rename.
HOST_REFLECT(StyledItem, "VidaStylesTest.StyledItem", Halcyra::UI::List::ItemBase) {
    c.Field("backgroundStyle", &StyledItem::backgroundStyle);
    c.Field("hidden", &StyledItem::hidden, Host::Reflect::Private);
}

namespace {

TEST(VidaTest, CreatingAStyleTwiceUnderOneNameGivesNoneTheSecondTime) {
    auto first = Vida::CreateStyle<ImageStyle>("panel");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "panel");
    EXPECT_EQ(first->color, (Host::Color{1, 1, 1, 1}));
    EXPECT_EQ(first->type, Host::Image::Type::Simple);
    EXPECT_TRUE(first->preserveAspect);
    EXPECT_TRUE(first->raycastTarget);
    EXPECT_EQ(first->sprite, nullptr);
    EXPECT_EQ(Vida::CreateStyle<ImageStyle>("panel"), nullptr);
    // The refused second creation must not have replaced the registered object.
    EXPECT_EQ(Vida::GetStyle<ImageStyle>("panel"), first);
    EXPECT_TRUE(Vida::StyleExists<ImageStyle>("panel"));
    EXPECT_FALSE(Vida::StyleExists<ImageStyle>("other"));
}

TEST(VidaTest, StylesAreListedInRegistryOrderAndRemovedByName) {
    // Created in reverse alphabetical order, so a registry that sorted its names would fail the
    // next check.
    auto b = Vida::CreateStyle<ImageStyle>("b");
    auto a = Vida::CreateStyle<ImageStyle>("a");
    EXPECT_EQ(Vida::GetStyleNames<ImageStyle>(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(Vida::GetStyles<ImageStyle>(), (std::vector<std::shared_ptr<ImageStyle>>{b, a}));
    EXPECT_TRUE(Vida::RemoveStyle<ImageStyle>("b"));
    // The result tells whether something was removed, so repeating the call gives false and is not
    // an error.
    EXPECT_FALSE(Vida::RemoveStyle<ImageStyle>("b"));
    EXPECT_EQ(Vida::GetStyleNames<ImageStyle>(), std::vector<std::string>{"a"});
    EXPECT_EQ(Vida::GetStyle<ImageStyle>("b"), nullptr);
    EXPECT_EQ(b->name, "b") << "holders keep the removed style";
}

// The templates accept any type, and for an unsupported one each operation answers with its empty
// result: false, null or an empty list.
TEST(VidaTest, OtherKindsHaveNoRegistry) {
    EXPECT_FALSE(Vida::StyleExists<NotAStyle>("x"));
    EXPECT_EQ(Vida::CreateStyle<NotAStyle>("x"), nullptr);
    EXPECT_EQ(Vida::GetStyle<NotAStyle>("x"), nullptr);
    EXPECT_TRUE(Vida::GetStyles<NotAStyle>().empty());
    EXPECT_TRUE(Vida::GetStyleNames<NotAStyle>().empty());
    EXPECT_FALSE(Vida::RemoveStyle<NotAStyle>("x"));
    EXPECT_EQ((Vida::ChangeStyleName<NotAStyle>("x", "y")), nullptr);
    EXPECT_NE(Vida::serializer(), nullptr) << "every operation makes sure the serializer exists";
}

TEST(VidaTest, RenamingKeepsTheSettingsAndRelinksAuthoredItems) {
    auto old = Vida::CreateStyle<ImageStyle>("old");
    // These settings differ from the defaults of a new style, so finding them after the rename
    // proves that they were copied.
    old->color = {0.2f, 0.3f, 0.4f, 1};
    old->type = Host::Image::Type::Sliced;
    old->preserveAspect = false;
    auto material = std::make_shared<Host::Material>();
    old->material = material;
    auto item = std::make_shared<StyledItem>();
    item->backgroundStyle = old;
    // Both fields hold the same style, so the different results at the end can come only from how
    // the fields are registered.
    item->hidden = old;
    Vida::serializer()->listItems[7] = {item};

    auto renamed = Vida::ChangeStyleName<ImageStyle>("old", "new");
    ASSERT_NE(renamed, nullptr);
    // Renaming makes a new object. A pointer held outside the relinked fields, such as old here,
    // still leads to the style under its former name.
    EXPECT_NE(renamed, old);
    EXPECT_EQ(renamed->name, "new");
    EXPECT_EQ(renamed->color, old->color);
    EXPECT_EQ(renamed->type, Host::Image::Type::Sliced);
    EXPECT_FALSE(renamed->preserveAspect);
    // The same material object is shared with the new style, not cloned.
    EXPECT_EQ(renamed->material, material);
    EXPECT_FALSE(Vida::StyleExists<ImageStyle>("old"));
    EXPECT_EQ(Vida::GetStyle<ImageStyle>("new"), renamed);
    EXPECT_EQ(item->backgroundStyle, renamed);
    EXPECT_EQ(item->hidden, old) << "only public fields are relinked";
}

// Covers the two ways a rename is refused: the new name is taken, or the old one does not exist.
TEST(VidaTest, RenamingToATakenOrFromAMissingNameChangesNothing) {
    auto a = Vida::CreateStyle<ImageStyle>("a");
    auto b = Vida::CreateStyle<ImageStyle>("b");
    EXPECT_EQ(Vida::ChangeStyleName<ImageStyle>("a", "b"), nullptr);
    EXPECT_EQ(Vida::ChangeStyleName<ImageStyle>("missing", "c"), nullptr);
    EXPECT_EQ(Vida::GetStyle<ImageStyle>("a"), a);
    EXPECT_EQ(a->name, "a");
    // Also shows that the failed rename from "missing" did not leave an entry called "c" behind.
    EXPECT_EQ(Vida::GetStyleNames<ImageStyle>(), (std::vector<std::string>{"a", "b"}));
}

TEST(VidaTest, ListContentsAreLookedUpByTheListsId) {
    auto item = std::make_shared<StyledItem>();
    // Items, selection and views sit in separate maps of the serializer under the same list id, 3
    // here.
    Vida::serializer()->listItems[3] = {item};
    // The selection is stored as item ids, not as positions or pointers.
    Vida::serializer()->preselectedItems[3] = {item->id()};
    // The views are keyed by type with a number for each; int merely serves as a type to look up.
    Vida::serializer()->listViews[3][typeid(int)] = 2;
    std::vector<std::shared_ptr<List::ItemBase>> items;
    std::vector<int32_t> selection;
    std::map<std::type_index, int32_t> views;
    EXPECT_TRUE(Vida::TryGetPreloadedItems(3, items));
    EXPECT_EQ(items.size(), 1u);
    EXPECT_TRUE(Vida::TryGetPreselectedItems(3, selection));
    EXPECT_EQ(selection, std::vector<int32_t>{item->id()});
    EXPECT_TRUE(Vida::TryGetPreloadedViews(3, views));
    EXPECT_EQ(views.at(typeid(int)), 2);
    // Nothing was filed under id 4, so the lookup reports false instead of an empty success.
    EXPECT_FALSE(Vida::TryGetPreloadedItems(4, items));
    std::shared_ptr<List::ValueItem<std::string>> summary;
    // Each kind of content is looked up on its own: list 3 has items, selection and views but no
    // abstract, so this one fails.
    EXPECT_FALSE(Vida::TryGetPreloadedAbstract(3, summary));
}

// ---- image style
// ----------------------------------------------------------------------------------------------

TEST(ImageStyleTest, AppliesToHostImagesOnly) {
    ImageStyle style("s");
    style.color = {1, 0, 0, 1};
    style.type = Host::Image::Type::Tiled;
    style.raycastTarget = false;
    style.sprite = std::make_shared<Host::Sprite>();
    auto* object = Host::SceneObject::Create("Image", nullptr, true);
    auto* image = object->AddComponent<Host::Image>();
    style.ApplyTo(image);
    EXPECT_EQ(image->color, style.color);
    EXPECT_EQ(image->type, Host::Image::Type::Tiled);
    // The style did not set preserveAspect, so its default of true is what arrives.
    EXPECT_TRUE(image->preserveAspect);
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_EQ(image->sprite, style.sprite);

    // A RawImage also has a colour and a raycast flag, but it is not a Host::Image. The style's
    // red and false would show here if ApplyTo went by those shared members.
    auto* raw = Host::SceneObject::Create("Raw", nullptr, true)->AddComponent<Host::RawImage>();
    style.ApplyTo(raw);
    EXPECT_EQ(raw->color, (Host::Color{1, 1, 1, 1}));
    EXPECT_TRUE(raw->raycastTarget);
    // A null target is accepted and ignored; coming back from the call is the whole check.
    style.ApplyTo(nullptr);
}

// Sets a style's stored fields as the serializer does, through the reflection registry.
void SetStored(ImageStyle& style, const char* field, Host::Reflect::Value value) {
    // A failed ASSERT returns from this helper only, so the calling test goes on to its own
    // checks.
    const auto* info = Host::Reflect::Registry::Of(typeid(ImageStyle));
    ASSERT_NE(info, nullptr);
    const auto* f = info->FindField(field);
    ASSERT_NE(f, nullptr) << field;
    ASSERT_TRUE(f->set(&style, value));
}

TEST(ImageStyleTest, StoredColourAndPathsComeBackAsObjects) {
    ImageStyle style("s");
    auto keep = std::make_shared<Host::Sprite>();
    style.sprite = keep;
    style.LoadResources();
    EXPECT_EQ(style.sprite, keep) << "empty paths leave the objects alone";

    auto* info = Host::Reflect::Registry::Of(typeid(ImageStyle));
    const auto* bytes = info->FindField("colorBytes");
    // The bytes are stored but private, while colour and sprite below are not stored, so the saved
    // form of a colour is the byte field alone.
    ASSERT_TRUE(bytes && bytes->stored && !bytes->isPublic);
    EXPECT_FALSE(info->FindField("color")->stored);
    EXPECT_FALSE(info->FindField("sprite")->stored);
    *static_cast<std::vector<std::uint8_t>*>(bytes->address(&style)) =
        Halcyra::UI::StyleResources::WriteColor({0.25f, 0.5f, 0.75f, 0.5f});
    // Writing the bytes does not change the colour by itself; it is rebuilt from them here.
    style.OnAfterDeserialize();
    EXPECT_EQ(style.color, (Host::Color{0.25f, 0.5f, 0.75f, 0.5f}));

    SetStored(style, "materialPath", std::string("UI"));
    style.LoadResources();
    ASSERT_NE(style.material, nullptr);
    EXPECT_EQ(style.material->name, "UI");
}

TEST(ImageStyleTest, UnreadableColourBytesAreLoggedAndIgnored) {
    auto log = std::make_shared<LogTest::RecordingLogger>();
    // ActiveLogs is shared by the whole program, so the recorder sees whatever is logged until it
    // is taken out again.
    Halcyra::Log::LogManager::ActiveLogs.push_back(log);
    ImageStyle style("broken");
    auto* info = Host::Reflect::Registry::Of(typeid(ImageStyle));
    *static_cast<std::vector<std::uint8_t>*>(info->FindField("colorBytes")->address(&style)) = {1, 2, 3};
    // Three bytes are not a readable colour. The call must neither throw nor change the colour,
    // only log one message.
    style.OnAfterDeserialize();
    // Taken out before the checks, because a failing ASSERT leaves the test at once and would
    // leave the recorder in the shared list for later tests.
    std::erase(Halcyra::Log::LogManager::ActiveLogs, log);
    EXPECT_EQ(style.color, (Host::Color{1, 1, 1, 1}));
    // Has to stop the test on failure, since the next line reads the first entry.
    ASSERT_EQ(log->calls.size(), 1u);
    // rfind with position 0 can match only at the start, so this compares the beginning of the
    // message and leaves the reason after the colon open.
    EXPECT_EQ(log->calls[0].formatted.rfind(
                  "Halcyra: ImageStyle \"broken\": the stored colour cannot be read: ", 0),
              0u)
        << log->calls[0].formatted;
}

} // namespace
