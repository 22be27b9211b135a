/*
 * Lists the maintenance, repair or rescue requests of one vehicle and opens the form or page
 * behind them. The kind given at construction selects the titles, the service calls bundled by
 * searchOf and the controller ids. The paged base class takes those calls for its searching;
 * readRecord wraps a row's record, and fillCell and openRecord unwrap it by its exact type. The
 * commit button pushes an edit form, which makes this list search again once its request is
 * accepted.
 */
#include "ui/account/KSSessionListController.h"

#include "client/facade/OLIOSSPMaintainSession.h"
#include "client/facade/OLIOSSPRepairSession.h"
#include "client/facade/OLIOSSPSuccorSession.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "ui/account/KSSessionEditController.h"
#include "ui/account/KSSessionInfoController.h"
#include "ui/shell/KSScreenParts.h"

namespace {

const char* titleKey(KSSessionKind k) {
    switch (k) {
        case KSSessionKind::Maintain: return "KSMaintainReportsController_title";
        case KSSessionKind::Repair: return "KSRepairReportsController_title";
        case KSSessionKind::Succor: return "KSSuccorReportsController_title";
    }
    return "";
}

const char* emptyNoteKey(KSSessionKind k) {
    switch (k) {
        case KSSessionKind::Maintain: return "KSMaintainReportsEmpty";
        case KSSessionKind::Repair: return "KSRepairReportsEmpty";
        case KSSessionKind::Succor: return "KSSuccorReportsEmpty";
    }
    return "";
}

const char* noResultKey(KSSessionKind k) {
    switch (k) {
        case KSSessionKind::Maintain: return "KSServiceMaintainSessionSearchNull";
        case KSSessionKind::Repair: return "KSServiceRepairSessionSearchNull";
        case KSSessionKind::Succor: return "KSServiceSuccorSessionSearchNull";
    }
    return "";
}

// Binds the kind to the service hooks, so the base class can search without knowing it. Each hook
// is looked up when called, and an unset one gives false, a count of 0 or a default date.
KSPagedSearchController::Search searchOf(KSSessionKind k) {
    KSPagedSearchController::Search s;
    // The kind is captured by value because these functions outlive this call.
    s.begin = [k](const _DEZUVUuid_t& v, const DEZUVDate& b, const DEZUVDate& e, DEZUVSearchDelegate* d) {
        auto& f = KSServiceServices::shared().searchSessionsBegin;
        return f && f(k, v, KSPagedSearchController::kPageSize, b, e, d);
    };
    s.next = [k](const _DEZUVUuid_t& v) {
        auto& f = KSServiceServices::shared().searchSessionsNext;
        return f && f(k, v);
    };
    s.end = [k](const _DEZUVUuid_t& v) {
        auto& f = KSServiceServices::shared().searchSessionsEnd;
        return f && f(k, v);
    };
    s.count = [k](const _DEZUVUuid_t& v) {
        auto& f = KSServiceServices::shared().getSessionCnt;
        return f ? f(k, v) : 0;
    };
    s.lastDate = [k](const _DEZUVUuid_t& v) {
        auto& f = KSServiceServices::shared().getSessionsUpdateTime;
        return f ? f(k, v) : DEZUVDate();
    };
    return s;
}

}  // namespace

// The base is built before m_kind, so its arguments must come from the parameter. The name
// "SessionCell" is repeated in makeCell; change both together.
KSSessionListController::KSSessionListController(KSSessionKind kind)
    : KSPagedSearchController(titleKey(kind), noResultKey(kind), "SessionCell", 50, searchOf(kind)), m_kind(kind) {
    setEmptyNoteKey(emptyNoteKey(kind));
}

// Day and time, used for rescues; bookings show the day alone.
std::string KSSessionListController::bespeakText(const DEZUVDate& date) {
    return KSScreenParts::localDateText(date, "%Y-%m-%d %H:%M");
}

std::string KSSessionListController::bespeakDayText(const DEZUVDate& date) {
    // Bookings kept before the form stored the day's start carry the time
    // their form was opened: only the day was chosen, so only it shows.
    return KSScreenParts::localDateText(date, "%Y-%m-%d");
}

// Names the form that commitSessionBtnClick asks the scenes for; when no form comes back, the tap
// does nothing.
const char* KSSessionListController::editControllerId(KSSessionKind kind) {
    switch (kind) {
        case KSSessionKind::Maintain: return "KSMaintainReportEditController";
        case KSSessionKind::Repair: return "KSRepairReportEditController";
        case KSSessionKind::Succor: return "KSSuccorReportEditController";
    }
    return "";
}

const char* KSSessionListController::infoControllerId(KSSessionKind kind) {
    switch (kind) {
        case KSSessionKind::Maintain: return "KSMaintainReportInfoController";
        case KSSessionKind::Repair: return "KSRepairReportInfoController";
        case KSSessionKind::Succor: return "KSSuccorReportInfoController";
    }
    return "";
}

