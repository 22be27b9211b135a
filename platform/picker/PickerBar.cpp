/*
 * Lays out a bar of fixed height with a thin line along its bottom edge, a centred title and a
 * button at each end. The constructor makes both buttons hidden, so the setters only fill in views
 * that already exist. Both setters go through one helper, which gives the two ends the same look.
 */
#include "platform/picker/PickerBar.h"

#include "platform/ui/Action.h"
#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"

namespace ui {

PickerBar::PickerBar(double width) : View(Rect(0, 0, width, kHeight)) {
    setBackgroundColor(Color::rgb255(247, 247, 247));
    const double y = Screen::kStatusBarHeight, h = kHeight - Screen::kStatusBarHeight;
    auto line = std::make_shared<View>(Rect(0, kHeight - 1, width, 1));
    line->setBackgroundColor(Color::gray(0.75));
    addSubview(line);
    // The title takes the width the two buttons leave: a bar 320 wide gives it 160, starting at
    // 80.
    m_title = std::make_shared<Label>(Rect(kButtonWidth, y, width - 2 * kButtonWidth, h));
    m_title->setAlignment(TextAlignment::Center);
    m_title->setFont(Font::system(17));
    m_title->setTextColor(Color::gray(0.1));
    addSubview(m_title);
    m_left = std::make_shared<Button>(Rect(0, y, kButtonWidth, h));
    m_right = std::make_shared<Button>(Rect(width - kButtonWidth, y, kButtonWidth, h));
    for (auto* b : {&m_left, &m_right}) {
        (*b)->setHidden(true);
        addSubview(*b);
    }
}

void PickerBar::setUp(Button& b, const std::string& text, Owner owner, std::function<void()> action) {
    b.setTitle(text);
    b.setTitleColor(Color::rgb255(0, 122, 255));
    b.setTitleColor(Color::rgb255(0, 122, 255, 0.4), StateHighlighted);
    b.setFont(Font::system(17));
    b.addAction(ControlEvent::TouchUpInside, Action(std::move(owner), std::move(action)));
    // Shown only now that it has a text and an action; an end that is never set up stays hidden.
    b.setHidden(false);
}

void PickerBar::setLeftButton(const std::string& text, Owner owner, std::function<void()> action) {
    setUp(*m_left, text, std::move(owner), std::move(action));
}

void PickerBar::setRightButton(const std::string& text, Owner owner, std::function<void()> action) {
    setUp(*m_right, text, std::move(owner), std::move(action));
}

}  // namespace ui
