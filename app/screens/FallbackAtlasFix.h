#pragma once
// Refreshes every UI element after a language change: a text that switched to a fallback font atlas
// must be picked up by its element's renderer and graphic lists and drawn with fresh materials.
//
// The localization package's localize event and every return to the foreground mark a refresh; the
// next Update runs it once, however many marks came in between. Main thread only.

#include "host/Component.h"

class FallbackAtlasFix : public Host::Component {
public:
    // A refresh is due on the next frame.
    bool onLocalize = false;

    // Marks a refresh.
    void OnLocalize();

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    // Every UI element of the scene, active or not: component references rebuilt, culled state
    // re-applied to its renderers and graphics (forced, so their materials are rebuilt).
    static void RefreshAllElements();
};