void KSSessionListController::addExtraViews(ui::View& root) {
    const double h = ui::Screen::kHeight;
    // Bar, table and button strip add up to the screen height, so the table ends where the strip
    // begins. The button starts 6 into the strip.
    searchTableView->setFrame(ui::Rect(0, KSScreenParts::kBarHeight, ui::Screen::kWidth,
                                       h - KSScreenParts::kBarHeight - kButtonHeight));
    commitSessionBtn = KSScreenParts::makeButton(ui::Rect(15, h - kButtonHeight + 6, ui::Screen::kWidth - 30, 38),
                                                 "KSSessionCommitBtn", ui::Color::rgb255(39, 174, 96));
    std::weak_ptr<KSSessionListController> weak = std::dynamic_pointer_cast<KSSessionListController>(shared_from_this());
    commitSessionBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                                    if (auto s = weak.lock()) s->commitSessionBtnClick();
                                }));
    root.addSubview(commitSessionBtn);
}

void KSSessionListController::commitSessionBtnClick() {
    auto form = ui::Scenes::shared().instantiateAs<KSSessionEditController>("mgr_service_center",
                                                                           editControllerId(m_kind));
    auto nav = navigationController();
    if (!form || !nav) return;
    // Must be set before the push, since the form hands this id to its table when it loads.
    form->vehicleUuid = vehicleUuid;
    std::weak_ptr<KSSessionListController> weak = std::dynamic_pointer_cast<KSSessionListController>(shared_from_this());
    form->onAccepted = [weak] {
        if (auto list = weak.lock()) list->searchAgain();
    };
    nav->pushViewController(form, true);
}

std::shared_ptr<ui::TableViewCell> KSSessionListController::makeCell() const {
    auto cell = std::make_shared<ui::TableViewCell>("SessionCell");
    auto time = std::make_shared<ui::Label>(ui::Rect(15, 0, 150, 50));
    time->setTag(100);
    time->setFont(ui::Font::system(15));
    // Starts where the time label ends, 15 + 150 = 165, and stops 15 short of the right edge: on a
    // width of 320 it is 140 wide and ends at 305.
    auto status = std::make_shared<ui::Label>(ui::Rect(165, 0, ui::Screen::kWidth - 180, 50));
    status->setTag(101);
    status->setFont(ui::Font::system(14));
    status->setTextColor(ui::Color::gray(0.45));
    status->setAlignment(ui::TextAlignment::Right);
    cell->contentView()->addSubview(time);
    cell->contentView()->addSubview(status);
    return cell;
}

// Returns an empty record when the hook is unset or finds nothing, so a record that holds a value
// holds a non-null pointer. fillCell relies on that when it dereferences.
KSPagedSearchController::Record KSSessionListController::readRecord(int row) {
    auto& s = KSServiceServices::shared();
    // Maintenance and repair bookings are kept as appointments, rescues as
    // they are.
    std::shared_ptr<OLIOSSPAppointment> appointment;
    switch (m_kind) {
        case KSSessionKind::Maintain:
            if (s.getMaintainSession) appointment = s.getMaintainSession(vehicleUuid, row);
            break;
        case KSSessionKind::Repair:
            if (s.getRepairSession) appointment = s.getRepairSession(vehicleUuid, row);
            break;
        case KSSessionKind::Succor: {
            auto rescue = s.getSuccorSession ? s.getSuccorSession(vehicleUuid, row) : nullptr;
            return rescue ? Record(rescue) : Record();
        }
    }
    // The static type decides what is stored: both booking kinds go in as appointment pointers,
    // because any_cast matches the exact type and would not find a pointer to a derived session.
    return appointment ? Record(appointment) : Record();
}

void KSSessionListController::fillCell(ui::TableViewCell& cell, const Record& record) {
    std::string when;
    DEZUVText status;
    // This form of any_cast gives null for another type instead of throwing, so the two tests pick
    // the record's kind.
    if (auto a = std::any_cast<std::shared_ptr<OLIOSSPAppointment>>(&record)) {
        when = bespeakDayText((*a)->bespeak);
        status = (*a)->status;
    } else if (auto r = std::any_cast<std::shared_ptr<OLIOSSPSuccorSession>>(&record)) {
        when = bespeakText((*r)->bespeak);
        status = (*r)->status;
    }
    // Both labels are set even for an empty record, which clears the text of a reused cell. The
    // tags 100 and 101 match those in makeCell.
    if (auto l = std::dynamic_pointer_cast<ui::Label>(cell.viewWithTag(100))) l->setText(when);
    if (auto l = std::dynamic_pointer_cast<ui::Label>(cell.viewWithTag(101))) l->setText(status.value_or(""));
}

void KSSessionListController::openRecord(const Record& record) {
    auto page = ui::Scenes::shared().instantiateAs<KSSessionInfoController>("mgr_service_center",
                                                                           infoControllerId(m_kind));
    auto nav = navigationController();
    if (!page || !nav) return;
    // At most one of the two applies; the other pointer stays as it was, and the page's table
    // tests the one its kind needs for null.
    if (auto a = std::any_cast<std::shared_ptr<OLIOSSPAppointment>>(&record)) page->appointment = *a;
    if (auto r = std::any_cast<std::shared_ptr<OLIOSSPSuccorSession>>(&record)) page->succor = *r;
    page->vehicleUuid = vehicleUuid;
    nav->pushViewController(page, true);
}
