#pragma once
// A ready-made pair: one value shown as text over a background image.
//
// ValueView: the background (a VidaImage on the view's own object) and a child "value" with a
// VidaText filling the view, overflowing horizontally, middle-left aligned. ValueItem<T> writes the
// value's text form ("" for none), applies its styles and insets the text by its padding.

#include "ui/controls/VidaImage.h"
#include "ui/controls/VidaText.h"
#include "ui/controls/list/ItemBase.h"
#include "ui/controls/list/ValueText.h"
#include "ui/controls/list/ViewBase.h"
#include "ui/core/Frame.h"
#include "ui/core/styles/ImageStyle.h"
#include "ui/core/styles/TextStyle.h"

#include <memory>
#include <string>

namespace Halcyra::UI::List {

class ValueView : public ViewBase {
public:
    VidaText* value() const { return m_value.get(); }
    VidaImage* background() const { return m_background.get(); }

protected:
    void CreateComponents() override;

private:
    Host::Ref<VidaText> m_value;
    Host::Ref<VidaImage> m_background;
};

// Makes a child text of `view` anchored from `anchorMin` to `anchorMax`, offsets zero, overflowing
// horizontally with the given alignment.
VidaText* CreateListText(ViewBase& view, const std::string& name, Host::Vector2 anchorMin,
                         Host::Vector2 anchorMax, Services::Text::TextAnchor alignment);
// Places a text between its anchors, inset by offsets min (left, bottom) and max (-right, -top).
void SetTextOffsets(VidaText& text, Host::Vector2 offsetMin, Host::Vector2 offsetMax);

template <class T> class ValueItem : public ItemBase {
public:
    ValueItem(std::string identifier = {}, float height = 0) : ItemBase(std::move(identifier), height) {}

    T value{};
    std::shared_ptr<TextStyle> valueStyle = std::make_shared<TextStyle>("valueStyle");
    std::shared_ptr<ImageStyle> backgroundStyle = std::make_shared<ImageStyle>("backgroundStyle");
    Frame padding;

    std::type_index preferredView() const override { return typeid(ValueView); }
    std::string ToString() const override { return ValueText(value); }

    void SyncTo(ViewBase* view) override {
        auto* shown = dynamic_cast<ValueView*>(view);
        if (!shown) return;
        if (VidaText* text = shown->value()) {
            text->SetText(ValueText(value));
            if (valueStyle) valueStyle->ApplyTo(text);
            SetTextOffsets(*text, {padding.left, padding.bottom}, {-padding.right, -padding.top});
        }
        if (backgroundStyle && shown->background()) backgroundStyle->ApplyTo(shown->background());
    }
};

} // namespace Halcyra::UI::List
