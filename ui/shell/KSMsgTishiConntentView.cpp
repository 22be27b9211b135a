/*
 * Builds the panel that lists a user's score records. createViewWithUserEncourageStatusInfo
 * composes the text, measures it at the width the label will have, and centres a panel of that
 * height in the parent; adding it there is left to the caller.
 */
#include "ui/shell/KSMsgTishiConntentView.h"

#include <algorithm>
#include <limits>

#include "client/facade/DEZUVUserEncourageStatusInfo.h"
#include "platform/ui/StringFormat.h"
#include "platform/ui/TextLayout.h"

KSMsgTishiConntentView::KSMsgTishiConntentView(const ui::Rect& frame) : KSMsgFadingView(frame) {
    setTag(kTag);
    label()->setFont(ui::Font::system(16));
    label()->setAlignment(ui::TextAlignment::Left);
    label()->setNumberOfLines(0);
    label()->setFrame(ui::Rect(4, 4, frame.width() - 8, frame.height() - 8));
}

std::string KSMsgTishiConntentView::textFor(const DEZUVUserEncourageStatusInfo& status) {
    const size_t count = status.encourageRecords ? status.encourageRecords->size() : 0;
    std::string text;
    if (status.isUpLevel) {
        text = ui::format("UserUpLevelFormat", status.level);
        if (count > 0) text += "\r\n";
    }
    for (size_t i = 0; i < count; ++i) {
        // A missing record or title still takes its line, so the numbering follows the list: a
        // null second record reads as 2 with no title and +0.
        const auto& record = (*status.encourageRecords)[i];
        const std::string title = record && record->title ? *record->title : std::string();
        const int add = record ? record->addScore : 0;
        text += ui::StringFormat::render("%d. %@ +%d", {static_cast<long long>(i + 1), title, add}, std::string());
        if (i + 1 < count) text += "\r\n";
    }
    return text;
}

std::shared_ptr<KSMsgTishiConntentView> KSMsgTishiConntentView::createViewWithUserEncourageStatusInfo(
    const DEZUVUserEncourageStatusInfo& status, const ui::View& parent) {
    const std::string text = textFor(status);
    const ui::Size p = parent.frame().size;
    ui::TextStyle style;
    style.font = ui::Font::system(16);
    style.alignment = ui::TextAlignment::Left;
    style.lineBreak = ui::LineBreak::WordWrap;
    // The 16 is the panel's margin of 4 and the label's inset of 4 on both sides. In a parent of
    // 320 by 480, a text 40 high gives a panel at (4, 216), 312 by 48; a long text is held to 240.
    const double th =
        std::min(ui::TextLayout::measure(text, {p.width - 16, std::numeric_limits<double>::max()}, style).height,
                 p.height / 2);
    auto panel = std::make_shared<KSMsgTishiConntentView>(
        ui::Rect(4, p.height / 2 - th / 2 - 4, p.width - 8, th + 8));
    panel->setText(text);
    panel->label()->setText(text);
    return panel;
}
