/*
 * Lays out a page of figure rows and keeps it fresh. loadView lets the subclass add its rows
 * through addRow, which moves m_nextRowY down, then puts the begin date and the reset button below
 * them and a hidden wait view on top. Loading, coming into sight, the global events and a
 * confirmed reset all lead to the subclass's fillData. showCost, showFuel and showRead serve that
 * read: they choose between a figure, words for a missing fact, and the wait view. The report
 * services are optional callbacks, so each is tested before it is called.
 */
#include "ui/records/KSRecordsInfoViewController.h"

#include <cstdio>

#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "ui/records/KSReportCalendar.h"
#include "ui/records/KSReportServices.h"
#include "ui/shell/KSScreenParts.h"
#include "ui/shell/StaticTools.h"

namespace {
constexpr double kRowHeight = 38;
constexpr double kPageHeight = 414;
// The value column runs from x 110 to 205; unit labels start at 212, which leaves a gap of 7.
constexpr double kValueX = 110;
constexpr double kValueWidth = 95;
}  // namespace

// Uses the plain this pointer, because shared_from_this no longer works during destruction.
// m_listening limits the removal to a page that did register.
KSRecordsInfoViewController::~KSRecordsInfoViewController() {
    auto& s = KSReportServices::shared();
    if (m_listening && s.removeListener) s.removeListener(this);
}

void KSRecordsInfoViewController::loadView() {
    const double w = ui::Screen::kWidth;
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, w, kPageHeight));
    v->setBackgroundColor(ui::Color::white());
    // Set before buildRows, since addRow puts its labels into view().
    setView(v);
    buildRows();
    beginDateLabel = addRow("KSRecordsBeginDate", "");
    // m_nextRowY is now below the last row. With four subclass rows and the date it is 8 + 5 x 38
    // = 198, so the button starts at 210.
    resetBtn = KSScreenParts::makeButton(ui::Rect(20, m_nextRowY + 12, w - 40, 40), "KSRecordsReset",
                                         ui::Color::rgb255(231, 76, 60));
    v->addSubview(resetBtn);
    waitView = std::make_shared<ui::View>(ui::Rect(0, 0, w, kPageHeight));
    waitView->setBackgroundColor(ui::Color::white());
    waitView->setHidden(true);
    waitIndicatorView = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicator::Style::Gray,
                                                                ui::Rect(w / 2 - 20, kPageHeight / 2 - 40, 40, 40));
    waitView->addSubview(waitIndicatorView);
    // Added last, so that when shown it covers the rows and the button.
    v->addSubview(waitView);
}

// Takes its top edge from m_nextRowY and advances it by one row height, so call order is screen
// order: 8, 46, 84 and so on. With an empty unitKey no unit label is made and *unit is left as it
// was.
std::shared_ptr<ui::Label> KSRecordsInfoViewController::addRow(const std::string& titleKey, const std::string& unitKey,
                                                               std::shared_ptr<ui::Label>* unit) {
    const double w = ui::Screen::kWidth, y = m_nextRowY;
    auto title = std::make_shared<ui::Label>(ui::Rect(15, y, 130, kRowHeight));
    title->setText(StaticTools::getUILocalString(titleKey));
    title->setTextColor(ui::Color::rgb255(100, 100, 100));
    view()->addSubview(title);
    // A row without a unit (the date) has the room of the unit too.
    auto value = std::make_shared<ui::Label>(unitKey.empty() ? ui::Rect(90, y, w - 105, kRowHeight)
                                                             : ui::Rect(kValueX, y, kValueWidth, kRowHeight));
    value->setFont(ui::Font::boldSystem(17));
    value->setAlignment(ui::TextAlignment::Right);
    view()->addSubview(value);
    if (!unitKey.empty()) {
        auto u = std::make_shared<ui::Label>(ui::Rect(212, y, w - 217, kRowHeight));
        u->setText(StaticTools::getUILocalString(unitKey));
        u->setTextColor(ui::Color::rgb255(100, 100, 100));
        view()->addSubview(u);
        if (unit) *unit = u;
    }
    // The separator lies in the last half point of this row's own height, so the next row does not
    // cover it.
    auto line = std::make_shared<ui::View>(ui::Rect(15, y + kRowHeight - 0.5, w - 30, 0.5));
    line->setBackgroundColor(ui::Color::rgb255(220, 220, 220));
    view()->addSubview(line);
    m_nextRowY += kRowHeight;
    return value;
}

