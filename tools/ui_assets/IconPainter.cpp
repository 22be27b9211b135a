/*
 * Draws the application's icons with vector strokes and fills instead of loading pictures.
 * painters() maps a picture name to a size and a paint function; sizeOf gives the size a canvas
 * needs, and paint runs the function on it. The glyph functions use absolute points with y growing
 * downwards and do no scaling, so the canvas has to match the size in the table. They share
 * strokeStyle and leave colours and line settings on the canvas, so a glyph sets what it needs
 * before drawing.
 */
#include "IconPainter.h"

#include <cmath>
#include <functional>
#include <map>

using namespace ui;

namespace {

// Navigation-bar buttons are 44 points square; the glyph is white on the bar,
// and the pressed picture is the same glyph dimmed.
constexpr double kBar = 44;
const Color kGlyph = Color::white();
const Color kGlyphPressed = Color::white(0.45);

// The style holds until the next call, so several paths can follow one call. Round caps add half
// the width at both ends: a line of width 3 from 12 to 32 covers 10.5 to 33.5. The fill colour is
// not touched.
void strokeStyle(Canvas& c, const Color& col, double w) {
    c.setStrokeColor(col);
    c.setLineWidth(w);
    c.setLineCap(LineCap::Round);
    c.setLineJoin(LineJoin::Round);
}

// The tip lies at half the height of the 44-point button, and both arms go 10 across and 10 up or
// down, so they stand at 45 degrees.
void chevronLeft(Canvas& c, const Color& col) {
    strokeStyle(c, col, 3);
    c.beginPath();
    c.moveTo(26, 12);
    c.lineTo(16, 22);
    c.lineTo(26, 32);
    c.strokePath();
}

void threeLines(Canvas& c, const Color& col) {
    strokeStyle(c, col, 2.5);
    // The rows are 8 apart around the middle, 22.
    for (double y : {14.0, 22.0, 30.0}) c.strokeLine({12, y}, {32, y});
}

void threeDots(Canvas& c, const Color& col) {
    c.setFillColor(col);
    // Dots 5 wide centred on x = 13, 22 and 31; the top at 19.5 puts their centres on y = 22.
    for (double x : {13.0, 22.0, 31.0}) c.fillEllipse(Rect(x - 2.5, 19.5, 5, 5));
}

// An open box with an arrow rising out of it. The box's top edge is left open from x = 17 to 27 so
// that the shaft, from y = 25 up to 9, passes through without crossing a line.
void share(Canvas& c, const Color& col) {
    strokeStyle(c, col, 2.5);
    c.beginPath();
    c.moveTo(17, 18);
    c.lineTo(13, 18);
    c.lineTo(13, 33);
    c.lineTo(31, 33);
    c.lineTo(31, 18);
    c.lineTo(27, 18);
    c.strokePath();
    c.strokeLine({22, 9}, {22, 25});
    c.beginPath();
    c.moveTo(17, 14);
    c.lineTo(22, 9);
    c.lineTo(27, 14);
    c.strokePath();
}

void check(Canvas& c, const Color& col) {
    strokeStyle(c, col, 3);
    c.beginPath();
    c.moveTo(12, 23);
    c.lineTo(19, 30);
    c.lineTo(32, 15);
    c.strokePath();
}

// Lid, handle, body and two ribs. The body narrows from 14 points at the lid to 11 at the bottom.
// The drawing is centred on x = 22 for the 44-point bar buttons; a 40-point user has to shift the
// canvas by -2, as vi_tool_DelCell does.
void trash(Canvas& c, const Color& col) {
    strokeStyle(c, col, 2.2);
    c.strokeLine({12, 14}, {32, 14});
    c.beginPath();
    c.moveTo(18, 14);
    c.lineTo(19, 10);
    c.lineTo(25, 10);
    c.lineTo(26, 14);
    c.strokePath();
    c.beginPath();
    c.moveTo(15, 14);
    c.lineTo(16.5, 33);
    c.lineTo(27.5, 33);
    c.lineTo(29, 14);
    c.strokePath();
    c.strokeLine({20, 18}, {20, 29});
    c.strokeLine({24, 18}, {24, 29});
}

void userPhoto(Canvas& c) {
    c.setFillColor(Color::rgb255(210, 216, 222));
    c.fillEllipse(Rect(0, 0, 80, 80));
    // The clip has to end with this picture, hence the save and restore around it.
    c.save();
    c.beginPath();
    c.addEllipse(Rect(0, 0, 80, 80));
    c.clipPath();
    c.setFillColor(Color::rgb255(150, 160, 172));
    c.fillEllipse(Rect(26, 14, 28, 30));
    // The shoulders reach down to y = 98, past the disc's edge at 80; the clip cuts them to the
    // disc's curve.
    c.fillEllipse(Rect(12, 48, 56, 50));
    c.restore();
}

// The disc leaves a margin of 1 point inside the 24-point picture, so its smoothed edge is not cut
// off.
void checkPassed(Canvas& c) {
    c.setFillColor(Color::rgb255(76, 175, 80));
    c.fillEllipse(Rect(1, 1, 22, 22));
    strokeStyle(c, Color::white(), 2.5);
    c.beginPath();
    c.moveTo(6.5, 12.5);
    c.lineTo(10.5, 16.5);
    c.lineTo(17.5, 8);
    c.strokePath();
}

// The round tool buttons of list editors: add, delete mode, delete mode done.
void roundButton(Canvas& c, const Color& fill) {
    c.setFillColor(fill);
    c.fillEllipse(Rect(2, 2, 36, 36));
}

void addButton(Canvas& c) {
    // The disc goes first because the white strokes lie on top of it. It spans 2 to 38, so its
    // centre is (20, 20), where the two 18-point bars cross.
    roundButton(c, Color::accent());
    strokeStyle(c, Color::white(), 3);
    c.strokeLine({20, 11}, {20, 29});
    c.strokeLine({11, 20}, {29, 20});
}

void delButton(Canvas& c) {
    roundButton(c, Color::rgb255(231, 76, 60));
    strokeStyle(c, Color::white(), 3);
    c.strokeLine({11, 20}, {29, 20});
}

void okButton(Canvas& c) {
    roundButton(c, Color::rgb255(46, 160, 67));
    strokeStyle(c, Color::white(), 3);
    c.beginPath();
    c.moveTo(11, 20);
    c.lineTo(17, 26);
    c.lineTo(29, 13);
    c.strokePath();
}

// A map pin: a circle with a point at the bottom centre.
void pin(Canvas& c, const Color& col) {
    c.setFillColor(col);
    c.beginPath();
    // The arc runs from 144 to 396 degrees, 252 in all, over the top, leaving the lower part open.
    // It starts near (6.1, 19.5) and ends near (23.9, 19.5); the line to (15, 38) and the closing
    // line form the two sides of the point.
    c.arc(15, 13, 11, M_PI * 0.8, M_PI * 2.2, false);
    c.lineTo(15, 38);
    c.closePath();
    c.fillPath();
    c.setFillColor(Color::white());
    // Centred on (15, 13) like the arc, so the ring around the hole has an even width of 6.
    c.fillEllipse(Rect(10, 8, 10, 10));
}

// The bar's hint that nobody is logged in: a red dot with a white bar.
void logoutTip(Canvas& c) {
    c.setFillColor(Color::rgb255(231, 76, 60));
    c.fillEllipse(Rect(3, 3, 16, 16));
    c.setFillColor(Color::white());
    // The bar spans x 7 to 15 and y 10 to 12, centred on the dot's middle at (11, 11).
    c.fillRect(Rect(7, 10, 8, 2));
}


// The board editor's tool-bar cells: 40-point white glyphs on the bar's dark
// ground, one per action.
constexpr double kTool = 40;

void arrowHead(Canvas& c, double x, double y, double angle) {
    c.beginPath();
    c.moveTo(x + 6 * std::cos(angle + 2.5), y + 6 * std::sin(angle + 2.5));
    c.lineTo(x, y);
    c.lineTo(x + 6 * std::cos(angle - 2.5), y + 6 * std::sin(angle - 2.5));
    c.strokePath();
}

// A line from (x0, y0) to (x1, y1) with a head at the end (and the start).
void arrow(Canvas& c, double x0, double y0, double x1, double y1, bool both = false) {
    strokeStyle(c, kGlyph, 2.5);
    c.strokeLine({x0, y0}, {x1, y1});
    // With y growing downwards, an arrow to the right has angle 0 and one pointing up has -pi/2;
    // arrowHead uses the same sense, so no sign change is needed.
    const double a = std::atan2(y1 - y0, x1 - x0);
    arrowHead(c, x1, y1, a);
    // The head at the start points the opposite way, hence the half turn.
    if (both) arrowHead(c, x0, y0, a + M_PI);
}

// An arrow toward an edge bar: dx, dy is the direction (one of them 0).
void toEdge(Canvas& c, double dx, double dy) {
    // For dx = 1 the arrow goes from (11, 20) to (27, 20) and the bar stands at x = 32 from y = 10
    // to 30; the 5 points between tip and bar keep them apart. The zero component leaves the other
    // coordinate at 20.
    arrow(c, 20 - 9 * dx, 20 - 9 * dy, 20 + 7 * dx, 20 + 7 * dy);
    strokeStyle(c, kGlyph, 3);
    if (dx != 0) c.strokeLine({20 + 12 * dx, 10}, {20 + 12 * dx, 30});
    else c.strokeLine({10, 20 + 12 * dy}, {30, 20 + 12 * dy});
}

// Full screen: four corners at the edges; leaving it: four corners turned in.
void corners(Canvas& c, bool outward) {
    strokeStyle(c, kGlyph, 2.5);
    // reach is the corner's distance from the centre and arm the signed length of its legs.
    // Outward, the corners sit at 7 and 33 and the negative arm turns the legs back to the middle,
    // 33 to 26. Inward, they sit at 15 and 25 and the legs run out to the edges, 25 to 32.
    const double reach = outward ? 13 : 5, arm = outward ? -7 : 7;
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            const double x = 20 + sx * reach, y = 20 + sy * reach;
            c.beginPath();
            c.moveTo(x + sx * arm, y);
            c.lineTo(x, y);
            c.lineTo(x, y + sy * arm);
            c.strokePath();
        }
}

