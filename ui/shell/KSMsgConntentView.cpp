#include "ui/shell/KSMsgConntentView.h"

#include <limits>

#include "platform/ui/TextLayout.h"

KSMsgConntentView::KSMsgConntentView(const ui::Rect& frame) : KSMsgFadingView(frame) {
    setTag(kTag);
    // Opaque: whatever lies under the notice must not show through its text.
    setBackgroundColor(ui::Color::rgb(0.9764705882352941, 0.403921568627451, 0.023529411764705882, 1));
    label()->setFont(ui::Font::system(kFontSize));
    label()->setAlignment(ui::TextAlignment::Center);
    label()->setFrame(ui::Rect(0, 0, 50, 50));
}

void KSMsgConntentView::setText(const std::string& text) {
    KSMsgFadingView::setText(text);
    label()->setText(text);
    setNeedsLayout();
}

void KSMsgConntentView::layoutSubviews() {
    ui::TextStyle style = label()->style();
    style.alignment = ui::TextAlignment::Center;
    style.lineBreak = ui::LineBreak::TailTruncation;
    const double unlimited = std::numeric_limits<double>::max();
    const ui::Size size = bounds().size;
    // The whole text on its line, in the strip above a bar or where the room
    // is narrow: the size goes down to kMinFontSize before the text is cut.
    double points = kFontSize;
    style.font = ui::Font::system(points);
    const auto tooBig = [&] {
        const ui::Size text = ui::TextLayout::measure(label()->text(), {unlimited, unlimited}, style);
        return text.width > size.width - 2 * kTextInset || text.height > size.height;
    };
    while (points > kMinFontSize && tooBig()) {
        points -= 1;
        style.font = ui::Font::system(points);
    }
    if (label()->style().font.size != style.font.size) label()->setFont(style.font);
    const double th = ui::TextLayout::measure(label()->text(), {unlimited, unlimited}, style).height;
    label()->setFrame(ui::Rect(0, (size.height - th) / 2, size.width, th));
}
