/*
 * Lays out and runs the modal date sheet. The constructor builds the parts, the factory wires the
 * buttons and the picker to the OK and Cancel handlers, and showWithDate records the date that
 * Cancel restores. All part frames derive from the picker's frame, which derives from the sheet's
 * own, so a resize sets the sheet's frame first and then recomputes the rest. A sheet made by the
 * constructor alone has no button actions; use createPickViewWithFrame.
 */
#include "ui/shell/KSDatePickerView.h"

#include "platform/ui/Screen.h"
#include "ui/shell/StaticTools.h"

namespace {

const ui::Color kAccent = ui::Color::rgb(0.4, 0.792156862745098, 0.8509803921568627, 1);

}  // namespace

KSDatePickerView::KSDatePickerView(const ui::Rect& frame) : ui::View(frame) {
    // Chooses the panel and title colours together: black text on white, or white text on
    // near-black. Changing one without the other can make the title unreadable.
    const bool light = StaticTools::isIOS7OrLater();
    // Added first so that it lies behind the picker, buttons and title.
    m_backLayer = std::make_shared<ui::View>(calcBackLayerFrame());
    m_backLayer->setBackgroundColor(light ? ui::Color::white() : ui::Color::rgb(0.1, 0.1, 0.1, 1));
    m_backLayer->setCornerRadius(5);
    m_backLayer->setUserInteractionEnabled(false);
    addSubview(m_backLayer);
    setClipsToBounds(true);

    m_datePicker = std::make_shared<ui::DatePicker>(calcPickFrame());
    m_datePicker->setMode(ui::DatePicker::Mode::Date);
    m_datePicker->setClipsToBounds(true);
    m_datePicker->setCornerRadius(5);
    addSubview(m_datePicker);

    m_btnCancel = std::make_shared<ui::Button>(calcCancelBtnFrame());
    // The button is 40 high, giving a 20 point font. updateFrame leaves the fonts alone because
    // the button and title heights do not depend on the sheet's size.
    m_btnCancel->setFont(ui::Font::system(m_btnCancel->frame().height() / 2));
    m_btnCancel->setBackgroundColor(ui::Color::rgb(0.5, 0.5, 0.5, 1));
    m_btnCancel->setTitleColor(ui::Color::white(), ui::StateNormal);
    m_btnCancel->setTitleColor(ui::Color::black(), ui::StateSelected);
    m_btnCancel->setClipsToBounds(true);
    m_btnCancel->setCornerRadius(5);
    addSubview(m_btnCancel);

    m_btnOK = std::make_shared<ui::Button>(calcOkBtnFrame());
    m_btnOK->setFont(ui::Font::system(m_btnOK->frame().height() / 2));
    m_btnOK->setBackgroundColor(kAccent);
    m_btnOK->setTitleColor(ui::Color::white(), ui::StateNormal);
    m_btnOK->setTitleColor(ui::Color::black(), ui::StateHighlighted);
    m_btnOK->setClipsToBounds(true);
    m_btnOK->setCornerRadius(5);
    addSubview(m_btnOK);

    m_titleLabel = std::make_shared<ui::Label>(calcTitleFrame());
    m_titleLabel->setAlignment(ui::TextAlignment::Center);
    // A title height of 30 gives 22.5 points.
    m_titleLabel->setFont(ui::Font::system(m_titleLabel->frame().height() * 3 / 4));
    m_titleLabel->setBackgroundColor(ui::Color::rgb(0, 0, 0, 0));
    m_titleLabel->setTextColor(light ? ui::Color::black() : ui::Color::white());
    addSubview(m_titleLabel);

    setBackgroundColor(ui::Color::black(0.5));
}

std::shared_ptr<KSDatePickerView> KSDatePickerView::createPickViewWithFrame(
    const ui::Rect& frame, const std::string& title, const std::string& okBtnTitle, const std::string& cancelBtnTitle,
    std::optional<long long> minDate, std::optional<long long> maxDate) {
    auto sheet = std::make_shared<KSDatePickerView>(frame);
    // The buttons' actions need the sheet's shared owner, which exists only now.
    std::weak_ptr<KSDatePickerView> weak = sheet;
    // The sheet owns the button and the button owns this action, so a strong capture would form a
    // cycle and the sheet would never be freed.
    sheet->m_btnCancel->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                                      if (auto s = weak.lock()) s->cancelBtnClick();
                                  }));
    sheet->m_btnOK->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                                  if (auto s = weak.lock()) s->okBtnClick();
                              }));
    // Return on a wheel takes the date shown, as OK does.
    sheet->m_datePicker->setOnReturn(ui::Action(weak, [weak] {
        if (auto s = weak.lock(); s && !s->hidden()) s->okBtnClick();
    }));
    sheet->setMinDate(minDate, maxDate);
    sheet->m_titleLabel->setText(title);
    sheet->m_btnOK->setTitle(okBtnTitle, ui::StateNormal);
    sheet->m_btnCancel->setTitle(cancelBtnTitle, ui::StateNormal);
    return sheet;
}

