/*
 * Searches one vehicle's tours between two dates, lists them by day and looks up an address for
 * the begin and end of each. The first appearance or a pull on the header starts a search;
 * onFinished receives each page, adds its tours to tableDayCells and poiAddresses and starts the
 * lookups. Table rows number the day headers and tours in one run, which placeOfRow translates
 * back. Lookups run one after another, and m_poiGeneration tells answers that still count from
 * outdated ones. The services hold this object as a bare pointer, so an open search must be closed
 * before it dies.
 */
#include "ui/records/KSDRToursSearchViewController.h"

#include <cmath>
#include <cstring>

#include "client/facade/DEZUVGlobalMgr.h"
#include "platform/mainloop/MainLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StringFormat.h"
#include "ui/records/KSDRTourDetailViewController.h"
#include "ui/records/KSReportCalendar.h"
#include "ui/records/KSTourServices.h"
#include "ui/records/KSTourTexts.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/KSScreenParts.h"
#include "ui/shell/StaticTools.h"

namespace {

constexpr double kW = ui::Screen::kWidth;

std::shared_ptr<ui::Label> label(const ui::Rect& r, int tag, double size, ui::Color color = ui::Color::gray(0.2)) {
    auto l = std::make_shared<ui::Label>(r);
    l->setTag(tag);
    l->setFont(ui::Font::system(size));
    l->setTextColor(color);
    return l;
}

std::shared_ptr<ui::TableViewCell> makeDayCell() {
    auto cell = std::make_shared<ui::TableViewCell>("DayCell");
    cell->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
    cell->contentView()->addSubview(label({12, 8, kW - 24, 24}, 100, 17, ui::Color::rgb255(52, 73, 94)));
    cell->contentView()->addSubview(label({12, 32, kW - 24, 20}, 101, 13, ui::Color::gray(0.4)));
    return cell;
}

// fillTourCell writes by tag: 100 to 105 are the figures, 200 and 201 the begin and end address.
// The numbers must match there.
std::shared_ptr<ui::TableViewCell> makeTourCell() {
    auto cell = std::make_shared<ui::TableViewCell>("TourCell");
    auto& c = cell->contentView();
    // Begin and end to the second: two short trips within one minute stay apart.
    c->addSubview(label({12, 6, 162, 22}, 100, 15, ui::Color::rgb255(52, 73, 94)));
    c->addSubview(label({180, 6, kW - 192, 22}, 101, 14));
    // The distance's figure has no unit of its own: the unit stands beside it.
    auto distance = label({12, 30, 58, 20}, 102, 13);
    distance->setAlignment(ui::TextAlignment::Right);
    c->addSubview(distance);
    // Tag 0, because this text is set once here and is never looked up when the cell is reused.
    auto unit = label({73, 30, 35, 20}, 0, 13);
    unit->setText(StaticTools::getUILocalString("KeloMeter"));
    c->addSubview(unit);
    c->addSubview(label({112, 30, 96, 20}, 103, 13));
    c->addSubview(label({212, 30, kW - 220, 20}, 104, 13));
    c->addSubview(label({12, 52, kW - 24, 20}, 105, 13));
    auto begin = label({12, 76, kW - 24, 24}, 200, 12, ui::Color::rgb255(39, 174, 96));
    auto end = label({12, 102, kW - 24, 24}, 201, 12, ui::Color::rgb255(192, 57, 43));
    c->addSubview(begin);
    c->addSubview(end);
    return cell;
}

void setText(ui::TableViewCell& cell, int tag, const std::string& text) {
    if (auto l = std::dynamic_pointer_cast<ui::Label>(cell.viewWithTag(tag))) l->setText(text);
}

// Three outcomes: a finished lookup with text shows that text, a finished one without text or with
// an empty one shows the no-data note, and an unfinished one shows the searching note.
std::string addressText(bool proced, const std::optional<std::string>& content) {
    if (proced && content && !content->empty()) return *content;
    return StaticTools::getUILocalString(proced ? "KSDRAddressNoData" : "KSDRAddressSearching");
}

}  // namespace

KSDRToursSearchViewController::KSDRToursSearchViewController() = default;

