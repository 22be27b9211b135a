#include "ui/shell/KSEmptyListNote.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Color.h"
#include "ui/shell/StaticTools.h"

std::shared_ptr<KSEmptyListNote> KSEmptyListNote::addOver(ui::View& list, const std::string& textKey) {
    // Inside the list, where its first row would be: a picture of the list
    // (a share) then shows the note too, not a blank list.
    const ui::Rect at = list.bounds();
    auto note = std::make_shared<KSEmptyListNote>();
    note->setFrame(ui::Rect(at.x() + 15, at.y() + 24, at.width() - 30, 44));
    note->setText(StaticTools::getUILocalString(textKey));
    note->setFont(ui::Font::system(15));
    note->setTextColor(ui::Color::gray(0.45));
    note->setAlignment(ui::TextAlignment::Center);
    note->setNumberOfLines(0);
    // A note of several lines is as tall as they need, at its own size.
    ui::Rect f = note->frame();
    f.size.height = std::max(f.height(), std::ceil(note->sizeThatFits({f.width(), 1e6}).height));
    note->setFrame(f);
    note->setUserInteractionEnabled(false);
    note->setHidden(true);
    list.addSubview(note);
    return note;
}
