/*
 * Shows the reports found for one unit in one vehicle and opens the tapped one. Searching runs
 * through the shared tab services: onBeginSearch replaces any earlier search with a new one,
 * onLoadMore asks for its next page, and onFinished brings the answer to the table. No rows are
 * kept here; count and content are read from the services by unit and vehicle, so both ids must be
 * set before the view loads. A search stays open after an answer, because later pages belong to
 * it, until a new search, goBack or the destructor ends it.
 */
#include "ui/diagnosis/KSDiagUnitReportsViewController.h"

#include "client/facade/DEZUVDiagReportInfo.h"
#include "platform/mainloop/MainLoop.h"
#include "ui/diagnosis/KSDiagListCells.h"
#include "ui/diagnosis/KSDiagModeUnitReportViewController.h"
#include "ui/diagnosis/KSDiagReportBoxes.h"
#include "ui/diagnosis/KSDiagTabServices.h"
#include "ui/diagnosis/KSDiagTraceUnitReportViewController.h"
#include "ui/shell/StaticTools.h"

KSDiagUnitReportsViewController::KSDiagUnitReportsViewController()
    : tmpReportInfo(std::make_shared<DEZUVDiagReportInfo>()) {}

// The services hold this screen as the raw delegate given in beginSearch, so an open search must
// end before the object goes. goBack clears the flag itself; this covers the other ways of
// leaving.
KSDiagUnitReportsViewController::~KSDiagUnitReportsViewController() {
    if (m_searchOpen) endSearch();
}

void KSDiagUnitReportsViewController::loadView() {
    KSDiagPageController::loadView();
    view()->setBackgroundColor(ui::Color::white());
    reportTableView = std::make_shared<ui::PullToRefreshTable>(contentView->bounds());
    KSDiagRegisterReportCells(*reportTableView);
    contentView->addSubview(reportTableView);
    emptyNote = KSEmptyListNote::addOver(*reportTableView, "KSDiagUnitReportsEmpty");
}

void KSDiagUnitReportsViewController::viewDidLoad() {
    setUpBar("KSDiagUnitReportsViewController_title", "btn_share_common", "btn_share_pressed",
             bind(&KSDiagUnitReportsViewController::goShare));
    // A recording's reports come from starting the recording, not from
    // running a check: its empty list says so in its own words.
    auto& tab = KSDiagTabServices::shared();
    if (emptyNote && tab.getUnitDiagKind && tab.getUnitDiagKind(unitUuid) == 2)
        emptyNote->setText(StaticTools::getUILocalString("KSDiagTraceUnitReportsEmpty"));
    auto me = self<KSDiagUnitReportsViewController>();
    std::weak_ptr<KSDiagUnitReportsViewController> weak = me;
    reportTableView->setDataSource(me);
    reportTableView->setDelegate(me);
    // The pull and the footer answer a moment later, as the table's own
    // animation settles; the call is dropped with the screen.
    auto later = [weak](void (KSDiagUnitReportsViewController::*step)()) {
        return ui::Action(weak, [weak, step] {
            auto s = weak.lock();
            // The flag is tested when the table signals, not after the delay: onBeginSearch holds
            // it only around beginRefreshing, so 0.2 s later it would be false again and the
            // signal would start a second search. Only the refresh step is held back; loading more
            // passes.
            if (!s || (step == &KSDiagUnitReportsViewController::onBeginSearch && s->m_startingRefresh)) return;
            if (ui::MainLoop* loop = ui::MainLoop::current())
                loop->postAfter(
                    kDeferSeconds,
                    [weak, step] {
                        if (auto s = weak.lock()) ((*s).*step)();
                    },
                    weak);
        });
    };
    reportTableView->setOnRefresh(later(&KSDiagUnitReportsViewController::onBeginSearch));
    reportTableView->setOnLoadMore(later(&KSDiagUnitReportsViewController::onLoadMore));

    // A kept result may be from an earlier run, older than reports made
    // since: the list is searched afresh every time it opens. The kept
    // result's time stays the last refresh until the search answers.
    const DEZUVDate kept = KSDiagTabServices::shared().getSearchReportsLastTime(unitUuid, vehicleUuid);
    setLastRefresh(kept);
    onBeginSearch();
    // The rows the services can give now are shown without waiting for onFinished, which reloads
    // the table when the answer comes.
    reportTableView->reloadData();
}