KSDRToursSearchViewController::~KSDRToursSearchViewController() {
    // The facade keeps its delegate without owning it: a search left open
    // would be answered into a freed screen.
    if (m_searchOpen) {
        auto& s = KSTourServices::shared();
        if (s.endSearchTours) s.endSearchTours(curVehicleId);
    }
}

void KSDRToursSearchViewController::setBeginDate(double date) { beginDate = DEZUVGlobalMgr::formatStatBeginDate(date); }

void KSDRToursSearchViewController::setEndDate(double date) { endDate = DEZUVGlobalMgr::formatStatEndDate(date); }

void KSDRToursSearchViewController::loadView() {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, kW, ui::Screen::kHeight));
    v->setBackgroundColor(ui::Color::white());
    myNaviBarView = std::make_shared<ui::View>(ui::Rect(0, 0, kW, 64));
    myNaviBarView->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    v->addSubview(myNaviBarView);
    myTabelView = std::make_shared<ui::PullToRefreshTable>(ui::Rect(0, 64, kW, ui::Screen::kHeight - 64));
    myTabelView->registerCell("DayCell", makeDayCell);
    myTabelView->registerCell("TourCell", makeTourCell);
    v->addSubview(myTabelView);
    // Placed over the table, so the table has to exist first. onFinished and showSignInNote change
    // its text later.
    emptyNote = KSEmptyListNote::addOver(*myTabelView, "KSDRToursEmpty");
    setView(v);
}

void KSDRToursSearchViewController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSDRToursSearchViewController>(shared_from_this());
    std::weak_ptr<KSDRToursSearchViewController> weak = me;
    auto bar = KSNaviBarView::createWithTitleLeft(StaticTools::getUILocalString("KSDRToursSearchViewController_title"),
                                                  {"btn_return_common", "btn_return_pressed", me, [weak] {
                                                       if (auto s = weak.lock()) s->goBack();
                                                   }});
    myNaviBarView->setFrame(bar->frame());
    myNaviBarView->addSubview(bar);
    auto& s = KSTourServices::shared();
    // Without a given vehicle the current one is taken here, once. Later searches, the end calls
    // and the detail screen use this copy, so another choice elsewhere does not mix two vehicles
    // in one list.
    if (!vehicleGiven) curVehicleId = s.getCurSelVehicle ? s.getCurSelVehicle() : _DEZUVUuid_t{};
    poiAddresses.clear();
    searchingPoiRelCnt = 0;
    curSearchPoiIdx = 0;
    myTabelView->setDataSource(me);
    myTabelView->setDelegate(me);
    // Deferred starts die with the screen (the loop drops them with their owner).
    myTabelView->setOnRefresh(ui::Action(weak, [weak] {
        // onBeginSearch opens the header itself and sets this flag meanwhile; without the test
        // that would schedule another search.
        if (auto s = weak.lock(); s && s->m_showingRefresh) return;
        if (ui::MainLoop* loop = ui::MainLoop::current()) loop->postAfter(0.2, [weak] {
                if (auto s = weak.lock()) s->onBeginSearch();
            }, weak);
    }));
    myTabelView->setOnLoadMore(ui::Action(weak, [weak] {
        if (ui::MainLoop* loop = ui::MainLoop::current()) loop->postAfter(0.2, [weak] {
                if (auto s = weak.lock()) s->onLoadMore();
            }, weak);
    }));
}

void KSDRToursSearchViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    m_geoActive = true;
    // Whatever was asked before the screen was covered is not waited for:
    // the pending ends are asked again.
    ++m_poiGeneration;
    searchingPoiRelCnt = 0;
    // Before the first appearance is complete there is no list to look up; afterwards this resumes
    // the lookups on return from another screen.
    if (isStartuped) beginPoiSearch();
}

// Raising the generation makes onPoiAnswer drop what is still under way. The counter is therefore
// set to zero by hand, as those answers will not lower it and the next start would be blocked.
void KSDRToursSearchViewController::viewWillDisappear(bool animated) {
    m_geoActive = false;
    ++m_poiGeneration;
    searchingPoiRelCnt = 0;
    ui::ViewController::viewWillDisappear(animated);
}

void KSDRToursSearchViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // The automatic search belongs to the first appearance; coming back from a tour's detail keeps
    // the list and its position.
    if (isStartuped) return;
    if (KSTourServices::shared().isLogined()) {
        onBeginSearch();
    } else {
        myTabelView->setHasMore(false);
        showSignInNote();
        alertKey("NoOperator_DemoUser");
    }
    // Set in the signed-out case too, so the alert does not return with each appearance; a pull on
    // the header can still try again.
    isStartuped = true;
}