void dial(Canvas& c) {
    strokeStyle(c, kGlyph, 2.5);
    c.beginPath();
    // The same angles as in pin: a scale open at the bottom, around (20, 22), which is also where
    // the needle starts.
    c.arc(20, 22, 13, M_PI * 0.8, M_PI * 2.2, false);
    c.strokePath();
    c.strokeLine({20, 22}, {28, 14});
}

// Two 16-point squares overlapping by 8. The filled one stands for the moved layer and is drawn
// second so that it covers the outline's corner. up swaps their heights and turns the small arrow
// at x = 34, which goes from 34 to 26 for up and from 6 to 14 for down.
void layers(Canvas& c, bool up) {
    strokeStyle(c, kGlyph, 2);
    c.strokeRect(Rect(8, up ? 16 : 8, 16, 16));
    c.setFillColor(kGlyph);
    c.fillRect(Rect(16, up ? 8 : 16, 16, 16));
    arrow(c, 34, up ? 34 : 6, 34, up ? 26 : 14);
}

void sliders(Canvas& c) {
    strokeStyle(c, kGlyph, 2.5);
    for (double y : {12.0, 20.0, 28.0}) c.strokeLine({8, y}, {32, y});
    c.setFillColor(kGlyph);
    // The knobs are 7 wide, so tops of 8.5, 16.5 and 24.5 centre them on the lines at 12, 20 and
    // 28. Their different x positions make them read as separate settings.
    c.fillEllipse(Rect(11, 8.5, 7, 7));
    c.fillEllipse(Rect(23, 16.5, 7, 7));
    c.fillEllipse(Rect(15, 24.5, 7, 7));
}

