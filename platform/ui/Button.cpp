/*
 * Keeps titles, title colours, pictures and backgrounds in maps keyed by control state, and draws
 * the ones that fit the present state. The setters store a value and ask for a redraw; the
 * current... getters all look up through pick, so drawing, measuring and key focus agree on what
 * the button shows.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/ui/TextLayout.h"

namespace ui {

// Tries the exact state, then without the selected bit, then without the highlighted bit, then
// normal. Selected and highlighted together thus look for both, highlighted, selected, normal.
// Null means not even a normal entry exists.
template <class T>
const T* Button::pick(const std::map<unsigned, T>& m) const {
    const unsigned s = state();
    for (unsigned key : {s, s & ~unsigned(StateSelected), s & ~unsigned(StateHighlighted), unsigned(StateNormal)}) {
        auto it = m.find(key);
        if (it != m.end()) return &it->second;
    }
    return nullptr;
}

void Button::setTitle(const std::string& title, unsigned state) {
    m_titles[state] = title;
    setNeedsDisplay();
}

void Button::setTitleColor(const Color& c, unsigned state) {
    m_titleColors[state] = c;
    setNeedsDisplay();
}

void Button::setImage(const Image& image, unsigned state) {
    m_images[state] = image;
    setNeedsDisplay();
}

void Button::setBackgroundImage(const Image& image, unsigned state) {
    m_backgrounds[state] = image;
    setNeedsDisplay();
}

void Button::setFont(const Font& f) {
    m_font = f;
    setNeedsDisplay();
}

std::string Button::currentTitle() const {
    const std::string* t = pick(m_titles);
    return t ? *t : std::string();
}

Color Button::currentTitleColor() const {
    const Color* c = pick(m_titleColors);
    if (c) return *c;
    return state() & StateHighlighted ? Color::rgb(0.1, 0.3, 0.6) : Color::rgb(0, 0.48, 1.0);
}

Image Button::currentImage() const {
    const Image* i = pick(m_images);
    return i ? *i : Image();
}

Image Button::currentBackgroundImage() const {
    const Image* i = pick(m_backgrounds);
    return i ? *i : Image();
}

bool Button::takesKeyFocus() const {
    const bool filled = backgroundColor() && backgroundColor()->a > 0;
    return !currentTitle().empty() || !currentImage().isNull() || !currentBackgroundImage().isNull() || filled ||
           borderWidth() > 0;
}

void Button::draw(Canvas& c) {
    const Rect b = bounds();
    if (Image bg = currentBackgroundImage(); !bg.isNull()) c.drawImage(bg, b);
    const std::string title = currentTitle();
    TextStyle style;
    style.font = m_font;
    style.color = currentTitleColor();
    style.alignment = TextAlignment::Left;
    Image img = currentImage();
    Size is = img.isNull() ? Size{} : img.size();
    // Shrinks to fit and keeps the proportions; a smaller picture is never enlarged. 60x30 in a
    // 40x40 button gives k = 2/3 and 40x20, which leaves the title no width.
    if (is.width > b.width() || is.height > b.height()) {
        const double k = std::min(b.width() / std::max(is.width, 1e-9), b.height() / std::max(is.height, 1e-9));
        is = {is.width * k, is.height * k};
    }
    // The title takes what the picture leaves, in a smaller font or two lines
    // rather than cut short.
    const Size room{std::max(0.0, b.width() - is.width), b.height()};
    style = TextLayout::fitted(title, room, style);
    // Wrapped lines differ in width and need centring among themselves; a single line is placed by
    // x below.
    if (style.lineBreak == LineBreak::WordWrap) style.alignment = TextAlignment::Center;
    const Size ts = title.empty() ? Size{} : c.measureText(title, room, style);
    // Picture and title side by side, centred together.
    const double total = is.width + ts.width;
    // With a width of 100, a picture of 20 and a title of 50, the picture starts at 15 and the
    // title at 35.
    double x = b.x() + (b.width() - total) / 2;
    if (!img.isNull()) {
        c.drawImage(img, Rect(x, b.y() + (b.height() - is.height) / 2, is.width, is.height));
        x += is.width;
    }
    if (!title.empty()) c.drawText(title, Rect(x, b.y() + (b.height() - ts.height) / 2, ts.width + 1, ts.height), style);
    // Painted last so that it covers background, picture and title alike.
    if (!enabled()) {
        c.setFillColor(Color::white(0.4));
        c.fillRect(b);
    }
}

// Widths add up and the greater height counts: a 50x18 title beside a 20x24 picture gives 70x24.
// The limit binds only the title, so the sum may exceed it, and the background picture has no say.
Size Button::sizeThatFits(Size limit) const {
    TextStyle style;
    style.font = m_font;
    const std::string t = currentTitle();
    Size ts = t.empty() ? Size{} : TextLayout::measure(t, limit, style);
    Image img = currentImage();
    Size is = img.isNull() ? Size{} : img.size();
    return {ts.width + is.width, std::max(ts.height, is.height)};
}

}  // namespace ui
