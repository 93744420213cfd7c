/*
 * Registers four authoring lists as fields of a Host::Component under fixed string names, which
 * are separate from the C++ members, so renaming a member leaves the registered name unchanged.
 */
#include "ui/core/editor/VidaEditorSerializer.h"

#include "host/Reflect.h"

HOST_REFLECT(Halcyra::UI::Editor::VidaEditorSerializer, "Halcyra.UI.Editor.VidaEditorSerializer",
             Host::Component) {
    using Halcyra::UI::Editor::VidaEditorSerializer;
    c.Field("textStyleNames", &VidaEditorSerializer::textStyleNames);
    c.Field("imageStyleNames", &VidaEditorSerializer::imageStyleNames);
    c.Field("textStyleTargets", &VidaEditorSerializer::textStyleTargets);
    c.Field("imageStyleTargets", &VidaEditorSerializer::imageStyleTargets);
}