void plus(Canvas& c) {
    strokeStyle(c, kGlyph, 3);
    c.strokeLine({20, 9}, {20, 31});
    c.strokeLine({9, 20}, {31, 20});
}

// The outline of an arrow pointer, closed back to its tip at (13, 8).
void pointerHand(Canvas& c) {
    strokeStyle(c, kGlyph, 2.5);
    c.beginPath();
    c.moveTo(13, 8);
    c.lineTo(13, 30);
    c.lineTo(18, 25);
    c.lineTo(22, 33);
    c.lineTo(26, 31);
    c.lineTo(22, 23);
    c.lineTo(29, 23);
    c.closePath();
    c.strokePath();
}

void info(Canvas& c) {
    strokeStyle(c, kGlyph, 2.5);
    c.strokeEllipse(Rect(7, 7, 26, 26));
    c.strokeLine({20, 18}, {20, 28});
    c.setFillColor(kGlyph);
    // The dot needs the fill colour, which strokeStyle does not set; it is centred on x = 20 above
    // the stem.
    c.fillEllipse(Rect(18.5, 11.5, 3, 3));
}

void boardFit(Canvas& c) {
    strokeStyle(c, kGlyph, 2.5);
    c.beginPath();
    c.addRoundedRect(Rect(11, 6, 18, 28), 3);
    c.strokePath();
    // arrow sets its own stroke style again, so the outline has to be stroked before this call or
    // keep the same colour and width.
    arrow(c, 20, 14, 20, 26, true);
}

