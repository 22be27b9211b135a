#pragma once

#include <memory>
#include <string>

#include "client/facade/DEZUVTypes.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The drawing rules of the diagnosis reports: lines of text laid into a
// scroll view at integer positions, framed boxes, the level and result
// colours, and the running bottom that lines and separators raise.
class KSDiagReportBoxes {
public:
    // Bordered boxes and their border colour.
    static constexpr double kSummaryBorderWidth = 1.4;
    static constexpr double kItemBorderWidth = 1.0;
    static ui::Color borderColor() { return ui::Color::rgb255(75, 193, 210); }
    static ui::Color passedColor() { return ui::Color::rgb255(27, 155, 14); }
    static ui::Color failedColor() { return ui::Color::rgb255(249, 3, 43); }
    // Amber: no fault, but a test the car still owes (a monitor not complete).
    static ui::Color pendingColor() { return ui::Color::rgb255(204, 110, 0); }
    static ui::Color resultColor(bool ok) { return ok ? passedColor() : failedColor(); }
    static ui::Color resultColor(bool ok, bool pending) { return ok && pending ? pendingColor() : resultColor(ok); }
    // Grey: what the car did not answer, neither passed nor failed.
    static ui::Color noAnswerColor() { return ui::Color::rgb255(128, 128, 128); }
    static ui::Color resultColor(bool ok, bool pending, bool noAnswer) {
        return ok && noAnswer ? noAnswerColor() : resultColor(ok, pending);
    }
    // Blue-grey for levels 1 and 2, black for every other.
    static ui::Color levelTitleColor(int level);
    // 18 points at level 0 and above it, 2 less per level below, never under
    // the smallest size that still reads.
    static constexpr int kMinFontSize = 8;
    static int levelFontSize(int level);
    // "yyyy-MM-dd HH:mm:ss" in local time; "" for no date.
    static std::string reportTime(const DEZUVDate& date);

    explicit KSDiagReportBoxes(std::shared_ptr<ui::View> scroll);
    double width() const;
    double bottom() const { return m_bottom; }
    void setBottom(double b) { m_bottom = b; }
    void raiseBottom(double y) {
        if (y > m_bottom) m_bottom = y;
    }
    // A line of text at (x, y) as high as it wraps in the room left of the
    // scroll view's right edge less 10; a line that raises the running
    // bottom when `raises`.
    std::shared_ptr<ui::Label> addLabel(double x, double y, const std::string& text, const ui::Color& color,
                                        int fontSize, bool raises = true);
    // The measured size of a text as addLabel would lay it at x.
    ui::Size measure(double x, const std::string& text, int fontSize) const;
    // A framed box with rounded corners, put below `above` (or on top when none).
    std::shared_ptr<ui::View> addBox(const ui::Rect& frame, double borderWidth, const ui::View* above);

private:
    std::shared_ptr<ui::View> m_scroll;
    double m_bottom = 0;
};
