#include "ui/account/KSPagedSearchController.h"

#include <algorithm>
#include <ctime>

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/account/KSVehicleServices.h"
#include "ui/shell/KSEmptyListNote.h"
#include "ui/shell/KSMsg.h"
#include "ui/shell/KSScreenParts.h"
#include "ui/shell/StaticTools.h"

KSPagedSearchController::KSPagedSearchController(std::string titleKey, std::string noResultKey, std::string cellId,
                                                 double rowHeight, Search search)
    : m_titleKey(std::move(titleKey)),
      m_noResultKey(std::move(noResultKey)),
      m_cellId(std::move(cellId)),
      m_rowHeight(rowHeight),
      m_search(std::move(search)) {}

KSPagedSearchController::~KSPagedSearchController() {
    // The facade keeps no delegate pointing at a screen that is gone, and a
    // later list can begin its own search.
    if (m_search.end) m_search.end(vehicleUuid);
}

double KSPagedSearchController::searchRangeBegin() {
    std::tm tm{};
    tm.tm_year = 2014 - 1900;
    tm.tm_mon = 5;
    tm.tm_mday = 1;
    tm.tm_isdst = -1;
    return static_cast<double>(std::mktime(&tm));
}

void KSPagedSearchController::loadView() {
    auto v = KSScreenParts::makeRoot(*this, ui::Color::white(), &titleView);
    searchTableView = std::make_shared<ui::PullToRefreshTable>(
        ui::Rect(0, KSScreenParts::kBarHeight, ui::Screen::kWidth, ui::Screen::kHeight - KSScreenParts::kBarHeight));
    searchTableView->setRowHeight(m_rowHeight);
    std::weak_ptr<KSPagedSearchController> weak = std::dynamic_pointer_cast<KSPagedSearchController>(shared_from_this());
    searchTableView->registerCell(m_cellId, [weak]() -> std::shared_ptr<ui::TableViewCell> {
        auto s = weak.lock();
        return s ? s->makeCell() : std::make_shared<ui::TableViewCell>();
    });
    v->addSubview(searchTableView);
    if (!m_emptyNoteKey.empty()) emptyNote = KSEmptyListNote::addOver(*searchTableView, m_emptyNoteKey);
    addExtraViews(*v);
    v->addSubview(titleView);
}

void KSPagedSearchController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSPagedSearchController>(shared_from_this());
    std::weak_ptr<KSPagedSearchController> weak = me;
    KSScreenParts::placeBar(*titleView, KSScreenParts::backBar(me, m_titleKey, &KSPagedSearchController::goBack));
    searchTableView->setDataSource(me);
    searchTableView->setDelegate(me);
    // Nothing more to load until a search says more may follow: a footer
    // that loads nothing would be a dead stop of Tab.
    searchTableView->setHasMore(false);
    listFromFacade();
    setLastRefresh(m_search.lastDate ? m_search.lastDate(vehicleUuid) : std::nullopt);
    // No stored result for this vehicle: search at once, the header loading.
    // (The table's triggers are set afterwards, so that showing the header's
    // loading state does not pull a second time.)
    if (!m_lastRefresh) {
        if (beginSearch()) searchTableView->beginRefreshing();
        else alertKey("DEZUV_Ret_failed");
    }
    searchTableView->setOnRefresh(ui::Action(weak, [weak] {
        if (auto s = weak.lock()) s->onRefresh();
    }));
    searchTableView->setOnLoadMore(ui::Action(weak, [weak] {
        if (auto s = weak.lock()) s->onLoadMore();
    }));
    updateEmptyNote();
}

void KSPagedSearchController::goBack() { KSScreenParts::popAnimated(*this); }

bool KSPagedSearchController::beginSearch() {
    if (!m_search.begin) return false;
    const DEZUVDate begin = searchRangeBegin();
    const DEZUVDate end = KSVehicleServices::nowSeconds();
    return m_search.begin(vehicleUuid, begin, end, this);
}

int KSPagedSearchController::recordCount() const {
    return m_search.count ? std::max(0, m_search.count(vehicleUuid)) : 0;
}

void KSPagedSearchController::setLastRefresh(const DEZUVDate& date) {
    m_lastRefresh = date;
    if (date && searchTableView) searchTableView->finishRefreshing(*date);
}