// Drawn from the tail at the lower right, round the bend and left to (10, 12), where a head with
// angle pi points left. That head relies on the style set at the top.
void toolReturn(Canvas& c) {
    strokeStyle(c, kGlyph, 2.5);
    c.beginPath();
    c.moveTo(30, 28);
    c.lineTo(30, 20);
    c.curveTo(30, 14, 26, 12, 21, 12);
    c.lineTo(10, 12);
    c.strokePath();
    arrowHead(c, 10, 12, M_PI);
}

// Four arrows out of the centre, 13 points each, so the heads stay 7 points inside the edges.
void moveCross(Canvas& c) {
    arrow(c, 20, 20, 20, 7);
    arrow(c, 20, 20, 20, 33);
    arrow(c, 20, 20, 7, 20);
    arrow(c, 20, 20, 33, 20);
}

void squareGlyph(Canvas& c) {
    strokeStyle(c, kGlyph, 2.5);
    c.strokeRect(Rect(10, 10, 20, 20));
}

// The editor's bar button: three dots; the tool bar shows ("h") in accent,
// hidden ("s") in white.
void menuDots(Canvas& c, const Color& col, bool ring) {
    threeDots(c, col);
    if (ring) {
        strokeStyle(c, col, 1.5);
        c.beginPath();
        // The ring is 30 by 18 around (22, 22), the middle dot's centre; a radius of half the
        // height makes its ends full half circles.
        c.addRoundedRect(Rect(7, 13, 30, 18), 9);
        c.strokePath();
    }
}

// The side menu's connect button: a plug, whole (connect) or pulled apart
// (disconnect); the selected pictures in the accent colour.
void plug(Canvas& c, const Color& col, bool apart) {
    strokeStyle(c, col, 2.5);
    // gap moves the left half left and the right half right. At 0 the prongs end at x = 24, the
    // right half's edge; at 5 they end at 19 while that edge is at 29, an opening of 10. The table
    // passes apart = true for the icon_connect pictures and false for the icon_disconnect ones.
    const double gap = apart ? 5 : 0;
    c.beginPath();
    c.addRoundedRect(Rect(8 - gap, 16, 12, 12), 3);
    c.strokePath();
    c.strokeLine({20 - gap, 19}, {24 - gap, 19});
    c.strokeLine({20 - gap, 25}, {24 - gap, 25});
    c.beginPath();
    c.addRoundedRect(Rect(24 + gap, 16, 12, 12), 3);
    c.strokePath();
    c.strokeLine({36 + gap, 22}, {40, 22});
    c.strokeLine({4, 22}, {8 - gap, 22});
}

