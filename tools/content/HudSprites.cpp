/*
 * Paints the HUD's pictures in code on Raster canvases and hands them back as named bitmaps.
 * Helpers that return a Raster make a whole picture, while those that take one by reference add a
 * mark to a canvas the caller made. Coordinates are texture pixels with y down, and a later fill
 * lies over an earlier one, so the order of calls is the layering. DrawHudSprites runs the helpers
 * and puts "hud/" before the names.
 */
#include "tools/content/HudSprites.h"

#include "tools/content/Raster.h"

#include <cmath>
#include <cstdint>

namespace AtomRoomContent {

namespace {
using Host::Color;
using Host::Vector2;
using namespace Shapes;

// Dark plates read on any room; white marks on them; one warm accent for what is active.
constexpr Color kPlate{0.08f, 0.10f, 0.16f, 0.82f};
constexpr Color kPlateDisabled{0.20f, 0.21f, 0.24f, 0.55f};
constexpr Color kRim{1, 1, 1, 0.35f};
constexpr Color kMark{1, 1, 1, 1};
constexpr Color kMarkDisabled{0.62f, 0.63f, 0.66f, 0.8f};
constexpr Color kAccent{1.0f, 0.72f, 0.20f, 1};

// The marks below use literal coordinates around (128, 128), so changing this size alone would
// leave them off centre.
constexpr int kButton = 256;
constexpr Vector2 kMid{kButton / 2.0f, kButton / 2.0f};

// The ring is centred on radius 118 and 4 thick, so it covers 116 to 120 and its outer edge meets
// that of the disc. The disc leaves 8 pixels free to the canvas border.
Raster Plate(Color plate) {
    Raster r(kButton, kButton);
    r.Fill(Circle(kMid, 120), plate);
    r.Fill(Ring(kMid, 118, 4), kRim);
    return r;
}

// Round caps add half the thickness at both ends: a stroke from 72 to 184 really reaches from 60
// to 196.
void Plus(Raster& r, Color mark) {
    r.Fill(Segment({128, 72}, {128, 184}, 24), mark);
    r.Fill(Segment({72, 128}, {184, 128}, 24), mark);
}

void TrashCan(Raster& r, Color mark) {
    r.Fill(RoundedBox({128, 84}, {58, 8}, 6), mark);    // lid
    r.Fill(RoundedBox({128, 70}, {18, 10}, 6), mark);   // handle
    r.Fill(RoundedBox({128, 140}, {44, 50}, 10), mark); // body
    // The ribs are cut out after the body is painted, so whatever lies behind the sprite shows
    // through them. Erasing first would have no effect, as the body would cover the gaps.
    for (float x : {110.0f, 128.0f, 146.0f})
        r.Erase(Segment({x, 112}, {x, 168}, 8)); // ribs
}

void Question(Raster& r, Color mark) {
    // The hook sweeps 270 degrees counter-clockwise from the bottom through right and top to the
    // left. It starts at (128, 104 + 34) = (128, 138), exactly where the stem begins.
    r.Fill(Arc({128, 104}, 34, -90, 180, 20), mark);
    r.Fill(Segment({128, 138}, {128, 156}, 20), mark);
    r.Fill(Circle({128, 188}, 13), mark);
}

void Info(Raster& r, Color mark) {
    r.Fill(Circle({128, 76}, 15), mark);
    r.Fill(Segment({128, 114}, {128, 184}, 24), mark);
    r.Fill(Segment({112, 114}, {128, 114}, 14), mark);
    r.Fill(Segment({108, 186}, {148, 186}, 14), mark);
}

Raster Bohr(Color mark) {
    Raster r(kButton, kButton);
    r.Fill(EllipseRing(kMid, {96, 38}, 30, 9), mark);
    r.Fill(EllipseRing(kMid, {96, 38}, -30, 9), mark);
    r.Fill(Circle(kMid, 22), kAccent);
    // 0.52 radians is about 30 degrees, the tilt of the orbits. This dot lands near (211, 80), the
    // right end of the orbit turned by -30; the next mirrors it onto the left end of the other
    // orbit.
    r.Fill(Circle({128 + 96 * std::cos(0.52f), 128 - 96 * std::sin(0.52f)}, 13), mark);
    r.Fill(Circle({128 - 96 * std::cos(0.52f), 128 - 96 * std::sin(0.52f)}, 13), mark);
    return r;
}

Raster Quantum(Color mark) {
    Raster r(kButton, kButton);
    // A dense core thinning outwards, as an orbital's probability does; a fixed sequence keeps the
    // picture the same on every build.
    uint32_t state = 12345;
    // A linear congruential generator on wrapping 32-bit arithmetic. The upper 24 bits fit a float
    // exactly, so the result lies in 0 to just below 1.
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / float(1u << 24);
    };
    for (int i = 0; i < 260; ++i) {
        // Turns an even random number into a radius that crowds towards the centre. The factor
        // 0.98 keeps the logarithm's argument above 0.02, which caps the radius at about 99 and
        // keeps the dots on the canvas. Radius and angle draw from the same sequence, so adding or
        // reordering calls moves the dots.
        float radius = 100 * std::sqrt(-std::log(1 - 0.98f * next()) / 4.0f);
        float angle = 6.2831853f * next();
        Color dot = mark;
        dot.a = 0.85f;
        r.Fill(Circle({128 + radius * std::cos(angle), 128 + radius * std::sin(angle) * 0.8f}, 4.5f), dot);
    }
    r.Fill(Circle(kMid, 20), kAccent);
    return r;
}

// The toggle's vertical plate with the upper (Bohr) or lower (quantum) half lit.
Raster Toggle(bool top) {
    Raster r(240, 448);
    r.Fill(RoundedBox({120, 224}, {116, 220}, 112), kPlate);
    // With the corner radius equal to the half size the box is a circle. The centres 120 and 328
    // add up to the height of 448, so the two states mirror each other.
    r.Fill(RoundedBox({120, top ? 120.0f : 328.0f}, {100, 100}, 100), Color{1, 1, 1, 0.22f});
    r.Fill(Ring({120, top ? 120.0f : 328.0f}, 98, 5), kAccent);
    return r;
}

Raster MeterTrack() {
    Raster r(128, 512);
    r.Fill(RoundedBox({64, 256}, {56, 252}, 56), kPlate);
    r.Fill(Segment({64, 60}, {64, 452}, 6), Color{1, 1, 1, 0.25f});
    return r;
}

Raster MeterFill() {
    Raster r(128, 512);
    // Drawn on a canvas of the same size as the track, 16 pixels narrower on every side, so the
    // track stays visible around it when both are laid in one rect.
    r.Fill(RoundedBox({64, 256}, {40, 236}, 40), kAccent);
    return r;
}

Raster Thumb() {
    Raster r(128, 128);
    r.Fill(Circle({64, 64}, 58), kMark);
    r.Fill(Ring({64, 64}, 52, 10), kAccent);
    return r;
}

// The pressed face: the plate a shade lighter, its rim lit.
Raster PressedPlate(Color plate) {
    Raster r(kButton, kButton);
    r.Fill(Circle(kMid, 120), plate);
    // Same radius as in Plate, so the outline doesn't jump when the faces are swapped; the thin
    // white layer lightens the plate.
    r.Fill(Circle(kMid, 120), Color{1, 1, 1, 0.14f});
    r.Fill(Ring(kMid, 118, 6), kAccent);
    return r;
}

void Cross(Raster& r, Color mark) {
    r.Fill(Segment({84, 84}, {172, 172}, 24), mark);
    r.Fill(Segment({172, 84}, {84, 172}, 24), mark);
}

// A wide button's plate, nine-sliced: a capsule with an accent rim; pressed, lit.
Raster Pill(bool pressed) {
    Raster r(256, 160);
    r.Fill(RoundedBox({128, 80}, {124, 76}, 76), kAccent);
    // The accent capsule lies beneath, and this inset of 6 pixels leaves its rim showing. kPlate
    // is translucent, so some accent tints the face: red becomes 0.08 * 0.82 + 1 * 0.18, about
    // 0.25.
    r.Fill(RoundedBox({128, 80}, {118, 70}, 70), pressed ? Color{0.30f, 0.24f, 0.14f, 1} : kPlate);
    return r;
}

// Dialogs and bubbles: a dark plate with a thin rim, nine-sliced.
Raster Panel() {
    Raster r(160, 160);
    r.Fill(RoundedBox({80, 80}, {76, 76}, 40), kRim);
    // Inset and corner radius both shrink by 3, which keeps the rim equally wide round the
    // corners.
    r.Fill(RoundedBox({80, 80}, {73, 73}, 37), Color{0.08f, 0.10f, 0.16f, 0.96f});
    return r;
}

// The splash picture: three orbits around a warm nucleus, an electron on each.
Raster Splash() {
    Raster r(512, 512);
    const Vector2 mid{256, 256};
    for (float degrees : {0.0f, 60.0f, -60.0f})
        r.Fill(EllipseRing(mid, {210, 76}, degrees, 12), kMark);
    r.Fill(Circle(mid, 46), kAccent);
    for (float degrees : {0.0f, 60.0f, -60.0f}) {
        float a = degrees * 3.14159265f / 180;
        // The ellipse's right end, turned with it (y down on screen).
        r.Fill(Circle({256 + 210 * std::cos(a), 256 - 210 * std::sin(a)}, 20), kAccent);
    }
    return r;
}

// The atom label's link: a globe for the element's page on the web.
void Globe(Raster& r, Color mark) {
    r.Fill(Ring(kMid, 68, 14), mark);
    r.Fill(EllipseRing(kMid, {30, 68}, 0, 12), mark);
    r.Fill(Segment({60, 128}, {196, 128}, 12), mark);
    // At 34 pixels from the middle a circle of radius 68 is about 59 wide to either side: the
    // stroke's 54 plus its cap of 5 ends on the ring's centre line.
    r.Fill(Segment({74, 94}, {182, 94}, 10), mark);
    r.Fill(Segment({74, 162}, {182, 162}, 10), mark);
}

Raster TooltipPlate() {
    Raster r(160, 160);
    // The box starts 4 pixels in and its corner takes 52 more, which gives the 56 of
    // kTooltipBorder. Change them together, or nine-slicing would stretch part of the curve.
    r.Fill(RoundedBox({80, 80}, {76, 76}, 52), kPlate);
    return r;
}
} // namespace