void KSPagedSearchController::stopRefreshing() {
    searchTableView->finishLoadingMore();
    // Closing the header keeps the age it told before.
    searchTableView->finishRefreshing(m_lastRefresh.value_or(-1));
}

void KSPagedSearchController::listFromFacade() {
    const int count = recordCount();
    m_rows.clear();
    m_rows.reserve(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row) m_rows.push_back(readRecord(row));
    searchTableView->reloadData();
}

void KSPagedSearchController::alertKey(const char* key) {
    StaticTools::showAlertWithTitle(StaticTools::getUILocalString(key), std::string(),
                                    StaticTools::getUILocalString("btn_sure"));
}

void KSPagedSearchController::onRefresh() {
    // Ending drops the facade's stored rows; the listed ones stay until the
    // new search's first page.
    if (m_search.end) m_search.end(vehicleUuid);
    searchTableView->finishLoadingMore();
    if (!beginSearch()) {
        stopRefreshing();
        alertKey("DEZUV_Ret_failed");
    }
    updateEmptyNote();
}

void KSPagedSearchController::searchAgain() {
    if (!searchTableView) return;
    // A search begun before the change may not hold it: it starts over.
    if (searchTableView->headerState() == ui::PullToRefreshTable::State::Loading)
        onRefresh();
    else
        searchTableView->beginRefreshing();
    updateEmptyNote();
}

void KSPagedSearchController::onLoadMore() {
    if (searchTableView->headerState() == ui::PullToRefreshTable::State::Loading) {
        searchTableView->finishLoadingMore();
        return;
    }
    if (!m_search.next || !m_search.next(vehicleUuid)) searchTableView->finishLoadingMore();
}

void KSPagedSearchController::onFinished(int result) {
    auto keep = shared_from_this();
    if (result == 0 || result == 5) {
        listFromFacade();
        // A list with its own note says it is empty there, once; a notice
        // over it would say it twice.
        if (m_rows.empty() && !emptyNote) KSMsg::showShortTermMsg(*this, StaticTools::getUILocalString(m_noResultKey));
        setLastRefresh(m_search.lastDate ? m_search.lastDate(vehicleUuid) : std::nullopt);
        // A page with more to follow (0) keeps the footer; the last one (5)
        // or an empty one leaves nothing for it to load.
        searchTableView->setHasMore(result == 0 && !m_rows.empty());
    } else {
        // What was listed stays, and the failure is said: offline has its
        // own text.
        alertKey(result == -21 ? "DEZUV_Ret_net_error" : "DEZUV_Ret_failed");
    }
    stopRefreshing();
    updateEmptyNote();
}

void KSPagedSearchController::updateEmptyNote() {
    if (!emptyNote) return;
    const bool searching = searchTableView->headerState() == ui::PullToRefreshTable::State::Loading;
    emptyNote->showIfEmpty(m_rows.empty() && m_lastRefresh.has_value() && !searching);
}

void KSPagedSearchController::onPicUpdate(int, bool) {
    // A picture of a listed record arrived: the rows the facade holds are
    // read again, the others stay as listed.
    const size_t count = std::min(m_rows.size(), static_cast<size_t>(recordCount()));
    for (size_t row = 0; row < count; ++row) {
        Record fresh = readRecord(static_cast<int>(row));
        if (fresh.has_value()) m_rows[row] = std::move(fresh);
    }
    searchTableView->reloadData();
}

int KSPagedSearchController::numberOfRows(ui::TableView&, int) { return static_cast<int>(m_rows.size()); }

void KSPagedSearchController::clearCell(ui::TableViewCell& cell) const {
    for (int tag = 100; tag < 110; ++tag)
        if (auto l = std::dynamic_pointer_cast<ui::Label>(cell.viewWithTag(tag))) l->setText("");
}

std::shared_ptr<ui::TableViewCell> KSPagedSearchController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    auto cell = table.dequeueReusableCell(m_cellId);
    if (!cell) cell = makeCell();
    const Record* record = rowRecord(ip.row);
    if (record)
        fillCell(*cell, *record);
    else
        clearCell(*cell);
    return cell;
}

const KSPagedSearchController::Record* KSPagedSearchController::rowRecord(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || !m_rows[static_cast<size_t>(row)].has_value())
        return nullptr;
    return &m_rows[static_cast<size_t>(row)];
}

void KSPagedSearchController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    if (const Record* record = rowRecord(ip.row)) openRecord(*record);
}
