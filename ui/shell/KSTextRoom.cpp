/*
 * Finds text that is too long for its field and words the message about it. refusalIn searches a
 * view tree for the first field or box over its room and passes its row title, text and room to
 * refusal. Room is measured in UTF-16 units, while people count visible characters, so the message
 * gives both numbers when they differ. An empty result means nothing has to be refused.
 */
#include "ui/shell/KSTextRoom.h"

#include <functional>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "platform/ui/Label.h"
#include "platform/ui/StringFormat.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Utf8.h"
#include "ui/shell/StaticTools.h"

namespace {

// The title of the row that holds the view: the first text a label of the
// row reads, which forms put before the value.
std::string rowTitleOf(const ui::View& v) {
    std::shared_ptr<ui::View> row;
    // Climbs to the nearest enclosing cell. Outside a cell the title stays empty, and refusal
    // falls back to a general name.
    for (auto p = v.superview(); p; p = p->superview())
        if (std::dynamic_pointer_cast<ui::TableViewCell>(p)) {
            row = p;
            break;
        }
    if (!row) return {};
    std::string title;
    std::function<void(const std::shared_ptr<ui::View>&)> walk = [&](const std::shared_ptr<ui::View>& at) {
        for (const auto& sub : at->subviews()) {
            // Ends the outer levels of the walk too once a title is found, so the first visible
            // label with text wins.
            if (!title.empty()) return;
            if (auto label = std::dynamic_pointer_cast<ui::Label>(sub); label && !label->hidden() && !label->text().empty())
                title = label->text();
            walk(sub);
        }
    };
    walk(row);
    return title;
}

}  // namespace

size_t KSTextRoom::characters(const std::string& text) {
    const icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it) return ui::Utf8::length(text);  // code points: never more than units
    it->setText(u);
    size_t count = 0;
    // Each step reaches the end of one visible character: an "e" followed by a combining accent
    // counts once, and empty text gives 0.
    for (int32_t at = it->next(); at != icu::BreakIterator::DONE; at = it->next()) ++count;
    return count;
}

std::optional<std::string> KSTextRoom::refusal(const std::string& fieldName, const std::string& text, size_t room) {
    const size_t units = ui::Utf8::utf16Length(text);
    // A room of 0 means no limit, and text that fills the room exactly passes: 10 units in a room
    // of 10.
    if (room == 0 || units <= room) return std::nullopt;
    const std::string name = fieldName.empty() ? StaticTools::getUILocalString("TextRoom_ThisText") : fieldName;
    const size_t chars = characters(text);
    // Equal counts mean one unit per character, so one number explains the refusal. Six emoji of
    // two units each in a room of 10 make 6 characters but 12 units; "6 of 10" alone would seem to
    // fit, so the other message adds the units.
    if (chars == units)
        return ui::formatKey("TextRoom_Over", {name, static_cast<long long>(room), static_cast<long long>(chars)});
    return ui::formatKey("TextRoom_OverWide",
                         {name, static_cast<long long>(room), static_cast<long long>(chars), static_cast<long long>(units)});
}

std::optional<std::string> KSTextRoom::refusalIn(const ui::View& root) {
    std::optional<std::string> found;
    std::function<void(const ui::View&)> walk = [&](const ui::View& at) {
        for (const auto& sub : at.subviews()) {
            // Stops every level of the walk after the first find, so one field is reported at a
            // time, in subview order.
            if (found) return;
            if (auto* field = dynamic_cast<const ui::TextField*>(sub.get()); field && field->overRoom()) {
                found = refusal(rowTitleOf(*field), field->textOrEmpty(), field->room());
                return;
            }
            if (auto* box = dynamic_cast<const ui::TextView*>(sub.get()); box && box->overRoom()) {
                found = refusal(rowTitleOf(*box), box->text(), box->room());
                return;
            }
            walk(*sub);
        }
    };
    walk(root);
    return found;
}
