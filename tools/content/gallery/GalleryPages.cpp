// The gallery's home and its control pages: buttons, list, dropdown, quad slider and marquee.
#include "tools/content/gallery/GalleryParts.h"
#include "tools/content/scene/Authoring.h"

#include "app/screens/gallery/GalleryManager.h"
#include "ui/controls/VidaClutch.h"
#include "ui/controls/VidaDualButton.h"
#include "ui/controls/VidaSwitch.h"
#include "ui/core/sequences/ClutchFilter.h"
#include "ui/core/sequences/DualFilter.h"
#include "ui/core/sequences/SwitchFilter.h"

namespace AtomRoomContent::Gallery {

using Host::SceneObject;
using State = Halcyra::UI::UILayer::State;

namespace {
// Opaque, because the home and the pages lie on the same canvas.
constexpr Host::Color kBackground{0.07f, 0.08f, 0.12f, 1};
constexpr Host::Color kControl{0.2f, 0.36f, 0.62f, 1};

// The text sits on a child object of its own, so the parent can carry the coloured graphic. The
// label is returned for further styling.
Services::Text::TextGraphic* Label(SceneObject* parent, const char* text, float size) {
    auto* label = AddText(Fill("Label", parent), size);
    label->text = text;
    return label;
}

// A coloured rect with a centred label, `size` canvas units, centred at `position` on the page.
SceneObject* Control(const char* name, SceneObject* page, Host::Vector2 position, Host::Vector2 size,
                     const char* text) {
    SceneObject* object = Place(name, page, {0.5f, 0.5f}, position, size);
    AddColour(object, kControl);
    Label(object, text, 52);
    return object;
}

// What a filter of the buttons page writes in its readout.
template <class F> std::shared_ptr<F> Reporter(GalleryManager* gallery, const char* text) {
    // Builds a filter of type F that calls the gallery's Report with one fixed text. When it fires
    // is left to the caller, who sets the phase or event on the result before or after adding it
    // to a sequence. The method is named by a string, so renaming Report means changing it here
    // too.
    auto filter = std::make_shared<F>();
    filter->target = Host::Ref<Host::Object>(gallery->sceneObject());
    filter->member = Method<GalleryManager>("Report", 1);
    filter->SetArguments({Host::Reflect::Value(std::string(text))});
    return filter;
}
} // namespace

SceneObject* Page(const char* name, SceneObject* canvas, GalleryManager* gallery, SceneObject** readout,
                  bool scrubbing) {
    // Builds the frame the control pages share: background, layer, title, back button and readout
    // line. The page starts popped, whereas the home starts pushed. Callers add their control to
    // the returned object and may pass null for the readout if they don't need it.
    SceneObject* page = Fill(name, canvas);
    AddColour(page, kBackground);
    // Both branches must have one type, hence the cast of the derived layer to UILayer. A
    // scrubbing page takes the MatchParent look, the others a fade of 0.2.
    Halcyra::UI::UILayer* layer =
        scrubbing ? static_cast<Halcyra::UI::UILayer*>(
                        AddLayer<Halcyra::UI::ScrubbingLayer>(page, State::Popped, Look::MatchParent))
                  : AddLayer<Halcyra::UI::UILayer>(page, State::Popped, Look::Fade, 0.2f);
    // Pages are stored in the order they are built, so the order of the Build calls decides their
    // index.
    gallery->pages.emplace_back(layer);

    AddText(Place("Title", page, {0.5f, 1}, {60, -110}, {760, 110}), 64)->text = name;
    SceneObject* back = Place("BackButton", page, {0, 1}, {130, -110}, {200, 110});
    AddColour(back, kControl);
    Label(back, "Back", 48);
    // Releasing the button calls Pop(true) on this page's own layer, so the page needs no link to
    // the home for its way back.
    OnRelease(back->AddComponent<Halcyra::UI::VidaButton>(), page, Method<Halcyra::UI::UILayer>("Pop", 1),
              {Host::Reflect::Value(true)});

    SceneObject* line = Place("Readout", page, {0.5f, 0}, {0, 150}, {1000, 100});
    // The text goes on the line itself and not on a child, because the page builders look up
    // VidaText on the object they get back.
    AddText(line, 44);
    if (readout) *readout = line;
    return page;
}

void BuildHome(SceneObject* canvas, GalleryManager* gallery) {
    // Put together by hand rather than with Page, since the home has no back button or readout and
    // isn't entered in the gallery's pages.
    SceneObject* home = Fill("Gallery", canvas);
    AddColour(home, kBackground);
    gallery->home = AddLayer<Halcyra::UI::UILayer>(home, State::Pushed, Look::MatchParent);
    AddText(Place("Title", home, {0.5f, 1}, {0, -130}, {1000, 120}), 72)->text = "Toolkit gallery";
    AddText(Place("Hint", home, {0.5f, 1}, {0, -230}, {1000, 80}), 40)->text =
        "Pick a page; the back key returns here";
    SceneObject* listObject = Fill("PageList", home);
    // Insets from the parent's edges: 60 at the left, bottom and right, and 300 at the top. The
    // hint is centred 230 below the top and 80 tall, so it ends at 270 and leaves a gap of 30.
    Rect(listObject)->setOffsetMin({60, 60});
    Rect(listObject)->setOffsetMax({-60, -300});
    auto* list = listObject->AddComponent<Halcyra::UI::List::VidaList>();
    list->itemSpacing = 16;
    // The list gets no rows here; the manager receives the pointer.
    gallery->pageList = list;
}

// Places four controls in one column, 250 apart and 170 tall, which leaves gaps of 80. Their
// filters report to the gallery, and the manager also gets the line the page shows its messages
// on.
void BuildButtons(SceneObject* canvas, GalleryManager* gallery) {
    SceneObject* readout = nullptr;
    SceneObject* page = Page("Buttons", canvas, gallery, &readout);
    gallery->buttonsReadout = readout->GetComponent<Halcyra::UI::VidaText>();

    auto* button =
        Control("Button", page, {0, 450}, {640, 170}, "Button")->AddComponent<Halcyra::UI::VidaButton>();
    auto released = Reporter<Halcyra::Sequences::Filter>(gallery, "Button released");
    // The plain Filter has no event of its own to choose, so its phase decides when it reports;
    // here that is the end of the press.
    released->phase = Halcyra::Sequences::Filter::Phase::Ended;
    button->sequence.filters.push_back(released);

    auto* clutch =
        Control("Clutch", page, {0, 200}, {640, 170}, "Clutch")->AddComponent<Halcyra::UI::VidaClutch>();
    using ClutchEvent = Halcyra::Sequences::ClutchFilter::ClutchEvent;
    // The first entry names std::pair and so fixes the list's element type; the braces of the
    // second are converted to it. The loops for the dual button and the switch work the same way.
    for (auto [event, text] :
         {std::pair{ClutchEvent::Begin, "Clutch engaged"}, {ClutchEvent::End, "Clutch let go"}}) {
        // A filter carries one event and one text, so each event gets a separate filter in the
        // same sequence.
        auto filter = Reporter<Halcyra::Sequences::ClutchFilter>(gallery, text);
        filter->clutchEvent = event;
        clutch->clutchSequence.filters.push_back(filter);
    }

    auto* dual = Control("DualButton", page, {0, -50}, {640, 170}, "Dual button (hold me)")
                     ->AddComponent<Halcyra::UI::VidaDualButton>();
    using DualEvent = Halcyra::Sequences::DualFilter::DualEvent;
    for (auto [event, text] :
         {std::pair{DualEvent::OnPressed, "Dual button pressed"}, {DualEvent::OnHeld, "Dual button held"}}) {
        auto filter = Reporter<Halcyra::Sequences::DualFilter>(gallery, text);
        filter->dualEvent = event;
        dual->dualSequence.filters.push_back(filter);
    }

    SceneObject* switchObject = Control("Switch", page, {0, -300}, {640, 170}, "Switch");
    auto* toggle = switchObject->AddComponent<Halcyra::UI::VidaSwitch>();
    toggle->startsChecked = false;
    using SwitchEvent = Halcyra::Sequences::SwitchFilter::SwitchEvent;
    for (auto [event, text] :
         {std::pair{SwitchEvent::OnChecked, "Switch on"}, {SwitchEvent::OnUnchecked, "Switch off"}}) {
        // One filter per direction, so switching on and switching off report different texts.
        auto filter = Reporter<Halcyra::Sequences::SwitchFilter>(gallery, text);
        filter->switchEvent = event;
        toggle->switchSequence.filters.push_back(filter);
    }
}

void BuildList(SceneObject* canvas, GalleryManager* gallery) {
    SceneObject* readout = nullptr;
    SceneObject* page = Page("List", canvas, gallery, &readout);
    gallery->listReadout = readout->GetComponent<Halcyra::UI::VidaText>();
    SceneObject* listObject = Fill("MixedList", page);
    // The list ends 260 above the bottom edge. The readout is centred at 150 and 100 tall, so it
    // reaches up to 200 and stays clear by 60.
    Rect(listObject)->setOffsetMin({90, 260});
    Rect(listObject)->setOffsetMax({-90, -240});
    auto* list = listObject->AddComponent<Halcyra::UI::List::VidaList>();
    list->itemSpacing = 12;
    gallery->mixedList = list;
}

void BuildDropdown(SceneObject* canvas, GalleryManager* gallery) {
    SceneObject* readout = nullptr;
    SceneObject* page = Page("Dropdown", canvas, gallery, &readout);
    gallery->dropdownReadout = readout->GetComponent<Halcyra::UI::VidaText>();
    AddText(Place("Hint", page, {0.5f, 1}, {0, -260}, {1000, 80}), 40)->text = "Tap the row to open it";
    // Grows downwards from its top edge; closed it is one 120-tall row.
    SceneObject* object = Place("Dropdown", page, {0.5f, 1}, {0, -340}, {760, 120});
    Rect(object)->setPivot({0.5f, 1});
    auto* dropdown = object->AddComponent<Halcyra::UI::List::VidaDropdown>();
    dropdown->emptySelectionText = "Choose a model";
    dropdown->scrollbar = Halcyra::UI::List::VidaList::Scrollbar::Never;
    gallery->dropdown = dropdown;
}

void BuildQuadSlider(SceneObject* canvas, GalleryManager* gallery) {
    SceneObject* readout = nullptr;
    SceneObject* page = Page("Quad slider", canvas, gallery, &readout);
    gallery->quadReadout = readout->GetComponent<Halcyra::UI::VidaText>();
    AddText(Place("Hint", page, {0.5f, 1}, {0, -260}, {1000, 80}), 40)->text = "Drag an edge inwards";
    SceneObject* object = Place("Quad", page, {0.5f, 0.5f}, {0, 0}, {700, 700});
    // The parts the slider would make itself, authored here in the gallery's colours.
    SceneObject* quad = Fill("Quad Quad Slider", object);
    AddColour(quad, {0.85f, 0.6f, 0.2f, 1});
    AddColour(Fill("Quad Quad Interior", quad), {0.16f, 0.2f, 0.27f, 1});
    using Services::Text::TextAnchor;
    struct Edge {
        const char* name;
        Host::Vector2 pivot, anchor;
        TextAnchor alignment;
    };
    // Anchor and pivot lie on opposite sides, which puts each label outside the quad. For "Left"
    // the label's right edge sits on the quad's left edge, and its text is aligned to the right,
    // next to the quad.
    for (const Edge& edge : {Edge{"Left", {1, 0.5f}, {0, 0.5f}, TextAnchor::MiddleRight},
                             Edge{"Right", {0, 0.5f}, {1, 0.5f}, TextAnchor::MiddleLeft},
                             Edge{"Top", {0.5f, 0}, {0.5f, 1}, TextAnchor::LowerCenter},
                             Edge{"Bottom", {0.5f, 1}, {0.5f, 0}, TextAnchor::UpperCenter}}) {
        const std::string name = std::string("Quad ") + edge.name + " Slider Text";
        SceneObject* label = Place(name.c_str(), quad, edge.anchor, {0, 0}, {256, 64});
        Rect(label)->setPivot(edge.pivot);
        auto* text = AddText(label, 40, edge.alignment);
        text->fontStyle = Services::Text::FontStyle::Bold;
    }
    // Added after the quad, its interior and the labels, so that those parts already exist when
    // the slider arrives.
    auto* slider = object->AddComponent<Halcyra::UI::VidaQuadSlider>();
    // Screen pixels: a quarter of the area on a 540-wide screen.
    slider->minOffset = 120;
    slider->handleThickness = 60;
    slider->leftRange = {0, 1, 1};
    slider->rightRange = {0, 1, 1};
    slider->topRange = {0, 10, 10};
    slider->bottomRange = {-5, 5, 5};
    slider->lockHorizontalSliders = false;
    gallery->quadSlider = slider;
}

void BuildMarquee(SceneObject* canvas, GalleryManager* gallery) {
    SceneObject* readout = nullptr;
    SceneObject* page = Page("Marquee", canvas, gallery, &readout);
    gallery->marqueeReadout = readout->GetComponent<Halcyra::UI::VidaText>();
    AddText(Place("Hint", page, {0.5f, 1}, {0, -260}, {1000, 80}), 40)->text = "Drag across the grid";
    // The size is four columns and five rows of 240, so it must change with the loop limits below.
    SceneObject* grid = Place("Grid", page, {0.5f, 0.5f}, {0, 0}, {960, 1200});
    AddColour(grid, {0.11f, 0.13f, 0.19f, 1});
    grid->AddComponent<Halcyra::UI::UIInteractable>();
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 4; ++column) {
            // Anchored at the grid's lower left corner, with centres 240 apart: column 3, row 4
            // lies at (840, 1080). A side of 224 leaves 16 between neighbours and 8 at the grid's
            // border.
            SceneObject* cell =
                Place("Cell", grid, {0, 0}, {120 + 240.0f * column, 120 + 240.0f * row}, {224, 224});
            // The parity of row plus column gives a checkerboard. The cells don't take raycasts,
            // so a touch on one reaches the grid behind it.
            AddColour(cell, (row + column) % 2 ? Host::Color{0.18f, 0.22f, 0.32f, 1}
                                               : Host::Color{0.24f, 0.3f, 0.42f, 1})
                ->raycastTarget = false;
        }
    // Starts with no size at the grid's lower left corner. With the pivot at (0, 0) its position
    // is its own lower left corner, in the same coordinates as the cells. It is created after
    // them, as a later child of the grid.
    SceneObject* marqueeObject = Place("Marquee", grid, {0, 0}, {0, 0}, {0, 0});
    Rect(marqueeObject)->setPivot({0, 0});
    AddColour(marqueeObject, {1, 1, 1, 1})->raycastTarget = false;
    auto* marquee = marqueeObject->AddComponent<Halcyra::UI::VidaMarquee>();
    marquee->thicknessAtStart = 6;
    marquee->separationAtStart = 8;
    // The grid takes the contacts, wherever the rectangle lies.
    marquee->SetSelectable(false);
    gallery->marquee = marquee;
}

} // namespace AtomRoomContent::Gallery