void KSRecordsInfoViewController::viewDidLoad() {
    std::weak_ptr<KSRecordsInfoViewController> weak =
        std::dynamic_pointer_cast<KSRecordsInfoViewController>(shared_from_this());
    resetBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                            if (auto s = weak.lock()) s->resetBtnClick();
                        }));
    auto& s = KSReportServices::shared();
    if (s.addListener && !m_listening) {
        // Registration needs a shared pointer to the page, which a constructor could not supply.
        // The flag keeps a repeated call from registering twice.
        s.addListener(weak.lock());
        m_listening = true;
    }
    fillData();
}

void KSRecordsInfoViewController::viewWillAppear(bool) { fillData(); }

// A successful read uncovers the rows in every case. A failed one covers them only for a signed-in
// account with a vehicle selected; without an isLogined callback nobody counts as signed in.
void KSRecordsInfoViewController::showRead(bool readOk) {
    if (!waitView) return;
    auto& s = KSReportServices::shared();
    // Only a vehicle's figures are worth waiting for: an account with no
    // vehicle has none coming, and a spinner would turn for good.
    const bool wait = !readOk && s.isLogined && s.isLogined() && !DEZUVUuidIsZero(selectedVehicle());
    waitView->setHidden(!wait);
    if (wait)
        waitIndicatorView->startAnimating();
    else
        waitIndicatorView->stopAnimating();
}

void KSRecordsInfoViewController::resetBtnClick() {
    std::weak_ptr<KSRecordsInfoViewController> weak =
        std::dynamic_pointer_cast<KSRecordsInfoViewController>(shared_from_this());
    // The answer may come after the page is gone, so the callback holds it weakly and then does
    // nothing.
    StaticTools::showAlertWithContent(StaticTools::getUILocalString("IsResetData"), shared_from_this(), [weak] {
        if (auto s = weak.lock()) s->resetOk();
    });
}

// The clearing comes first, so that the refill reads the figures as they are after it.
void KSRecordsInfoViewController::resetOk() {
    clearFigures();
    fillData();
}

// Without the callback the answer is a value-initialised id; the callers test for a zero id and
// treat it as no vehicle.
_DEZUVUuid_t KSRecordsInfoViewController::selectedVehicle() const {
    auto& s = KSReportServices::shared();
    return s.getCurSelVehicle ? s.getCurSelVehicle() : _DEZUVUuid_t{};
}

namespace {
// The row's value label and unit: the figure, or the words (in the room of
// the figure and its unit) of a fact the figure needs and was not given.
void ShowFigureOrMissing(ui::Label& value, ui::Label* unit, const std::string& figure, const char* missingKey) {
    const ui::Rect f = value.frame();
    // The frame is set on each call, as the same label switches both ways: words stretch to 15
    // short of the right edge, and a figure needs the narrow column back.
    value.setFrame(ui::Rect(kValueX, f.y(),
                            missingKey ? ui::Screen::kWidth - kValueX - 15
                                       : kValueWidth,
                            f.height()));
    value.setText(missingKey ? StaticTools::getUILocalString(missingKey) : figure);
    if (unit) unit->setHidden(missingKey != nullptr);
}
}  // namespace

void KSRecordsInfoViewController::showCost(ui::Label& value, ui::Label* unit, float cost,
                                           const std::string& figure) const {
    auto& s = KSReportServices::shared();
    const _DEZUVUuid_t vehicle = selectedVehicle();
    const bool known = !DEZUVUuidIsZero(vehicle);
    // No litres, no cost: the missing engine size comes first.
    const char* missing = nullptr;
    // This test ignores the cost, while the price test below needs a cost of exactly 0. A cost
    // already worked out therefore still shows after the price is gone.
    if (known && s.lacksEngineSize && s.lacksEngineSize(vehicle))
        missing = "KSRecordsNoEngineSize";
    else if (cost == 0 && known && s.hasFuelPrice && !s.hasFuelPrice(vehicle))
        missing = "KSRecordsNoFuelPrice";
    ShowFigureOrMissing(value, unit, figure, missing);
}

void KSRecordsInfoViewController::showFuel(ui::Label& value, ui::Label* unit, const std::string& figure) const {
    auto& s = KSReportServices::shared();
    const _DEZUVUuid_t vehicle = selectedVehicle();
    const bool missing = !DEZUVUuidIsZero(vehicle) && s.lacksEngineSize && s.lacksEngineSize(vehicle);
    ShowFigureOrMissing(value, unit, figure, missing ? "KSRecordsNoEngineSize" : nullptr);
}

std::string KSRecordsInfoViewController::twoDecimals(float value) { return KSReportCalendar::decimals(value); }

std::string KSRecordsInfoViewController::beginText(const DEZUVDate& date) {
    // Presence is tested first, because an absent date must not be dereferenced.
    if (!date || *date == 0) return {};
    return KSScreenParts::localDateText(date, "%Y-%m-%d %H:%M");
}
