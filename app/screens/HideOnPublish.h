#pragma once
// Marks scene content that is only there while the scene is edited (guides, placeholders): the object
// deactivates itself as soon as it is created in a running scene.

#include "host/Component.h"

class HideOnPublish : public Host::Component {
public:
    void Awake() override;
};