void KSDRToursSearchViewController::showSignInNote() {
    emptyNote->setText(StaticTools::getUILocalString("KSDRToursSignIn"));
    emptyNote->showIfEmpty(true);
}

void KSDRToursSearchViewController::alertKey(const std::string& key) {
    StaticTools::showAlertWithTitle(StaticTools::getUILocalString(key), std::string(),
                                    StaticTools::getUILocalString("btn_sure"));
}

bool KSDRToursSearchViewController::beginSearch() {
    auto& s = KSTourServices::shared();
    const bool ok = s.beginSearchTours &&
                    s.beginSearchTours(curVehicleId, beginDate.value_or(0), endDate.value_or(0), kPageSize, this);
    // Set on success alone. The destructor relies on it to decide whether the services still hold
    // this screen.
    if (ok) m_searchOpen = true;
    return ok;
}

bool KSDRToursSearchViewController::nextSearch() {
    auto& s = KSTourServices::shared();
    return s.nextSearchTours && s.nextSearchTours(curVehicleId);
}

// Closes the search and empties the list. onBeginSearch calls closeSearch alone, because there the
// old tours stay visible.
void KSDRToursSearchViewController::endSearch() {
    closeSearch();
    clearList();
}

void KSDRToursSearchViewController::closeSearch() {
    auto& s = KSTourServices::shared();
    if (s.endSearchTours) s.endSearchTours(curVehicleId);
    m_searchOpen = false;
    m_replaceList = false;
}

// Groups, addresses and both cursors go back together: the next page is read from index 0, and a
// lookup cursor left behind would point past the new entries.
void KSDRToursSearchViewController::clearList() {
    curIdxTour = 0;
    tableDayCells.clear();
    poiAddresses.clear();
    curSearchPoiIdx = 0;
    // A lookup still out belongs to the old list; the new one starts afresh.
    ++m_poiGeneration;
    searchingPoiRelCnt = 0;
    // The list can be cleared before the view exists.
    if (myTabelView) myTabelView->reloadData();
}

// Stops a running load of further pages, closes the former search and begins a new one. More pages
// are not offered again until onFinished has seen the new count.
void KSDRToursSearchViewController::onBeginSearch() {
    myTabelView->finishLoadingMore();
    myTabelView->setHasMore(false);
    // The listed tours stay until the new search's first page replaces them.
    closeSearch();
    emptyNote->showIfEmpty(false);
    const bool logined = KSTourServices::shared().isLogined();
    if (logined && beginSearch()) {
        // Has to come after closeSearch, which clears it. onFinished empties the old list on
        // seeing it, just before the first new page is added.
        m_replaceList = true;
        // After a pull the header is loading already; a search begun by the first appearance has
        // to open it here.
        if (myTabelView->headerState() != ui::PullToRefreshTable::State::Loading) {
            // Shown as refreshing only: the table's own refresh call must
            // not start a second search.
            m_showingRefresh = true;
            myTabelView->beginRefreshing();
            m_showingRefresh = false;
        }
        return;
    }
    // Refused: the list stays as it was, the header closes on the age it told
    // before, and the user hears why.
    myTabelView->finishRefreshing(m_refreshedAt);
    if (!logined) showSignInNote();
    alertKey(logined ? "DEZUV_Ret_failed" : "NoOperator_DemoUser");
}

void KSDRToursSearchViewController::onLoadMore() {
    // When the request is accepted the footer keeps running until onFinished stops it; when it is
    // refused no answer will come, so it is stopped at once.
    if (!KSTourServices::shared().isLogined() || !nextSearch()) myTabelView->finishLoadingMore();
}

