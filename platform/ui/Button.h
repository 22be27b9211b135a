#pragma once

#include <map>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

namespace ui {

// A control with a background picture, a picture and a title per state; a
// state without its own falls back to the normal one.
class Button : public Control {
public:
    using Control::Control;

    void setTitle(const std::string& title, unsigned state = StateNormal);
    void setTitleColor(const Color& c, unsigned state = StateNormal);
    void setImage(const Image& image, unsigned state = StateNormal);
    void setBackgroundImage(const Image& image, unsigned state = StateNormal);
    void setFont(const Font& f);
    const Font& font() const { return m_font; }

    std::string currentTitle() const;
    Color currentTitleColor() const;
    Image currentImage() const;
    Image currentBackgroundImage() const;

    void draw(Canvas& c) override;
    Size sizeThatFits(Size limit) const override;
    // A button that shows nothing (the blank one behind a form that takes a
    // tap on the empty space) is no stop for Tab.
    bool takesKeyFocus() const override;
    // The page's main button (Sign in, Send, a form's finish): Return in the
    // page's last field presses it (Window::pressKey).
    void setReturnDefault(bool on) { m_returnDefault = on; }
    bool returnDefault() const { return m_returnDefault; }

private:
    template <class T>
    const T* pick(const std::map<unsigned, T>& m) const;

    std::map<unsigned, std::string> m_titles;
    std::map<unsigned, Color> m_titleColors;
    std::map<unsigned, Image> m_images;
    std::map<unsigned, Image> m_backgrounds;
    Font m_font = Font::system(15);
    bool m_returnDefault = false;
};

}  // namespace ui
