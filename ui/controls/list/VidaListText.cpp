/*
 * Extends a list view's clipping and culling to the child objects of a text whenever those
 * children change.
 */
#include "ui/controls/list/VidaListText.h"

#include "host/Reflect.h"

namespace Halcyra::UI::List {

void VidaListText::OnTransformChildrenChanged() {
    Services::Text::TextGraphic::OnTransformChildrenChanged();
    if (!m_view) {
        for (Host::SceneObject* o = sceneObject()->parent(); o && !m_view; o = o->parent())
            m_view = o->GetComponent<ViewBase>();
        // A text with no view above it leaves its children untouched and searches again at the
        // next change.
        if (!m_view) return;
    }
    m_view->UpdateAllDelayed();
    // Adding a renderer changes the child objects during the loop, so it walks copied references
    // and tests each before use.
    std::vector<Host::Ref<Host::SceneObject>> children;
    for (const auto& child : sceneObject()->children())
        children.emplace_back(child.get());
    for (const auto& child : children) {
        if (!child || !m_view) continue;
        auto* renderer = child->GetComponent<Host::CanvasRenderer>();
        if (!renderer) renderer = child->AddComponent<Host::CanvasRenderer>();
        renderer->EnableRectClipping(m_view->clipRect());
        if (m_view->culledInHierarchy()) renderer->cull = true;
    }
}

} // namespace Halcyra::UI::List

HOST_REFLECT(Halcyra::UI::List::VidaListText, "Halcyra.UI.List.VidaListText", Services::Text::TextGraphic) {}