std::vector<NamedBitmap> DrawHudSprites() {
    std::vector<NamedBitmap> out;
    // Copies the bitmap out of the raster, so a temporary may be passed.
    auto add = [&](const char* name, const Raster& r) {
        out.push_back({std::string("hud/") + name, r.bitmap()});
    };

    add("button", Plate(kPlate));
    add("button_disabled", Plate(kPlateDisabled));
    // A new canvas for each mark, because the mark helpers paint over what is already there.
    Raster plus(kButton, kButton);
    Plus(plus, kMark);
    add("add", plus);
    Raster plusOff(kButton, kButton);
    Plus(plusOff, kMarkDisabled);
    add("add_disabled", plusOff);
    Raster trash(kButton, kButton);
    TrashCan(trash, kMark);
    add("remove_all", trash);
    Raster trashOff(kButton, kButton);
    TrashCan(trashOff, kMarkDisabled);
    add("remove_all_disabled", trashOff);
    Raster question(kButton, kButton);
    Question(question, kMark);
    add("tutorial", question);
    Raster info(kButton, kButton);
    Info(info, kMark);
    add("about", info);
    add("bohr", Bohr(kMark));
    add("quantum", Quantum(kMark));
    add("toggle_top", Toggle(true));
    add("toggle_bottom", Toggle(false));
    add("meter_track", MeterTrack());
    add("meter_fill", MeterFill());
    add("meter_thumb", Thumb());
    add("tooltip", TooltipPlate());
    add("button_pressed", PressedPlate(kPlate));
    add("button_disabled_pressed", PressedPlate(kPlateDisabled));
    Raster cross(kButton, kButton);
    Cross(cross, kMark);
    add("close", cross);
    add("pill", Pill(false));
    add("pill_pressed", Pill(true));
    add("panel", Panel());
    add("splash", Splash());
    Raster globe(kButton, kButton);
    Globe(globe, kMark);
    add("label_link", globe);
    return out;
}

} // namespace AtomRoomContent