// An empty date means no kept result; the table's refresh time is then left alone.
void KSDiagUnitReportsViewController::setLastRefresh(const DEZUVDate& date) {
    if (date && reportTableView) reportTableView->finishRefreshing(*date);
}

DEZUVDate KSDiagUnitReportsViewController::searchBeginTime() {
    const auto midnight = StaticTools::dateFromStringMon("2014-06-01");
    return midnight ? DEZUVDate(static_cast<double>(*midnight)) : DEZUVDate{};
}

// The end of the range is the loop's wall clock, and is left empty when no main loop runs. False
// means the services refused, so no onFinished is to be waited for.
bool KSDiagUnitReportsViewController::beginSearch() {
    ui::MainLoop* loop = ui::MainLoop::current();
    const DEZUVDate now = loop ? DEZUVDate(loop->clock().wallSeconds()) : DEZUVDate{};
    return KSDiagTabServices::shared().beginSearchReports(vehicleUuid, unitUuid, searchBeginTime(), now, kPageSize,
                                                          this);
}

void KSDiagUnitReportsViewController::endSearch() {
    m_searchOpen = false;
    KSDiagTabServices::shared().endSearchReports();
}

// Serves both the opening and the pull. The footer and the empty note are reset first, as they
// spoke for the previous result, and the old search is ended before the new one begins. endSearch
// also clears m_searchOpen, so after a refusal the destructor has nothing to end.
void KSDiagUnitReportsViewController::onBeginSearch() {
    reportTableView->finishLoadingMore();
    reportTableView->setHasMore(false);
    emptyNote->showIfEmpty(false);
    endSearch();
    if (beginSearch()) {
        m_searchOpen = true;
        // After a pull the header is already loading and is left as it is; on opening it is not,
        // so the refresh is shown from here.
        if (reportTableView->headerState() != ui::PullToRefreshTable::State::Loading) {
            // Shown as refreshing; the table's refresh callback must not start
            // a second search.
            m_startingRefresh = true;
            reportTableView->beginRefreshing();
            m_startingRefresh = false;
        }
    } else {
        // Refused: no refreshing state, and the user hears why the list
        // stays as it was.
        const DEZUVDate kept = KSDiagTabServices::shared().getSearchReportsLastTime(unitUuid, vehicleUuid);
        ui::MainLoop* loop = ui::MainLoop::current();
        // The header needs some time to settle on: the kept result's if there is one, else now,
        // else 0 without a main loop.
        reportTableView->finishRefreshing(kept.value_or(loop ? loop->clock().wallSeconds() : 0));
        alertKey("DEZUV_Ret_failed");
    }
}

// When no next page can be started, no onFinished will close the footer, so it is closed here.
void KSDiagUnitReportsViewController::onLoadMore() {
    if (!KSDiagTabServices::shared().nextSearchReports()) reportTableView->finishLoadingMore();
}

// Called for the first page and for later ones alike, so it settles both the footer and the
// header. Results 0 and 5 reload the table; -21 and the others only alert, and the rows stay.
void KSDiagUnitReportsViewController::onFinished(int result) {
    auto& tab = KSDiagTabServices::shared();
    if (result == -21) {
        alertKey("DEZUV_Ret_net_error");
    } else if (result == 0 || result == 5) {
        reportTableView->reloadData();
        emptyNote->showIfEmpty(tab.getSearchReportsCnt(unitUuid, vehicleUuid) == 0);
    } else {
        // A failed search keeps the list as it was, but not in silence.
        alertKey("DEZUV_Ret_failed");
    }
    // One report is enough to keep the footer: with 3 found, fewer than a page of 20, it still
    // offers more, and the end shows only when onLoadMore is refused.
    reportTableView->setHasMore(tab.getSearchReportsCnt(unitUuid, vehicleUuid) >= 1);
    reportTableView->finishLoadingMore();
    const DEZUVDate last = tab.getSearchReportsLastTime(unitUuid, vehicleUuid);
    ui::MainLoop* loop = ui::MainLoop::current();
    reportTableView->finishRefreshing(last.value_or(loop ? loop->clock().wallSeconds() : 0));
}

