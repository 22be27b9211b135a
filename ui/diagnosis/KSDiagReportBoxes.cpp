/*
 * Lays out report text and frames as subviews of one scroll view, which the object shares
 * ownership of and which must not be null. addLabel sizes a label through measure and, if asked,
 * raises the running bottom, from which a caller can place the next line. addBox leaves that
 * bottom alone, so a caller that wants room for a frame's lower edge must raise it itself.
 */
#include "ui/diagnosis/KSDiagReportBoxes.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/ui/TextLayout.h"
#include "ui/shell/KSScreenParts.h"
#include "ui/shell/StaticTools.h"

ui::Color KSDiagReportBoxes::levelTitleColor(int level) {
    return level == 1 || level == 2 ? ui::Color::rgb255(84, 120, 157) : ui::Color::black();
}

int KSDiagReportBoxes::levelFontSize(int level) {
    // Level 1 gives 16 and level 3 gives 12; level 6 would give 6 and is raised to 8 below.
    // Capping the level at 9 keeps the product small, so a huge level cannot overflow.
    const int size = level <= 0 ? 18 : 18 - 2 * std::min(level, 9);
    return std::max(size, kMinFontSize);
}

std::string KSDiagReportBoxes::reportTime(const DEZUVDate& date) {
    // To the second: two reports made within one minute stay apart in their list.
    return KSScreenParts::localDateText(date, "%Y-%m-%d %H:%M:%S");
}

KSDiagReportBoxes::KSDiagReportBoxes(std::shared_ptr<ui::View> scroll) : m_scroll(std::move(scroll)) {}

double KSDiagReportBoxes::width() const { return m_scroll->bounds().width(); }

ui::Size KSDiagReportBoxes::measure(double x, const std::string& text, int fontSize) const {
    ui::TextStyle style;
    style.font = ui::Font::system(fontSize);
    style.lineBreak = ui::LineBreak::WordWrap;
    // With a width of 320, x = 30 leaves 280, while x = 315 would leave -5 and is held at 0.
    const double room = std::max(0.0, width() - x - 10);
    return ui::TextLayout::measure(text, {room, std::numeric_limits<double>::max()}, style);
}

std::shared_ptr<ui::Label> KSDiagReportBoxes::addLabel(double x, double y, const std::string& text,
                                                      const ui::Color& color, int fontSize, bool raises) {
    // The label below must keep the same font size and unlimited lines as this measurement, or its
    // text would no longer fit the frame.
    const ui::Size size = measure(x, text, fontSize);
    auto label = std::make_shared<ui::Label>(ui::Rect(x, y, size.width, size.height), text);
    label->setTextColor(color);
    label->setFont(ui::Font::system(fontSize));
    label->setNumberOfLines(0);
    label->setAlignment(ui::TextAlignment::Left);
    m_scroll->addSubview(label);
    if (raises) raiseBottom(label->frame().maxY());
    return label;
}

std::shared_ptr<ui::View> KSDiagReportBoxes::addBox(const ui::Rect& frame, double borderWidth, const ui::View* above) {
    auto box = std::make_shared<ui::View>(frame);
    box->setCornerRadius(5);
    box->setClipsToBounds(true);
    box->setBorder(borderWidth, borderColor());
    // Only a direct subview of this scroll view can serve as the reference. For a null or foreign
    // view the box goes on top, where it may cover what was laid before.
    if (above && above->superview().get() == m_scroll.get())
        m_scroll->insertSubviewBelow(box, *above);
    else
        m_scroll->addSubview(box);
    return box;
}
