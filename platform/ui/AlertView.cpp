/*
 * Shows a titled box of buttons over a dimmed background, either centred as an alert or along the
 * bottom as a sheet, and reports the index of the button pressed. The subviews are made once, on
 * the first show or layout, and a layout pass only places them. Showing hands the alert to the
 * application; a button press dismisses it, and the handler is called last.
 */
#include "platform/ui/AlertView.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "systemlib/system/systemapi.h"

namespace ui {

namespace {
constexpr double kBoxWidth = 270;
constexpr double kButtonHeight = 44;
constexpr double kPad = 16;
}  // namespace

AlertView::AlertView(std::string title, std::string message, std::vector<std::string> buttons)
    : m_title(std::move(title)), m_message(std::move(message)), m_buttons(std::move(buttons)) {
    setBackgroundColor(Color::black(0.4));
}

void AlertView::setHandler(std::function<void(int)> fn, Owner owner) {
    m_handler = std::move(fn);
    m_owner = std::move(owner);
}

// Not done in the constructor, because shared_from_this needs an owning shared_ptr and the sheet
// style is set only after the base constructor has run.
void AlertView::build() {
    if (m_built) return;
    m_built = true;
    m_box = std::make_shared<View>();
    m_box->setBackgroundColor(Color::gray(0.97));
    m_box->setCornerRadius(10);
    m_box->setClipsToBounds(true);
    addSubview(m_box);
    m_titleLabel = std::make_shared<Label>(Rect(), m_title);
    m_titleLabel->setFont(Font::boldSystem(17));
    m_titleLabel->setAlignment(TextAlignment::Center);
    m_titleLabel->setNumberOfLines(0);
    m_box->addSubview(m_titleLabel);
    m_messageLabel = std::make_shared<Label>(Rect(), m_message);
    m_messageLabel->setFont(Font::system(13));
    m_messageLabel->setAlignment(TextAlignment::Center);
    m_messageLabel->setNumberOfLines(0);
    m_box->addSubview(m_messageLabel);
    std::weak_ptr<AlertView> weak = std::static_pointer_cast<AlertView>(shared_from_this());
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        auto b = std::make_shared<Button>();
        b->setTitle(m_buttons[i]);
        // An alert's first button of several is its way out, drawn plain; a
        // sheet's rows are choices alike, all drawn the same.
        b->setFont(!m_sheet && i == 0 && m_buttons.size() > 1 ? Font::system(17) : Font::boldSystem(17));
        b->setBorder(0.5, Color::gray(0.8));
        const int index = static_cast<int>(i);
        // The alert owns its buttons, so the action holds it weakly to avoid a cycle.
        b->addAction(ControlEvent::TouchUpInside, Action(weak, [weak, index] {
                         if (auto self = weak.lock()) self->dismiss(index);
                     }));
        m_box->addSubview(b);
        m_buttonViews.push_back(b);
    }
}

void AlertView::layoutSheet() {
    const double w = bounds().width() - 16;
    double y = 0;
    // With neither title nor message the rows start at the very top of the box. A title 20 high
    // without a message puts the first row at 46.
    if (!m_title.empty() || !m_message.empty()) {
        const Size ts = m_title.empty() ? Size{} : m_titleLabel->sizeThatFits({w - 2 * kPad, 1e6});
        m_titleLabel->setFrame(Rect(kPad, 12, w - 2 * kPad, ts.height));
        const Size ms = m_message.empty() ? Size{} : m_messageLabel->sizeThatFits({w - 2 * kPad, 1e6});
        m_messageLabel->setFrame(Rect(kPad, 12 + ts.height + 2, w - 2 * kPad, ms.height));
        y = 12 + ts.height + 2 + ms.height + 12;
    }
    for (auto& b : m_buttonViews) {
        b->setFrame(Rect(0, y, w, kButtonHeight + 13));
        y += kButtonHeight + 13;
    }
    // The rows are 57 high, so three of them without a heading make a box of 171; in bounds 568
    // high its top is at 389, leaving 8 points below.
    m_box->setFrame(Rect(8, bounds().height() - y - 8, w, y));
}

void AlertView::layoutSubviews() {
    build();
    if (m_sheet) {
        layoutSheet();
        return;
    }
    const double inner = kBoxWidth - 2 * kPad;
    double y = kPad + 4;
    const Size ts = m_title.empty() ? Size{} : m_titleLabel->sizeThatFits({inner, 1e6});
    m_titleLabel->setFrame(Rect(kPad, y, inner, ts.height));
    y += ts.height;
    const Size ms = m_message.empty() ? Size{} : m_messageLabel->sizeThatFits({inner, 1e6});
    // The gap belongs to the message. With a title 20 high and a message 16 high the buttons start
    // at 80; without the message they would start at 60.
    if (!m_message.empty()) y += 4;
    m_messageLabel->setFrame(Rect(kPad, y, inner, ms.height));
    y += ms.height + kPad + 4;
    const size_t n = m_buttons.size();
    // Exactly two buttons share one row; any other number is stacked at full width.
    if (n == 2) {
        m_buttonViews[0]->setFrame(Rect(0, y, kBoxWidth / 2, kButtonHeight));
        m_buttonViews[1]->setFrame(Rect(kBoxWidth / 2, y, kBoxWidth / 2, kButtonHeight));
        y += kButtonHeight;
    } else {
        for (auto& b : m_buttonViews) {
            b->setFrame(Rect(0, y, kBoxWidth, kButtonHeight));
            y += kButtonHeight;
        }
    }
    // The cap leaves at least 20 points above and below the centred box.
    const double h = std::min(y, bounds().height() - 40);
    m_box->setFrame(Rect((bounds().width() - kBoxWidth) / 2, (bounds().height() - h) / 2, kBoxWidth, h));
}

int AlertView::defaultButtonIndex() const {
    if (m_buttons.empty() || m_sheet) return -1;
    // An alert with one button has the same index, 0, as its default and its cancel button.
    return static_cast<int>(m_buttons.size()) - 1;
}

int AlertView::cancelButtonIndex() const {
    if (m_buttons.empty()) return -1;
    // A sheet's cancel button is taken to be its last, so callers must list it there.
    return m_sheet ? static_cast<int>(m_buttons.size()) - 1 : 0;
}

void AlertView::show() {
    Application* app = Application::current();
    // The alert then stays not visible and its handler is not called.
    if (!app) {
        SysLog("alert: no application to show \"%s\" in\n", m_title.c_str());
        return;
    }
    build();
    m_visible = true;
    app->presentAlert(std::static_pointer_cast<AlertView>(shared_from_this()));
}

void AlertView::dismiss(int buttonIndex) {
    // Lets one showing be answered once: a second press or call finds the flag cleared and does
    // nothing.
    if (!m_visible) return;
    m_visible = false;
    // Leaving the superview and the application may drop the last references, yet the handler is
    // still read below.
    auto self = shared_from_this();
    removeFromSuperview();
    if (Application* app = Application::current()) app->alertDismissed(*this);
    // By now the alert is no longer marked visible, so the handler may show it or another one
    // again.
    if (m_handler && m_owner.alive()) m_handler(buttonIndex);
}

}  // namespace ui