int KSDiagUnitReportsViewController::numberOfRows(ui::TableView&, int) {
    return KSDiagTabServices::shared().getSearchReportsCnt(unitUuid, vehicleUuid);
}

// One scratch object serves every row, so its content holds only until the next call. It is
// cleared first so that a row without a title doesn't show the one before.
bool KSDiagUnitReportsViewController::fillReport(int row) {
    tmpReportInfo->clear();
    return KSDiagTabServices::shared().getSearchReportInfo(tmpReportInfo.get(), unitUuid, row, vehicleUuid);
}

std::shared_ptr<ui::TableViewCell> KSDiagUnitReportsViewController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    fillReport(ip.row);
    const std::string time = KSDiagReportBoxes::reportTime(tmpReportInfo->beginTime);
    const bool titled = tmpReportInfo->title && !tmpReportInfo->title->empty();
    // The titled test must stay the same as in heightForRow, or a row gets the height of the other
    // cell kind. Tag 100 takes the time; tag 101, the title, is filled only in the titled cell.
    auto cell = table.dequeueReusableCell(titled ? "ReportTitleCell" : "ReportNoTitleCell");
    KSDiagSetCellText(*cell, 100, time);
    if (titled) KSDiagSetCellText(*cell, 101, *tmpReportInfo->title);
    return cell;
}

double KSDiagUnitReportsViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    fillReport(ip.row);
    const bool titled = tmpReportInfo->title && !tmpReportInfo->title->empty();
    return KSDiagCellHeight(titled ? "ReportTitleCell" : "ReportNoTitleCell");
}

void KSDiagUnitReportsViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    if (!fillReport(ip.row)) return;
    // Copied out, because the scratch object is refilled whenever the table asks for a row.
    const _DEZUVUuid_t report = tmpReportInfo->uuid;
    // Kind 1 opens the mode report; every other kind goes to the trace report. The three ids are
    // set before the push, so the page has them when it shows.
    if (KSDiagTabServices::shared().getUnitDiagKind(unitUuid) == 1) {
        auto page = instantiate<KSDiagModeUnitReportViewController>("KSDiagModeUnitReportViewController");
        if (!page) return;
        page->vehicleUuid = vehicleUuid;
        page->unitUuid = unitUuid;
        page->reportUuid = report;
        push(page);
    } else {
        auto page = instantiate<KSDiagTraceUnitReportViewController>("KSDiagTraceUnitReportViewController");
        if (!page) return;
        page->vehicleUuid = vehicleUuid;
        page->unitUuid = unitUuid;
        page->reportUuid = report;
        push(page);
    }
}

// Ended before the base class leaves the screen, so no answer arrives while it is going.
void KSDiagUnitReportsViewController::goBack() {
    endSearch();
    KSDiagPageController::goBack();
}

void KSDiagUnitReportsViewController::goShare() {
    if (!reportTableView) return;
    auto& tab = KSDiagTabServices::shared();
    // The same kind test as in viewDidLoad, so the shared text and the empty list's words agree on
    // what a recording is.
    const bool recording = tab.getUnitDiagKind && tab.getUnitDiagKind(unitUuid) == 2;
    StaticTools::toShareWithView(*reportTableView, *this,
                                 recording ? KSDiagUnitShareText("KSDiagShareTraceReportsFormat", unitUuid,
                                                                 "KSDiagNoTitleTraceUnit")
                                           : KSDiagUnitShareText("KSDiagShareModeReportsFormat", unitUuid,
                                                                 "KSDiagNoTitleUnit"));
}