// Takes in one page of results. Codes 0 and 5 are both handled as data; another code shows an
// alert and leaves the list alone. Header and footer are closed in either case, or they would go
// on spinning.
void KSDRToursSearchViewController::onFinished(int result) {
    auto& s = KSTourServices::shared();
    if (result == 0 || result == 5) {
        // Done on the first good page and not on failure, so a failed refresh leaves the old tours
        // and keeps the flag for a later page.
        if (m_replaceList) {
            clearList();
            m_replaceList = false;
        }
        // The count covers the pages so far, not the new one alone. With 20 tours taken in and a
        // count of 45, the loop reads indexes 20 to 44.
        const int n = s.getSearchToursCnt(curVehicleId);
        for (int i = curIdxTour; i < n; ++i) {
            auto tour = s.getSearchTour(curVehicleId, i);
            // A counted tour that cannot be read is left out.
            if (!tour) continue;
            addTourToTabelCell(tour);
            auto poi = std::make_shared<KSTourPoi>();
            poi->beginPos = tour->beginPos;
            poi->endPos = tour->endPos;
            poi->tourUuid = tour->tourId;
            poiAddresses.push_back(poi);
        }
        // Moves past unreadable tours as well, so they are not tried again, and never moves back
        // if the count shrinks.
        if (n > curIdxTour) curIdxTour = n;
        myTabelView->reloadData();
        // The present time serves as default; an update time from the services, if there is one,
        // replaces it below.
        m_refreshedAt = ui::MainLoop::current() ? ui::MainLoop::current()->clock().wallSeconds() : 0;
        emptyNote->setText(StaticTools::getUILocalString(isRecordingInRange() ? "KSDRToursEmptyRecording"
                                                                              : "KSDRToursEmpty"));
        emptyNote->showIfEmpty(tableDayCells.empty());
        if (s.getSearchToursUpdateTime)
            if (DEZUVDate t = s.getSearchToursUpdateTime(curVehicleId)) m_refreshedAt = *t;
        beginPoiSearch();
    } else {
        // The list stays as it was (a pull's until its first page), and the
        // header is not told refreshed.
        alertKey(result == -21 ? "DEZUV_Ret_net_error" : "DEZUV_Ret_failed");
    }
    // Asked after failures too: as long as at least one tour was found, the user can try for the
    // next page again.
    myTabelView->setHasMore(s.getSearchToursCnt(curVehicleId) >= 1);
    myTabelView->finishLoadingMore();
    // After a failure m_refreshedAt is still the earlier value, so the header tells the age of the
    // list really shown.
    myTabelView->finishRefreshing(m_refreshedAt);
}

// Picks the text for an empty list. Without a main loop there is no clock to compare with, and the
// answer is false.
bool KSDRToursSearchViewController::isRecordingInRange() const {
    auto& s = KSTourServices::shared();
    ui::MainLoop* loop = ui::MainLoop::current();
    if (!s.isTourRecording || !loop || !s.isTourRecording(curVehicleId)) return false;
    // The trip under way belongs to these days only when they reach today.
    const double now = loop->clock().wallSeconds();
    return beginDate.value_or(0) <= now && now <= endDate.value_or(0);
}

// Looks through the existing groups, so a day is found again even when its tours do not arrive in
// a row: begins on the 3rd, the 2nd and the 3rd give two groups, the 3rd with two tours and then
// the 2nd. Groups keep the order of their first tour. An unset begin counts as time 0.
void KSDRToursSearchViewController::addTourToTabelCell(const std::shared_ptr<DEZUVTourSample>& tour) {
    const long long begin = static_cast<long long>(std::floor(tour->beginTime.value_or(0)));
    const long y = StaticTools::getDateYear(begin), m = StaticTools::getDateMonth(begin),
               d = StaticTools::getDateDay(begin);
    for (auto& group : tableDayCells) {
        const long long gd = static_cast<long long>(std::floor(group->date.value_or(0)));
        // Year and month are compared along with the day; the day alone would join the 3rd of two
        // different months.
        if (StaticTools::getDateYear(gd) == y && StaticTools::getDateMonth(gd) == m && StaticTools::getDateDay(gd) == d) {
            group->tours.push_back(tour);
            return;
        }
    }
    auto group = std::make_shared<KSDRTourTableCell>();
    group->tours.push_back(tour);
    // Keeps the first tour's begin as it is, not rounded to midnight; the comparison above uses
    // its calendar day only.
    group->date = tour->beginTime;
    tableDayCells.push_back(group);
}

