#pragma once
// What the authoring tools keep beside the serializer: the style names they offer and the objects
// styled with each. Stored with the scene; nothing at run time reads it.

#include "host/Component.h"
#include "host/Object.h"

#include <string>
#include <vector>

namespace Halcyra::UI::Editor {

class VidaEditorSerializer : public Host::Component {
public:
    std::vector<std::string> textStyleNames;
    std::vector<std::string> imageStyleNames;
    std::vector<Host::Ref<Host::Object>> textStyleTargets;
    std::vector<Host::Ref<Host::Object>> imageStyleTargets;
};

} // namespace Halcyra::UI::Editor