// The map screen's square buttons: a white tile with a grey edge; the road
// button's lanes are green while traffic shows, grey while it does not.
void mapTile(Canvas& c) {
    // The fill goes first so that the grey edge lies on top of it. The tile covers the ground, so
    // callers draw it before their own glyph.
    c.setFillColor(Color::white(0.95));
    c.beginPath();
    c.addRoundedRect(Rect(2, 2, 36, 36), 6);
    c.fillPath();
    strokeStyle(c, Color::gray(0.6), 1);
    c.beginPath();
    c.addRoundedRect(Rect(2, 2, 36, 36), 6);
    c.strokePath();
}

void mapRoad(Canvas& c, bool on) {
    mapTile(c);
    const Color col = on ? Color::rgb255(76, 175, 80) : Color::gray(0.6);
    strokeStyle(c, col, 3);
    // The lanes are 12 points apart at the bottom and 6 at the top, which gives the road its
    // depth.
    c.strokeLine({14, 31}, {17, 9});
    c.strokeLine({26, 31}, {23, 9});
    // The off state is also struck through in red, so it does not depend on the lane colour alone.
    if (!on) {
        strokeStyle(c, Color::rgb255(231, 76, 60), 2.5);
        c.strokeLine({10, 30}, {30, 10});
    }
}

void mapZoom(Canvas& c, bool in) {
    mapTile(c);
    strokeStyle(c, Color::gray(0.3), 3);
    c.strokeLine({12, 20}, {28, 20});
    // Both pictures share the horizontal bar; the upright one turns the minus into a plus.
    if (in) c.strokeLine({20, 12}, {20, 28});
}

void mapFollow(Canvas& c) {
    mapTile(c);
    c.setFillColor(Color::rgb255(30, 120, 230));
    c.beginPath();
    // An arrow with its tip at the upper right, (28, 11); the point (18.5, 21.5) is the notch
    // between its two tails.
    c.moveTo(28, 11);
    c.lineTo(20, 29);
    c.lineTo(18.5, 21.5);
    c.lineTo(11, 20);
    c.closePath();
    c.fillPath();
}

// The tab bar's items: 30-point line glyphs, grey while their tab is not
// chosen, in the accent colour while it is.
constexpr double kTab = 30;
const Color kTabGlyph = Color::gray(0.5);

void tabGauge(Canvas& c, const Color& col) {
    strokeStyle(c, col, 2.2);
    c.beginPath();
    c.arc(15, 17, 12, M_PI * 0.8, M_PI * 2.2, false);
    c.strokePath();
    c.strokeLine({15, 17}, {22, 10});
    c.setFillColor(col);
    // The hub is 5 wide and centred on (15, 17), the arc's centre and the needle's start, so it
    // hides the needle's round end.
    c.fillEllipse(Rect(12.5, 14.5, 5, 5));
}

// A magnifier over a pulse line: the car's health looked into.
void tabDiagnosis(Canvas& c, const Color& col) {
    strokeStyle(c, col, 2.2);
    c.strokeEllipse(Rect(4, 4, 18, 18));
    // The handle starts where the lens, of radius 9 around (13, 13), meets the diagonal: 13 + 9 *
    // 0.707 is about 19.4.
    c.strokeLine({19.5, 19.5}, {27, 27});
    // A thinner line than the lens; it stays between x = 6 and 20, within the lens's 4 to 22.
    strokeStyle(c, col, 1.8);
    c.beginPath();
    c.moveTo(6, 13);
    c.lineTo(10, 13);
    c.lineTo(12, 8.5);
    c.lineTo(14.5, 17.5);
    c.lineTo(16.5, 13);
    c.lineTo(20, 13);
    c.strokePath();
}

