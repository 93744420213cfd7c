#pragma once
// A ready-made pair: a key on the left and a value on the right over a background image, split at
// `division` (a fraction of the width: higher gives the key more room).
//
// KeyValueView: the background (a VidaImage on the view's own object), a child "key" with a VidaText
// over the left half, middle-left aligned, and a child "value" over the right half, middle-right
// aligned, both overflowing horizontally.

#include "ui/controls/list/ValueItem.h"

namespace Halcyra::UI::List {

class KeyValueView : public ViewBase {
public:
    VidaText* key() const { return m_key.get(); }
    VidaText* value() const { return m_value.get(); }
    VidaImage* background() const { return m_background.get(); }

protected:
    void CreateComponents() override;

private:
    Host::Ref<VidaText> m_key;
    Host::Ref<VidaText> m_value;
    Host::Ref<VidaImage> m_background;
};

template <class T> class KeyValueItem : public ItemBase {
public:
    KeyValueItem(std::string identifier = {}, float height = 0) : ItemBase(std::move(identifier), height) {
        valueStyle->alignment = Services::Text::TextAnchor::MiddleRight;
    }

    std::string key;
    T value{};
    std::shared_ptr<TextStyle> keyStyle = std::make_shared<TextStyle>("keyStyle");
    std::shared_ptr<TextStyle> valueStyle = std::make_shared<TextStyle>("valueStyle");
    std::shared_ptr<ImageStyle> backgroundStyle = std::make_shared<ImageStyle>("backgroundStyle");
    Frame padding;
    float division = 0.5f;

    std::type_index preferredView() const override { return typeid(KeyValueView); }
    std::string ToString() const override { return key; }

    void SyncTo(ViewBase* view) override {
        auto* shown = dynamic_cast<KeyValueView*>(view);
        if (!shown) return;
        if (VidaText* text = shown->key()) {
            text->SetText(key);
            if (keyStyle) keyStyle->ApplyTo(text);
            SetTextOffsets(*text, {padding.left, padding.bottom}, {0, -padding.top});
            text->rectTransform()->setAnchorMax({division, 1});
        }
        if (VidaText* text = shown->value()) {
            text->SetText(ValueText(value));
            if (valueStyle) valueStyle->ApplyTo(text);
            SetTextOffsets(*text, {0, padding.bottom}, {-padding.right, -padding.top});
            text->rectTransform()->setAnchorMin({division, 0});
        }
        if (backgroundStyle && shown->background()) backgroundStyle->ApplyTo(shown->background());
    }
};

} // namespace Halcyra::UI::List
