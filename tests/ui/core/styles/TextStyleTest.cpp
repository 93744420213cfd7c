/*
 * Checks text styles from their creation and renaming in the Vida registry, through applying them
 * to text components, to restoring them from stored data. Styles are shared pointers registered by
 * kind and name, so a rename must also update the items that point at the old object. Font,
 * material and colour are not stored themselves: LoadResources turns paths back into objects and
 * OnAfterDeserialize turns bytes back into a colour. The registry is shared state, and the name
 * listing expects no text style left by another test.
 */
#include "ui/core/styles/TextStyle.h"

#include "host/Reflect.h"
#include "host/render/Material.h"
#include "services/text/FontRegistry.h"
#include "ui/controls/VidaText.h"
#include "ui/controls/list/KeyValueItem.h"
#include "ui/core/Vida.h"
#include "ui/core/styles/ImageStyle.h"
#include "ui/core/styles/StyleResources.h"

#include <gtest/gtest.h>

namespace {

using Halcyra::UI::ImageStyle;
using Halcyra::UI::TextStyle;
using Halcyra::UI::Vida;
using Halcyra::UI::VidaText;
using Services::Text::HorizontalWrapMode;
using Services::Text::TextAnchor;
using Services::Text::VerticalWrapMode;

TEST(TextStyleTest, ANewStyleHasTheDefaultsAndTheSecondOfANameIsRefused) {
    auto style = Vida::CreateStyle<TextStyle>("label");
    ASSERT_NE(style, nullptr);
    // Two null fonts would also compare equal, so the font has to exist before the comparisons
    // below prove anything.
    ASSERT_NE(style->font, nullptr);
    EXPECT_EQ(style->font, Services::Text::FontRegistry::Get("arial"));
    EXPECT_EQ(style->font, TextStyle::defaultFont());
    // The inner parentheses keep the commas in the braces from being read as separators between
    // macro arguments.
    EXPECT_EQ(style->color, (Host::Color{0, 0, 0, 1}));
    EXPECT_EQ(style->alignment, TextAnchor::MiddleLeft);
    EXPECT_EQ(style->horizontalOverflow, HorizontalWrapMode::Overflow);
    EXPECT_EQ(style->verticalOverflow, VerticalWrapMode::Overflow);
    EXPECT_EQ(style->lineSpacing, 1);
    EXPECT_TRUE(style->resizeTextForBestFit);
    EXPECT_FALSE(style->alignByGeometry);
    EXPECT_EQ(style->fontSize, 0);
    // A name already in use gives null, not the existing style, so a caller must test the result.
    EXPECT_EQ(Vida::CreateStyle<TextStyle>("label"), nullptr);
    // The default font is made once and shared.
    EXPECT_EQ(TextStyle("other").font, style->font);
}

TEST(TextStyleTest, TextAndImageStylesMayShareAName) {
    auto text = Vida::CreateStyle<TextStyle>("shared");
    auto image = Vida::CreateStyle<ImageStyle>("shared");
    ASSERT_TRUE(text && image);
    // Only one entry is listed although two styles are called "shared", because the list covers a
    // single kind.
    EXPECT_EQ(Vida::GetStyleNames<TextStyle>(), std::vector<std::string>{"shared"});
    // Removing the text style must leave the image style of the same name in place.
    EXPECT_TRUE(Vida::RemoveStyle<TextStyle>("shared"));
    EXPECT_EQ(Vida::GetStyle<ImageStyle>("shared"), image);
}

TEST(TextStyleTest, RenamingRelinksAnAuthoredItemsValueStyle) {
    auto style = Vida::CreateStyle<TextStyle>("old");
    style->fontSize = 30;
    style->color = {1, 0, 0, 1};
    auto item = std::make_shared<Halcyra::UI::List::KeyValueItem<std::string>>("row", 40);
    item->valueStyle = style;
    // Files the item under list id 1 in the serializer, which makes it an authored item that the
    // rename can reach.
    Vida::serializer()->listItems[1] = {item};
    auto taken = Vida::CreateStyle<TextStyle>("taken");
    // "taken" already exists, so the rename is refused as a whole: the style keeps its name and
    // the item keeps its pointer.
    EXPECT_EQ(Vida::ChangeStyleName<TextStyle>("old", "taken"), nullptr);
    EXPECT_EQ(Vida::GetStyle<TextStyle>("old"), style);
    EXPECT_EQ(item->valueStyle, style);

    auto renamed = Vida::ChangeStyleName<TextStyle>("old", "new");
    ASSERT_NE(renamed, nullptr);
    // The item was never touched by the test after the rename, so its pointer was replaced by
    // ChangeStyleName.
    EXPECT_EQ(item->valueStyle, renamed);
    EXPECT_EQ(renamed->fontSize, 30);
    EXPECT_EQ(renamed->color, style->color);
    EXPECT_EQ(renamed->font, style->font);
    EXPECT_NE(item->keyStyle, renamed) << "a field holding another style is left alone";
}

TEST(TextStyleTest, AppliesToVidaTextsOnly) {
    TextStyle style("s");
    // Mostly values other than the style's defaults, so a setting that ApplyTo failed to copy
    // would show up.
    style.fontSize = 22;
    style.color = {0, 0, 1, 1};
    style.alignment = TextAnchor::LowerRight;
    style.verticalOverflow = VerticalWrapMode::Truncate;
    style.lineSpacing = 1.5f;
    style.resizeTextMinSize = 8;
    style.resizeTextMaxSize = 30;
    style.fontStyle = Services::Text::FontStyle::Bold;
    style.font = Services::Text::FontRegistry::Get("CONSOLA");

    auto* text = Host::SceneObject::Create("Text", nullptr, true)->AddComponent<VidaText>();
    style.ApplyTo(text);
    EXPECT_EQ(text->fontSize, 22);
    EXPECT_EQ(text->color, style.color);
    EXPECT_EQ(text->alignment, TextAnchor::LowerRight);
    // The style never set this, nor best fit further down, so its defaults are expected on the
    // text.
    EXPECT_EQ(text->horizontalOverflow, HorizontalWrapMode::Overflow);
    EXPECT_EQ(text->verticalOverflow, VerticalWrapMode::Truncate);
    EXPECT_EQ(text->lineSpacing, 1.5f);
    EXPECT_EQ(text->resizeTextMinSize, 8);
    EXPECT_EQ(text->resizeTextMaxSize, 30);
    EXPECT_TRUE(text->resizeTextForBestFit);
    EXPECT_EQ(text->fontStyle, Services::Text::FontStyle::Bold);
    // The text's font is something the registry looks up, while the style holds the font object,
    // so they are compared after the lookup.
    EXPECT_EQ(Services::Text::FontRegistry::Get(text->font), style.font);

    auto* plain =
        Host::SceneObject::Create("Plain", nullptr, true)->AddComponent<Services::Text::TextGraphic>();
    // An untouched graphic supplies the default values to compare with, so the test does not
    // repeat them.
    Services::Text::TextGraphic before;
    style.ApplyTo(plain);
    EXPECT_EQ(plain->fontSize, before.fontSize);
    EXPECT_EQ(plain->color, before.color);
    EXPECT_EQ(plain->alignment, before.alignment);
    EXPECT_EQ(plain->font, before.font);
}

TEST(TextStyleTest, StoredPathsAndColourComeBackAsObjects) {
    TextStyle style("s");
    auto original = style.font;
    style.LoadResources();
    EXPECT_EQ(style.font, original) << "empty paths leave the objects alone";

    // The reflection data decides what is saved, and it also gives the test a way to write the
    // stored path and colour bytes.
    const auto* info = Host::Reflect::Registry::Of(typeid(TextStyle));
    ASSERT_NE(info, nullptr);
    for (const char* notStored : {"font", "material", "color"})
        EXPECT_FALSE(info->FindField(notStored)->stored) << notStored;
    for (const char* stored : {"name", "fontStyle", "alignment", "fontSize", "fontPath", "colorBytes"})
        EXPECT_TRUE(info->FindField(stored)->stored) << stored;
    ASSERT_TRUE(info->FindField("fontPath")->set(&style, std::string("CONSOLA")));
    // The new path takes effect only here; setting the field alone does not replace the font
    // object.
    style.LoadResources();
    EXPECT_EQ(style.font, Services::Text::FontRegistry::Get("CONSOLA"));
    *static_cast<std::vector<std::uint8_t>*>(info->FindField("colorBytes")->address(&style)) =
        Halcyra::UI::StyleResources::WriteColor({0.5f, 0.25f, 0, 1});
    // The colour is decoded in this step and not in LoadResources, so a restored style needs both
    // calls.
    style.OnAfterDeserialize();
    EXPECT_EQ(style.color, (Host::Color{0.5f, 0.25f, 0, 1}));

    // A copy keeps the settings and objects but not the stored paths.
    TextStyle copy("copy");
    style.CopyTo(copy);
    EXPECT_EQ(copy.font, style.font);
    EXPECT_EQ(copy.color, style.color);
    EXPECT_TRUE(copy.fontPath().empty());
    EXPECT_TRUE(copy.colorBytes().empty());
    // CopyTo leaves the target's own name alone, so a copy cannot take over the name of its
    // source.
    EXPECT_EQ(copy.name, "copy");
}

TEST(TextStyleTest, EnablingTheSerializerLoadsEveryStylesResources) {
    // One style of each kind shows that the serializer goes through both registries, not just one.
    auto text = Vida::CreateStyle<TextStyle>("t");
    auto image = Vida::CreateStyle<ImageStyle>("i");
    Host::Reflect::Registry::Of(typeid(TextStyle))
        ->FindField("fontPath")
        ->set(text.get(), std::string("CONSOLA"));
    Host::Reflect::Registry::Of(typeid(ImageStyle))
        ->FindField("materialPath")
        ->set(image.get(), std::string("UI"));
    auto* serializer = Vida::serializer();
    // The load happens on the change to enabled, so the serializer is switched off first. The
    // paths were set after the styles were created and have not been loaded yet.
    serializer->setEnabled(false);
    serializer->setEnabled(true);
    EXPECT_EQ(text->font, Services::Text::FontRegistry::Get("CONSOLA"));
    ASSERT_NE(image->material, nullptr);
    EXPECT_EQ(image->material->name, "UI");
}

} // namespace