void tabWarning(Canvas& c, const Color& col) {
    strokeStyle(c, col, 2.2);
    c.beginPath();
    // The mark inside is centred on x = 15 below the triangle's tip: a stroke from 11 to 18.5 and
    // a separate filled dot at 22.5.
    c.moveTo(15, 3.5);
    c.lineTo(27.5, 26);
    c.lineTo(2.5, 26);
    c.closePath();
    c.strokePath();
    c.strokeLine({15, 11}, {15, 18.5});
    c.setFillColor(col);
    c.fillEllipse(Rect(13.5, 21, 3, 3));
}

// A road running off to the horizon.
void tabDrive(Canvas& c, const Color& col) {
    strokeStyle(c, col, 2.2);
    // The road's edges are 8 points apart at the top and 22 at the bottom; the dashes between them
    // keep one length and one spacing.
    c.strokeLine({11, 4}, {4, 27});
    c.strokeLine({19, 4}, {26, 27});
    strokeStyle(c, col, 2);
    for (double y : {6.0, 13.0, 20.0}) c.strokeLine({15, y}, {15, y + 3.5});
}

void tabFuel(Canvas& c, const Color& col) {
    strokeStyle(c, col, 2.2);
    c.beginPath();
    c.addRoundedRect(Rect(5, 4, 13, 23), 2);
    c.strokePath();
    c.strokeLine({3, 27}, {20, 27});
    c.setFillColor(col);
    c.fillRect(Rect(8, 7, 7, 6));
    c.beginPath();
    // The hose leaves the pump's right side at x = 18, runs down, turns through the curve at y =
    // 22 and comes back up to the nozzle. It is left open, as closing it would draw a line back to
    // the pump.
    c.moveTo(18, 12);
    c.lineTo(22, 12);
    c.lineTo(24, 15);
    c.lineTo(24, 22);
    c.curveTo(24, 24.5, 27, 24.5, 27, 22);
    c.lineTo(27, 9);
    c.lineTo(24, 6);
    c.strokePath();
}

// size is the area in points that the coordinates in paint were laid out for; changing one means
// changing the other.
struct Painter {
    Size size;
    std::function<void(Canvas&)> paint;
};

