#pragma once
// The toolkit gallery's root (content/scenes/Gallery.json): a page list that opens one page of
// controls at a time, each page a layer pushed with a back-stack entry, so the back key returns to
// the list and, from the list, leaves the app as everywhere else. It fills what a scene cannot
// author (the list of mixed item types, the dropdown's entries), posts the notification banners the
// notification page asks for, and writes each page's readout from its control every frame.
//
// Lifecycle:
//   Start    back key on; the page list, the mixed list and the dropdown filled
//   Update   the home shown again once no page is open; the readouts
//   OnDestroy unsubscribes

#include "host/Component.h"
#include "ui/controls/ScrubbingLayer.h"
#include "ui/controls/VidaMarquee.h"
#include "ui/controls/VidaQuadSlider.h"
#include "ui/controls/list/VidaDropdown.h"
#include "ui/controls/list/VidaList.h"
#include "ui/core/layers/UILayer.h"

#include <string>
#include <vector>

class NotificationLayer;
namespace Services::Text {
class TextGraphic;
}

class GalleryManager : public Host::Component {
public:
    // The page list's entry height in canvas units.
    static constexpr float PAGE_ENTRY_HEIGHT = 150;

    // ---- scene references ---------------------------------------------------------------------------
    Host::Ref<Halcyra::UI::UILayer> home; // hidden while a page is open, so the table camera shows
    Host::Ref<Halcyra::UI::List::VidaList> pageList;
    // The pages, in list order; each list entry is its page's scene-object name.
    std::vector<Host::Ref<Halcyra::UI::UILayer>> pages;
    Host::Ref<Halcyra::UI::List::VidaList> mixedList;
    Host::Ref<Halcyra::UI::List::VidaDropdown> dropdown;
    Host::Ref<Halcyra::UI::VidaQuadSlider> quadSlider;
    Host::Ref<Halcyra::UI::VidaMarquee> marquee;
    Host::Ref<Halcyra::UI::ScrubbingLayer> scrubber;
    Host::Ref<Host::Camera> scrubCamera;
    Host::Ref<NotificationLayer> notifications;
    // The banner template the notification page clones ("Notification Banner").
    std::string bannerTemplate = "Notification Banner";
    // One readout per page that reports its control's state (none where a page has none).
    Host::Ref<Services::Text::TextGraphic> buttonsReadout, listReadout, dropdownReadout, quadReadout,
        marqueeReadout, scrubReadout;

    // Opens page `index` of `pages` (with a back-stack entry); an index out of range is logged.
    void OpenPage(int index);
    // Posts a banner of that priority (Notification::Type as an integer, 0 to 3) for a few seconds.
    void ShowNotification(int type);
    // What the buttons page's controls last did.
    void Report(std::string text);
    const std::string& lastReport() const { return m_lastReport; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPagePicked(Halcyra::UI::List::ItemBase* item, const Halcyra::Input::InteractionPtr& interaction);
    void FillMixedList();
    void FillDropdown();
    void Write(Services::Text::TextGraphic* text, const std::string& value);

    std::vector<std::shared_ptr<Halcyra::UI::List::ItemBase>> m_pageItems;
    std::string m_lastReport = "Press a control";
    bool m_placeholderStyled = false;
};