// Sends at most one lookup. For each tour the begin comes before the end, and curSearchPoiIdx
// moves on once neither is pending. onPoiAnswer calls this again, which carries the chain to the
// end of the list. It does nothing while an answer is awaited or the screen is covered.
void KSDRToursSearchViewController::beginPoiSearch() {
    if (searchingPoiRelCnt != 0 || !m_geoActive) return;
    const int count = static_cast<int>(poiAddresses.size());
    while (curSearchPoiIdx < count) {
        KSTourPoi& e = *poiAddresses[static_cast<size_t>(curSearchPoiIdx)];
        bool begin = false;
        _DEZUVShapePoint_t pos{};
        if (e.beginPending()) {
            begin = true;
            pos = e.beginPos;
        } else if (e.endPending()) {
            // The begin is not pending here, so it is marked as dealt with; otherwise a begin that
            // needs no lookup would show the searching note for good.
            e.beginProced = true;
            pos = e.endPos;
        } else {
            e.beginProced = true;
            e.endProced = true;
            ++curSearchPoiIdx;
            continue;
        }
        double lat = 0, lon = 0;
        // Positions are whole numbers scaled by 100000, with y as latitude: 3990000 becomes 39.9.
        // bd_encrypt turns the pair into the coordinates handed to the geocoder.
        StaticTools::bd_encrypt(pos.y / 100000.0, pos.x / 100000.0, &lat, &lon);
        auto& s = KSTourServices::shared();
        if (!s.reverseGeocode) return;
        std::weak_ptr<KSDRToursSearchViewController> weak =
            std::dynamic_pointer_cast<KSDRToursSearchViewController>(shared_from_this());
        // Copied into the callback, so that the answer can be matched with the list and entry it
        // was asked for, whatever has changed by then.
        const int generation = m_poiGeneration, entry = curSearchPoiIdx;
        // Raised before the call: if the answer came during the call, raising it afterwards would
        // leave the counter at 1 with nothing under way and stop the chain.
        ++searchingPoiRelCnt;
        s.reverseGeocode(lat, lon, [weak, generation, entry, begin](int error, const std::string& address) {
            if (auto self = weak.lock()) self->onPoiAnswer(generation, entry, begin, error, address);
        });
        return;
    }
}

void KSDRToursSearchViewController::onPoiAnswer(int generation, int entry, bool beginEnd, int error,
                                                const std::string& address) {
    // An answer to a lookup of an earlier list, or asked before the screen
    // was covered, names no current tour.
    if (generation != m_poiGeneration || !m_geoActive) return;
    // Must come before beginPoiSearch below, which returns at once while the counter is not zero.
    if (searchingPoiRelCnt > 0) --searchingPoiRelCnt;
    if (entry < 0 || entry >= static_cast<int>(poiAddresses.size())) return;
    KSTourPoi& e = *poiAddresses[static_cast<size_t>(entry)];
    if (beginEnd) {
        // Set on an error too, but without an address, so the row then counts as having no data
        // instead of waiting on.
        e.beginProced = true;
        if (error == 0) e.beginPoiContent = address;
    } else {
        e.endProced = true;
        if (error == 0) e.endPoiContent = address;
    }
    if (error == 0) myTabelView->reloadData();
    beginPoiSearch();
}

// Compares the whole id byte by byte and returns the first match, or null if the tour has no
// entry.
std::shared_ptr<KSTourPoi> KSDRToursSearchViewController::getTourPoiInfoByUuid(const _DEZUVUuid_t& id) const {
    for (const auto& p : poiAddresses)
        if (std::memcmp(&p->tourUuid, &id, sizeof(id)) == 0) return p;
    return nullptr;
}

// Each group takes one header row and then its tours. With groups of 2 and 3 tours, row 0 is the
// first header, given as tour -1, rows 1 and 2 are its tours, row 3 is the second header, rows 4
// to 6 are its tours 0 to 2, and row 7 gives nullopt.
std::optional<KSDRToursSearchViewController::RowPlace> KSDRToursSearchViewController::placeOfRow(int row) const {
    int start = 0;
    for (size_t g = 0; g < tableDayCells.size(); ++g) {
        const int n = static_cast<int>(tableDayCells[g]->tours.size());
        if (row == start) return RowPlace{static_cast<int>(g), -1};
        if (row > start && row <= start + n) return RowPlace{static_cast<int>(g), row - start - 1};
        start += n + 1;
    }
    return std::nullopt;
}

