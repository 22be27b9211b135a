/*
 * Builds the date-range page and holds its begin and end as local midnights, from the first range
 * of a week back to today until the analyse tap. loadView lays out the quick choices and the
 * buttons; viewDidLoad then hands the tab to the choices, fills the range and wires the taps. Both
 * date buttons share one sheet, whose flag tells onSelOK which end a picked day belongs to.
 * Analyse passes the range, its end moved to that day's last second, to
 * KSDateRangeTableController::openRange, which pushes the next screen.
 */
#include "ui/records/KSDateRangeParamController.h"

#include <cstdio>

#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "ui/records/KSReportServices.h"
#include "ui/shell/KSScreenParts.h"
#include "ui/shell/StaticTools.h"

namespace {

constexpr double kPageHeight = 414;

std::string local(const std::string& key) { return StaticTools::getUILocalString(key); }

// The sheet keeps its delegate; this one does not keep the page.
class PickerAnswer : public KSDatePickerViewDelegate {
public:
    // The page holds this object in m_pickerDelegate, so a strong pointer back would make a cycle
    // and neither would be freed. An answer that comes after the page is gone is dropped.
    explicit PickerAnswer(std::weak_ptr<KSDateRangeParamController> page) : m_page(std::move(page)) {}
    void onSelOK(long long date) override {
        if (auto p = m_page.lock()) p->onSelOK(date);
    }

private:
    std::weak_ptr<KSDateRangeParamController> m_page;
};

std::shared_ptr<ui::Button> dateButton(const ui::Rect& frame) {
    auto b = std::make_shared<ui::Button>(frame);
    b->setTitleColor(ui::Color::rgb255(52, 73, 94));
    b->setBackgroundColor(ui::Color::white());
    b->setCornerRadius(4);
    return b;
}

}  // namespace

KSDateRangeParamController::~KSDateRangeParamController() {
    // The sheet lives in the tab's view, which may outlast the page.
    if (datePickerView) {
        datePickerView->setDelegate(nullptr);
        datePickerView->removeFromSuperview();
    }
}

std::string KSDateRangeParamController::dayText(double date) {
    const long long d = static_cast<long long>(date);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", static_cast<int>(StaticTools::getDateYear(d)),
                  static_cast<int>(StaticTools::getDateMonth(d)), static_cast<int>(StaticTools::getDateDay(d)));
    return buf;
}

// Drops the time of day by writing the day as text and parsing it: 15:30 on 7 May 2024 becomes
// 2024-05-07, read back as that day's 00:00. If the parse fails the date comes back as it was,
// time included.
double KSDateRangeParamController::dayStart(double date) {
    auto midnight = StaticTools::dateFromStringMon(dayText(date));
    return midnight ? static_cast<double>(*midnight) : date;
}

void KSDateRangeParamController::loadView() {
    const double w = ui::Screen::kWidth;
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, w, kPageHeight));
    v->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
    setView(v);
    auto table = makeTable();
    // The 40 has to equal the row height in KSDateRangeTableController.cpp, or the frame given
    // here would not fit the rows. With four rows the table takes 160, the begin button starts at
    // 174, the end button at 224 and analyse at 280.
    const double tableHeight = 40.0 * table->rowCount();
    contentContainerView = std::make_shared<ui::View>(ui::Rect(0, 0, w, tableHeight));
    v->addSubview(contentContainerView);
    addChild(table);
    table->view()->setFrame(ui::Rect(0, 0, w, tableHeight));
    contentContainerView->addSubview(table->view());
    double y = tableHeight + 14;
    beginDateBtn = dateButton(ui::Rect(20, y, w - 40, 40));
    v->addSubview(beginDateBtn);
    y += 50;
    endDateBtn = dateButton(ui::Rect(20, y, w - 40, 40));
    v->addSubview(endDateBtn);
    y += 56;
    anlysisBtn =
        KSScreenParts::makeButton(ui::Rect(20, y, w - 40, 40), "KSRecordsAnalyse", ui::Color::rgb255(52, 152, 219));
    v->addSubview(anlysisBtn);
}

