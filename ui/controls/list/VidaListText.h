#pragma once
// A text graphic that knows the list view it sits in. When the text's transform gains or loses
// children (extra glyph meshes, decorations), it asks its view to refresh in the list's late step and
// gives each child a canvas renderer clipped like the view, culled while the view is.

#include "services/text/TextGraphic.h"
#include "ui/controls/list/ViewBase.h"

namespace Halcyra::UI::List {

class VidaListText : public Services::Text::TextGraphic {
public:
    // The view the text belongs to: its nearest ancestor view, found on demand.
    ViewBase* view() const { return m_view.get(); }

    void OnTransformChildrenChanged() override;

private:
    Host::Ref<ViewBase> m_view;
};

} // namespace Halcyra::UI::List