void KSDatePickerView::setMinDate(std::optional<long long> minDate, std::optional<long long> maxDate) {
    m_datePicker->setMinimumDate(minDate);
    m_datePicker->setMaximumDate(maxDate);
}

void KSDatePickerView::showWithDate(std::optional<long long> date) {
    if (date) m_datePicker->setDate(*date);
    // Read back from the picker instead of copied from the argument, since the limits may have
    // moved the date and an unset argument leaves the picker's own.
    m_shownOn = m_datePicker->date();
    setHidden(false);
}

void KSDatePickerView::okBtnClick() {
    // The delegate may drop the sheet's last other owner; keep it to the end.
    auto keep = shared_from_this();
    // Forgotten before the delegate runs, so a later Cancel cannot roll the picker back past an
    // accepted date. The sheet is hidden only after onSelOK returns.
    m_shownOn.reset();
    if (auto d = m_delegate) d->onSelOK(m_datePicker->date());
    setHidden(true);
}

void KSDatePickerView::cancelBtnClick() {
    // Nothing of a cancelled turn stays for the next time the sheet shows.
    if (m_shownOn) m_datePicker->setDate(*m_shownOn);
    m_shownOn.reset();
    setHidden(true);
}

bool KSDatePickerView::pageKeyDown(ui::Key key, unsigned mods) {
    // Escape with a modifier, or on a hidden sheet, is reported as not handled.
    if (key != ui::Key::Escape || mods != ui::ModNone || hidden()) return false;
    cancelBtnClick();
    return true;
}

// Keeps the picker at 12:7 and centred. A 320 by 568 sheet gives a width of 300 and a height of
// 300 / 12 * 7 = 175, at (10, 196.5). A 568 by 320 sheet gives a height of 160 and a width of
// about 274.3. A square sheet takes the second branch.
ui::Rect KSDatePickerView::calcPickFrame() const {
    const double w = frame().width(), h = frame().height();
    double pw, ph;
    if (w < h) {
        pw = w - 20;
        ph = pw / 12 * 7;
    } else {
        ph = h / 2;
        pw = ph * 12 / 7;
    }
    return ui::Rect((w - pw) / 2, (h - ph) / 2, pw, ph);
}

ui::Rect KSDatePickerView::calcTitleFrame() const {
    const ui::Rect p = calcPickFrame();
    return ui::Rect(p.x(), p.y() - 30, p.width(), 30);
}

// Left half of the row under the picker, less 10. With the 300 wide picker at x 10, Cancel spans
// 10 to 150 and OK 170 to 310, leaving a gap of 20 and ending flush with the picker.
ui::Rect KSDatePickerView::calcCancelBtnFrame() const {
    const ui::Rect p = calcPickFrame();
    return ui::Rect(p.x(), p.y() + p.height(), p.width() / 2 - 10, 40);
}

ui::Rect KSDatePickerView::calcOkBtnFrame() const {
    const ui::Rect p = calcPickFrame();
    return ui::Rect(p.x() + p.width() / 2 + 10, p.y() + p.height(), p.width() / 2 - 10, 40);
}

// Surrounds all the parts: 34 above is the 30 of the title plus 4, and 82 is that 34 plus the 40
// of the buttons and 8 below them. Change these numbers along with the title or button heights.
ui::Rect KSDatePickerView::calcBackLayerFrame() const {
    const ui::Rect p = calcPickFrame();
    return ui::Rect(p.x() - 5, p.y() - 34, p.width() + 10, p.height() + 82);
}

void KSDatePickerView::updateFrame(const ui::Rect& rect) {
    // Must come first, because each calc method reads the sheet's current frame.
    setFrame(rect);
    m_titleLabel->setFrame(calcTitleFrame());
    m_backLayer->setFrame(calcBackLayerFrame());
    m_btnOK->setFrame(calcOkBtnFrame());
    m_btnCancel->setFrame(calcCancelBtnFrame());
    m_datePicker->setFrame(calcPickFrame());
}

// Takes kWidth and kHeight as the portrait size and swaps them for landscape. The sheet is put at
// the origin at full screen size, whatever frame it was created with.
void KSDatePickerView::willRotateToInterfaceOrientation(int orientation) {
    const double sw = ui::Screen::kWidth, sh = ui::Screen::kHeight;
    if (orientation == 3 || orientation == 4) updateFrame(ui::Rect(0, 0, sh, sw));
    else if (orientation == 1 || orientation == 2) updateFrame(ui::Rect(0, 0, sw, sh));
}