// The table is built on the first call and kept, and later calls return the same object; that is
// what lets sizeOf and paint compare an iterator from one call with end() of another. A new
// picture needs just a row here. Names match exactly, and if a name stood twice, the map would
// keep one row and drop the other without an error.
const std::map<std::string, Painter>& painters() {
    // The colours are arguments inside the lambdas, so they are read when a picture is painted and
    // not when the table is built.
    static const std::map<std::string, Painter> table = {
        {"btn_return_common", {{kBar, kBar}, [](Canvas& c) { chevronLeft(c, kGlyph); }}},
        {"btn_return_pressed", {{kBar, kBar}, [](Canvas& c) { chevronLeft(c, kGlyphPressed); }}},
        {"btn_more_common", {{kBar, kBar}, [](Canvas& c) { threeLines(c, kGlyph); }}},
        {"btn_more_pressed", {{kBar, kBar}, [](Canvas& c) { threeLines(c, kGlyphPressed); }}},
        {"btn_menu_common", {{kBar, kBar}, [](Canvas& c) { threeDots(c, kGlyph); }}},
        {"btn_menu_pressed", {{kBar, kBar}, [](Canvas& c) { threeDots(c, kGlyphPressed); }}},
        {"btn_share_common", {{kBar, kBar}, [](Canvas& c) { share(c, kGlyph); }}},
        {"btn_share_pressed", {{kBar, kBar}, [](Canvas& c) { share(c, kGlyphPressed); }}},
        {"btn_finish_normal", {{kBar, kBar}, [](Canvas& c) { check(c, kGlyph); }}},
        {"btn_finish_pressed", {{kBar, kBar}, [](Canvas& c) { check(c, kGlyphPressed); }}},
        {"btn_delete_normal", {{kBar, kBar}, [](Canvas& c) { trash(c, kGlyph); }}},
        {"btn_delete_pressed", {{kBar, kBar}, [](Canvas& c) { trash(c, kGlyphPressed); }}},
        {"btn_menu-h_normal", {{kBar, kBar}, [](Canvas& c) { menuDots(c, Color::accent(), true); }}},
        {"btn_menu-h_pressed", {{kBar, kBar}, [](Canvas& c) { menuDots(c, Color::rgb(0.4, 0.792156862745098, 0.8509803921568627, 0.45), true); }}},
        {"btn_menu-s_normal", {{kBar, kBar}, [](Canvas& c) { menuDots(c, kGlyph, false); }}},
        {"btn_menu-s_pressed", {{kBar, kBar}, [](Canvas& c) { menuDots(c, kGlyphPressed, false); }}},
        {"vi_tool_FullScreenCell", {{kTool, kTool}, [](Canvas& c) { corners(c, true); }}},
        {"vi_tool_ExitFullScreenCell", {{kTool, kTool}, [](Canvas& c) { corners(c, false); }}},
        {"vi_tool_MeterBoardDetailCell", {{kTool, kTool}, info}},
        {"vi_tool_BoardSizeAdjustCell", {{kTool, kTool}, boardFit}},
        {"vi_tool_AddMeterCell", {{kTool, kTool}, plus}},
        {"vi_tool_SelMeterCell", {{kTool, kTool}, pointerHand}},
        {"vi_tool_ReturnCell", {{kTool, kTool}, toolReturn}},
        {"vi_tool_MoveCell", {{kTool, kTool}, moveCross}},
        {"vi_tool_ZoomCell", {{kTool, kTool}, [](Canvas& c) { arrow(c, 10, 30, 30, 10, true); }}},
        {"vi_tool_DelCell", {{kTool, kTool}, [](Canvas& c) { c.translate(-2, -2); trash(c, kGlyph); }}},
        {"vi_tool_DownLevelCell", {{kTool, kTool}, [](Canvas& c) { layers(c, false); }}},
        {"vi_tool_UpLevelCell", {{kTool, kTool}, [](Canvas& c) { layers(c, true); }}},
        {"vi_tool_ChangeGraphicTypeCell", {{kTool, kTool}, dial}},
        {"vi_tool_MeterDetailCell", {{kTool, kTool}, sliders}},
        {"vi_tool_MoveLeftCell", {{kTool, kTool}, [](Canvas& c) { arrow(c, 31, 20, 9, 20); }}},
        {"vi_tool_MoveRightCell", {{kTool, kTool}, [](Canvas& c) { arrow(c, 9, 20, 31, 20); }}},
        {"vi_tool_MoveTopCell", {{kTool, kTool}, [](Canvas& c) { arrow(c, 20, 31, 20, 9); }}},
        {"vi_tool_MoveBottomCell", {{kTool, kTool}, [](Canvas& c) { arrow(c, 20, 9, 20, 31); }}},
        {"vi_tool_MoveLeftEdgeCell", {{kTool, kTool}, [](Canvas& c) { toEdge(c, -1, 0); }}},
        {"vi_tool_MoveRightEdgeCell", {{kTool, kTool}, [](Canvas& c) { toEdge(c, 1, 0); }}},
        {"vi_tool_MoveTopEdgeCell", {{kTool, kTool}, [](Canvas& c) { toEdge(c, 0, -1); }}},
        {"vi_tool_MoveBottomEdgeCell", {{kTool, kTool}, [](Canvas& c) { toEdge(c, 0, 1); }}},
        {"vi_tool_ZoomRatioOfEqualityCell", {{kTool, kTool}, [](Canvas& c) { arrow(c, 10, 30, 30, 10, true); }}},
        {"vi_tool_ZoomWidthCell", {{kTool, kTool}, [](Canvas& c) { arrow(c, 8, 20, 32, 20, true); }}},
        {"vi_tool_ZoomHeightCell", {{kTool, kTool}, [](Canvas& c) { arrow(c, 20, 8, 20, 32, true); }}},
        {"vi_tool_ZoomWHSameCell", {{kTool, kTool}, squareGlyph}},
        {"user_photo", {{80, 80}, userPhoto}},
        {"check_passed", {{24, 24}, checkPassed}},
        {"btn_add", {{40, 40}, addButton}},
        {"btn_del", {{40, 40}, delButton}},
        {"btn_ok", {{40, 40}, okButton}},
        {"logout_tip", {{22, 22}, logoutTip}},
        {"dr_start", {{30, 40}, [](Canvas& c) { pin(c, Color::rgb255(46, 160, 67)); }}},
        {"dr_end", {{30, 40}, [](Canvas& c) { pin(c, Color::rgb255(220, 53, 69)); }}},
        {"icon_connect", {{kBar, kBar}, [](Canvas& c) { plug(c, Color::gray(0.35), true); }}},
        {"icon_connect_on", {{kBar, kBar}, [](Canvas& c) { plug(c, Color::accent(), true); }}},
        {"icon_disconnect", {{kBar, kBar}, [](Canvas& c) { plug(c, Color::rgb255(46, 160, 67), false); }}},
        {"icon_disconnect_on", {{kBar, kBar}, [](Canvas& c) { plug(c, Color::accent(), false); }}},
        {"btn_road_normal", {{40, 40}, [](Canvas& c) { mapRoad(c, true); }}},
        {"btn_road_dis_normal", {{40, 40}, [](Canvas& c) { mapRoad(c, false); }}},
        {"btn_zoom_in", {{40, 40}, [](Canvas& c) { mapZoom(c, true); }}},
        {"btn_zoom_out", {{40, 40}, [](Canvas& c) { mapZoom(c, false); }}},
        {"btn_follow", {{40, 40}, mapFollow}},
        {"tab_gauges", {{kTab, kTab}, [](Canvas& c) { tabGauge(c, kTabGlyph); }}},
        {"tab_gauges_on", {{kTab, kTab}, [](Canvas& c) { tabGauge(c, Color::accent()); }}},
        {"tab_diagnosis", {{kTab, kTab}, [](Canvas& c) { tabDiagnosis(c, kTabGlyph); }}},
        {"tab_diagnosis_on", {{kTab, kTab}, [](Canvas& c) { tabDiagnosis(c, Color::accent()); }}},
        {"tab_warnings", {{kTab, kTab}, [](Canvas& c) { tabWarning(c, kTabGlyph); }}},
        {"tab_warnings_on", {{kTab, kTab}, [](Canvas& c) { tabWarning(c, Color::accent()); }}},
        {"tab_drive", {{kTab, kTab}, [](Canvas& c) { tabDrive(c, kTabGlyph); }}},
        {"tab_drive_on", {{kTab, kTab}, [](Canvas& c) { tabDrive(c, Color::accent()); }}},
        {"tab_fuel", {{kTab, kTab}, [](Canvas& c) { tabFuel(c, kTabGlyph); }}},
        {"tab_fuel_on", {{kTab, kTab}, [](Canvas& c) { tabFuel(c, Color::accent()); }}},
    };
    return table;
}

}  // namespace

// For an unknown name the result is false and size keeps the caller's value, so the result has to
// be checked before size is used.
bool IconPainter::sizeOf(const std::string& name, Size& size) {
    auto it = painters().find(name);
    if (it == painters().end()) return false;
    size = it->second.size;
    return true;
}

// Returns false for an unknown name without touching the canvas.
bool IconPainter::paint(const std::string& name, Canvas& c) {
    auto it = painters().find(name);
    if (it == painters().end()) return false;
    // No save or restore surrounds the call, so what a painter sets stays on the canvas: its
    // colours and line style, and for vi_tool_DelCell the shift by (-2, -2). To paint several
    // pictures on one canvas, the caller has to save and restore the state between them.
    it->second.paint(c);
    return true;
}
