#pragma once
// A ready-made pair: an image filling the view. ImageView carries a VidaImage on its own object;
// ImageItem applies its style to it.

#include "ui/controls/VidaImage.h"
#include "ui/controls/list/ItemBase.h"
#include "ui/controls/list/ViewBase.h"
#include "ui/core/styles/ImageStyle.h"

#include <memory>
#include <string>

namespace Halcyra::UI::List {

class ImageView : public ViewBase {
public:
    VidaImage* image() const { return m_image.get(); }

protected:
    void CreateComponents() override;

private:
    Host::Ref<VidaImage> m_image;
};

class ImageItem : public ItemBase {
public:
    ImageItem(std::string identifier = {}, float height = 0) : ItemBase(std::move(identifier), height) {}

    std::shared_ptr<ImageStyle> imageStyle = std::make_shared<ImageStyle>("imageStyle");

    std::type_index preferredView() const override { return typeid(ImageView); }
    void SyncTo(ViewBase* view) override;
};

} // namespace Halcyra::UI::List