// Has to count exactly as placeOfRow does, one header per group plus its tours, or rows would come
// up without a place.
int KSDRToursSearchViewController::numberOfRows(ui::TableView&, int) {
    int n = 0;
    for (const auto& g : tableDayCells) n += 1 + static_cast<int>(g->tours.size());
    return n;
}

double KSDRToursSearchViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    auto place = placeOfRow(ip.row);
    return place && place->tour >= 0 ? kTourRowHeight : kDayRowHeight;
}

std::shared_ptr<ui::TableViewCell> KSDRToursSearchViewController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    auto place = placeOfRow(ip.row);
    if (!place) return nullptr;
    const KSDRTourTableCell& group = *tableDayCells[static_cast<size_t>(place->group)];
    if (place->tour < 0) {
        auto cell = table.dequeueReusableCell("DayCell");
        if (!cell) return nullptr;
        setText(*cell, 100,
                KSReportCalendar::formatDate(group.date.value_or(0),
                                             StaticTools::getUILocalString("KSDRTourDayDateFormatter")));
        // The number of tours listed for the day so far; it can grow when a further page brings
        // more of the same day.
        setText(*cell, 101, ui::format("KSDRTourDayStatFormatter", static_cast<int>(group.tours.size())));
        return cell;
    }
    auto cell = table.dequeueReusableCell("TourCell");
    if (!cell) return nullptr;
    fillTourCell(*cell, *group.tours[static_cast<size_t>(place->tour)]);
    return cell;
}

void KSDRToursSearchViewController::fillTourCell(ui::TableViewCell& cell, const DEZUVTourSample& t) {
    setText(cell, 100,
            KSScreenParts::localDateText(t.beginTime, "%H:%M:%S") + "~" + KSScreenParts::localDateText(t.endTime, "%H:%M:%S"));
    setText(cell, 101, KSTourTexts::listDuration(KSTourTexts::durationSeconds(t)));
    setText(cell, 102, KSTourTexts::kilometres2(t.driveDistance));
    // Driving and idling fuel together; cost, consumption and average are built on this one sum,
    // so they agree with each other.
    const float used = t.driveFuel + t.idlingFuel;
    const float cost = used * t.fuelPrice;
    setText(cell, 103, KSTourTexts::figure("KSDRTourGasSpendStat", cost));
    setText(cell, 104, KSTourTexts::figure("KSDRTourGasUseStat", used));
    // Consumption per 100000 units of distance: 4 used over 50000 gives 8. A distance of zero
    // gives 0 instead of a division by zero.
    const double avg = t.driveDistance != 0 ? static_cast<double>(used) / t.driveDistance * 100000 : 0;
    setText(cell, 105, KSTourTexts::figure("KSDRTourGasStat", avg));
    // Found by id and not by row, since poiAddresses keeps the order of arrival while the rows are
    // grouped by day.
    auto poi = getTourPoiInfoByUuid(t.tourId);
    setText(cell, 200, poi ? addressText(poi->beginProced, poi->beginPoiContent)
                           : StaticTools::getUILocalString("KSDRAddressSearching"));
    setText(cell, 201, poi ? addressText(poi->endProced, poi->endPoiContent)
                           : StaticTools::getUILocalString("KSDRAddressSearching"));
}

void KSDRToursSearchViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    auto place = placeOfRow(ip.row);
    // Day headers take the tap but open nothing.
    if (!place || place->tour < 0) return;
    auto nav = navigationController();
    auto detail = ui::Scenes::shared().instantiateAs<KSDRTourDetailViewController>("mgr_dr",
                                                                                   "KSDRTourDetailViewController");
    if (!nav || !detail) return;
    // Vehicle and tour must be set before the push, because the detail screen starts its download
    // with them when its view loads.
    detail->setVehicleUuid(curVehicleId);
    detail->setTourInfo(tableDayCells[static_cast<size_t>(place->group)]->tours[static_cast<size_t>(place->tour)]);
    nav->pushViewController(detail, true);
}

void KSDRToursSearchViewController::goBack() {
    // Withdraws this screen from the services before it goes, and clears m_searchOpen so that the
    // destructor does not end the search again.
    endSearch();
    // Holds the screen until the call returns, even if the pop releases the last other reference.
    auto keep = shared_from_this();
    if (auto nav = navigationController()) nav->popViewController(true);
}
