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

void strokeStyle(Canvas& c, const Color& col, double w) {
    c.setStrokeColor(col);
    c.setLineWidth(w);
    c.setLineCap(LineCap::Round);
    c.setLineJoin(LineJoin::Round);
}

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
    for (double y : {14.0, 22.0, 30.0}) c.strokeLine({12, y}, {32, y});
}

void threeDots(Canvas& c, const Color& col) {
    c.setFillColor(col);
    for (double x : {13.0, 22.0, 31.0}) c.fillEllipse(Rect(x - 2.5, 19.5, 5, 5));
}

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
    c.save();
    c.beginPath();
    c.addEllipse(Rect(0, 0, 80, 80));
    c.clipPath();
    c.setFillColor(Color::rgb255(150, 160, 172));
    c.fillEllipse(Rect(26, 14, 28, 30));
    c.fillEllipse(Rect(12, 48, 56, 50));
    c.restore();
}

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
    c.arc(15, 13, 11, M_PI * 0.8, M_PI * 2.2, false);
    c.lineTo(15, 38);
    c.closePath();
    c.fillPath();
    c.setFillColor(Color::white());
    c.fillEllipse(Rect(10, 8, 10, 10));
}

// The bar's hint that nobody is logged in: a red dot with a white bar.
void logoutTip(Canvas& c) {
    c.setFillColor(Color::rgb255(231, 76, 60));
    c.fillEllipse(Rect(3, 3, 16, 16));
    c.setFillColor(Color::white());
    c.fillRect(Rect(7, 10, 8, 2));
}

struct Painter {
    Size size;
    std::function<void(Canvas&)> paint;
};

const std::map<std::string, Painter>& painters() {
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
        {"user_photo", {{80, 80}, userPhoto}},
        {"check_passed", {{24, 24}, checkPassed}},
        {"btn_add", {{40, 40}, addButton}},
        {"btn_del", {{40, 40}, delButton}},
        {"btn_ok", {{40, 40}, okButton}},
        {"logout_tip", {{22, 22}, logoutTip}},
        {"dr_start", {{30, 40}, [](Canvas& c) { pin(c, Color::rgb255(46, 160, 67)); }}},
        {"dr_end", {{30, 40}, [](Canvas& c) { pin(c, Color::rgb255(220, 53, 69)); }}},
    };
    return table;
}

}  // namespace

bool IconPainter::sizeOf(const std::string& name, Size& size) {
    auto it = painters().find(name);
    if (it == painters().end()) return false;
    size = it->second.size;
    return true;
}

bool IconPainter::paint(const std::string& name, Canvas& c) {
    auto it = painters().find(name);
    if (it == painters().end()) return false;
    it->second.paint(c);
    return true;
}
