#pragma once
// Whether a person reads a label whole at the size its page gives it: the
// text neither shrinks, wraps nor is cut to fit its frame.
#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"

namespace labelfit {

// The first label under `root` reading `text`, or null.
inline std::shared_ptr<ui::Label> LabelReading(const std::shared_ptr<ui::View>& root, const std::string& text) {
    std::shared_ptr<ui::Label> found;
    std::function<void(const std::shared_ptr<ui::View>&)> walk = [&](const std::shared_ptr<ui::View>& v) {
        if (found || !v) return;
        if (auto l = std::dynamic_pointer_cast<ui::Label>(v); l && l->text() == text) {
            found = l;
            return;
        }
        for (const auto& sub : v->subviews()) walk(sub);
    };
    walk(root);
    return found;
}

// Empty when the one-line label reads whole at its own size; else why not.
inline std::string ReadsWhole(const ui::Label& l) {
    const ui::TextStyle& own = l.style();
    const ui::Size box = l.bounds().size;
    const ui::TextStyle drawn = ui::TextLayout::fitted(l.text(), box, own);
    const double needed = ui::TextLayout::measure(l.text(), {1e7, 1e7}, own).width;
    std::ostringstream why;
    if (drawn.font.size != own.font.size) why << "shrunk from " << own.font.size << " to " << drawn.font.size << "; ";
    if (drawn.lineBreak != own.lineBreak) why << "wrapped; ";
    if (needed > box.width + 0.5) why << "needs " << needed << " points, has " << box.width;
    const std::string out = why.str();
    return out.empty() ? out : "\"" + l.text() + "\": " + out;
}

// Empty when the label reads whole at its own size over the lines it may
// take: one line for a one-line label, else as many as its height holds.
inline std::string ReadsWholeOverItsLines(const ui::Label& l) {
    if (l.numberOfLines() == 1) return ReadsWhole(l);
    ui::TextStyle wrapped = l.style();
    wrapped.lineBreak = ui::LineBreak::WordWrap;
    const ui::Size box = l.bounds().size;
    std::ostringstream why;
    const ui::TextStyle drawn = ui::TextLayout::fitted(l.text(), box, wrapped);
    if (drawn.font.size != wrapped.font.size) why << "shrunk from " << wrapped.font.size << " to " << drawn.font.size << "; ";
    const double needed = ui::TextLayout::measure(l.text(), {box.width, 1e7}, wrapped).height;
    if (needed > box.height + 0.5) why << "needs " << needed << " points of height, has " << box.height;
    const std::string out = why.str();
    return out.empty() ? out : "\"" + l.text() + "\": " + out;
}

// Empty when the button's title reads whole at the button's own size, on
// one line beside its picture; else why not.
inline std::string ButtonReadsWhole(const ui::Button& b) {
    ui::TextStyle own;
    own.font = b.font();
    const std::string title = b.currentTitle();
    const double picture = b.currentImage().isNull() ? 0 : b.currentImage().size().width;
    const ui::Size room{std::max(0.0, b.bounds().width() - picture), b.bounds().height()};
    const ui::TextStyle drawn = ui::TextLayout::fitted(title, room, own);
    const double needed = ui::TextLayout::measure(title, {1e7, 1e7}, own).width;
    std::ostringstream why;
    if (drawn.font.size != own.font.size) why << "shrunk from " << own.font.size << " to " << drawn.font.size << "; ";
    if (drawn.lineBreak != own.lineBreak) why << "wrapped; ";
    if (needed > room.width + 0.5) why << "needs " << needed << " points, has " << room.width;
    const std::string out = why.str();
    return out.empty() ? out : "\"" + title + "\": " + out;
}

// Empty when a label under `root` reads the row title `text` whole and ends
// before the row's value begins; else why not.
inline std::string TitleReadsWholeBefore(const std::shared_ptr<ui::View>& root, const std::string& text,
                                         const ui::View& value) {
    auto title = LabelReading(root, text);
    if (!title) return "no label reads \"" + text + "\"";
    std::string why = ReadsWhole(*title);
    const double end = title->convertRect(title->bounds(), nullptr).maxX();
    const double begin = value.convertRect(value.bounds(), nullptr).minX();
    if (end > begin + 0.5) {
        std::ostringstream o;
        o << "\"" << text << "\" ends at " << end << ", past its value at " << begin;
        why += (why.empty() ? "" : "; ") + o.str();
    }
    return why;
}

}  // namespace labelfit