void KSDateRangeParamController::viewDidLoad() {
    // The tab may have been set before the view loaded, when setParentController had no table to
    // pass it to, so it is passed on here.
    if (contentContainerView) {
        auto table = contentContainerView->findEmbeddedController<KSDateRangeTableController>();
        statTableController = table;
        if (table) table->setParentController(parentController.lock());
    }
    const double now = KSReportServices::shared().now ? KSReportServices::shared().now() : 0;
    // The buttons exist by now, so each setter also writes its title. kWeek is 7 times 86400
    // seconds: on the 15th the begin is the 8th.
    setEnd(dayStart(now));
    setBegin(dayStart(now - kWeek));
    std::weak_ptr<KSDateRangeParamController> weak =
        std::dynamic_pointer_cast<KSDateRangeParamController>(shared_from_this());
    auto on = [&](const std::shared_ptr<ui::Button>& b, void (KSDateRangeParamController::*fn)()) {
        b->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak, fn] {
                         if (auto s = weak.lock()) ((*s).*fn)();
                     }));
    };
    on(beginDateBtn, &KSDateRangeParamController::beginDateBtnClick);
    on(endDateBtn, &KSDateRangeParamController::endDateBtnClick);
    on(anlysisBtn, &KSDateRangeParamController::anlysisBtnClick);
}

void KSDateRangeParamController::setParentController(const std::shared_ptr<ui::ViewController>& parent) {
    parentController = parent;
    if (auto table = statTableController.lock()) table->setParentController(parent);
}

void KSDateRangeParamController::setBegin(double date) {
    beginDate = date;
    if (beginDateBtn) beginDateBtn->setTitle(local(beginKey()) + dayText(date));
}

void KSDateRangeParamController::setEnd(double date) {
    endDate = date;
    if (endDateBtn) endDateBtn->setTitle(local(endKey()) + dayText(date));
}

// Leaves datePickerView empty when the tab is not set or already gone, so callers test it after
// the call; the next tap tries again.
void KSDateRangeParamController::loadDatePickerView() {
    if (datePickerView) return;
    auto parent = parentController.lock();
    if (!parent) return;
    auto host = parent->view();
    datePickerView = KSDatePickerView::createPickViewWithFrame(
        host->bounds(), local(selBeginTitleKey()), local("btn_sure"), local("btn_cancel"), std::nullopt, std::nullopt);
    // Like the system's picker, the sheet starts on the present day.
    auto& services = KSReportServices::shared();
    if (services.now) datePickerView->datePicker()->setDate(static_cast<long long>(services.now()));
    datePickerView->setHidden(true);
    m_pickerDelegate =
        std::make_shared<PickerAnswer>(std::dynamic_pointer_cast<KSDateRangeParamController>(shared_from_this()));
    datePickerView->setDelegate(m_pickerDelegate);
    host->addSubview(datePickerView);
}

void KSDateRangeParamController::beginDateBtnClick() {
    loadDatePickerView();
    if (!datePickerView) return;
    datePickerView->titleLabel()->setText(local(selBeginTitleKey()));
    // The flag is set before the sheet is shown, since onSelOK reads it to choose the field: 1 is
    // the end, any other value the begin. The current end goes in as the upper bound, with the
    // lower left open.
    datePickerView->flag = 0;
    datePickerView->setMinDate(std::nullopt,
                               endDate ? std::optional<long long>(static_cast<long long>(*endDate)) : std::nullopt);
    // The sheet opens on the day its field shows, not on the last one turned to.
    datePickerView->showWithDate(beginDate ? std::optional<long long>(static_cast<long long>(*beginDate))
                                           : std::nullopt);
}

void KSDateRangeParamController::endDateBtnClick() {
    loadDatePickerView();
    if (!datePickerView) return;
    datePickerView->titleLabel()->setText(local(selEndTitleKey()));
    datePickerView->flag = 1;
    datePickerView->setMinDate(beginDate ? std::optional<long long>(static_cast<long long>(*beginDate)) : std::nullopt,
                               std::nullopt);
    datePickerView->showWithDate(endDate ? std::optional<long long>(static_cast<long long>(*endDate)) : std::nullopt);
}

void KSDateRangeParamController::onSelOK(long long date) {
    // The sheet answers the picked day at the time of day it happened to hold;
    // the range is of whole days, and an end after midnight would reach into
    // the next day once analyse adds its day.
    const double day = dayStart(static_cast<double>(date));
    if (datePickerView && datePickerView->flag == 1)
        setEnd(day);
    else
        setBegin(day);
}

void KSDateRangeParamController::anlysisBtnClick() {
    // The stored end is a midnight, so adding 86399 seconds makes it 23:59:59 of the same day and
    // the last day counts whole. With the tab gone openRange returns false and nothing opens.
    KSDateRangeTableController::openRange(parentController.lock(), makeTarget(), beginDate.value_or(0),
                                          endDate.value_or(0) + kDayLessOneSecond);
}
