/*
 * Shows one kind of shared store item as a paged list that can be sorted three ways, and opens a
 * detail page for the row tapped. A data source picked by searchKind runs the searches and keeps
 * the results; the table asks this controller for rows, which it reads from that source by index.
 * A search runs from onBeginSearch to onFinished, and isSearching keeps the list empty in between.
 * Rows are filled through the tags that the two cell builders assign. Pictures are scaled on a
 * queue of their own and set later, if the row still shows the same file.
 */
#include "ui/diagnosis/KSUnitSearchViewController.h"

#include <algorithm>

#include "platform/mainloop/MainLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StringFormat.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Utf8.h"
#include "ui/diagnosis/KSUnitSearchDetailViewController.h"
#include "ui/diagnosis/KTUnitSearchDiagUnitDataSource.h"
#include "ui/diagnosis/KTUnitSearchVISkinDataSource.h"
#include "ui/diagnosis/KTUnitSearchVIUnitDataSource.h"
#include "ui/diagnosis/KTUnitSearchWarnUnitDataSource.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

namespace {

constexpr double kW = ui::Screen::kWidth;
// Where a row's description may go: the height of a row without a picture is
// measured in the same 249 by 50 points.
const ui::Rect kPicDescBox{110, 50, kW - 120, 70};
const ui::Rect kNoPicDescBox{48, 48, 249, 50};

// With wrap the line limit is lifted, so only the box bounds the text; setWrappedText cuts the
// text to fit it.
std::shared_ptr<ui::Label> label(const ui::Rect& r, int tag, double size, bool wrap = false) {
    auto l = std::make_shared<ui::Label>(r);
    l->setTag(tag);
    l->setFont(ui::Font::system(size));
    if (wrap) {
        l->setNumberOfLines(0);
    }
    return l;
}

// The row's place in the order shown, as a round badge inside the row: a bare
// number at the edge read as a stray mark outside the list.
std::shared_ptr<ui::Label> rankBadge(const ui::Rect& r) {
    auto l = label(r, 104, 11);
    l->setFont(ui::Font::boldSystem(11));
    l->setTextColor(ui::Color::white());
    l->setAlignment(ui::TextAlignment::Center);
    l->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    // Half the height of a square box makes a circle: 24 points high gives a radius of 12.
    l->setCornerRadius(r.height() / 2);
    l->setClipsToBounds(true);
    return l;
}

// A tag that belongs to no label in this cell is passed over, so a wrong tag shows up only as
// missing text.
void setText(ui::TableViewCell& cell, int tag, const std::string& text) {
    if (auto l = std::dynamic_pointer_cast<ui::Label>(cell.viewWithTag(tag))) l->setText(text);
}

// As much of a wrapped text as its box shows, the last line shown ending in
// "…" when there is more: a wrapped label alone stops mid-line at its edge.
std::string fittedLines(const std::string& text, ui::Size box, const ui::TextStyle& style) {
    // The huge height lets the text lay out in full, so the result is its true height at this
    // width; half a point over the box is still accepted.
    auto fits = [&](const std::string& t) {
        return ui::TextLayout::measure(t, {box.width, 1e7}, style).height <= box.height + 0.5;
    };
    if (fits(text)) return text;
    // Binary search for the longest prefix that fits, counted in characters and not bytes. No
    // length above hi fits, and lo is either 0 or a length that was measured to fit.
    size_t lo = 0, hi = ui::Utf8::length(text);
    while (lo < hi) {
        // Rounded up so that the range always shrinks: with lo 4 and hi 5, rounding down would
        // give 4 again, and lo = mid would loop forever.
        const size_t mid = (lo + hi + 1) / 2;
        // Measured with the ellipsis attached, since it takes room too and may push the last word
        // onto another line.
        if (fits(ui::Utf8::prefix(text, mid) + "\xE2\x80\xA6")) lo = mid;
        else hi = mid - 1;
    }
    // If not even one character fits, lo stays 0 and only the ellipsis is shown. The trimming
    // below removes single-byte characters only, so it cannot split a UTF-8 sequence.
    std::string shown = ui::Utf8::prefix(text, lo);
    while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\n')) shown.pop_back();
    return shown + "\xE2\x80\xA6";
}

// `box` is the most the text may take; with `hug` the label takes only the
// height of what it shows, from the box's top, as the row's height does.
void setWrappedText(ui::TableViewCell& cell, int tag, const std::string& text, const ui::Rect& box, bool hug) {
    auto l = std::dynamic_pointer_cast<ui::Label>(cell.viewWithTag(tag));
    if (!l) return;
    // Taken from the label itself, so that the text is measured in the font it is drawn in.
    ui::TextStyle style = l->style();
    style.lineBreak = ui::LineBreak::WordWrap;
    const std::string shown = fittedLines(text, box.size, style);
    l->setText(shown);
    ui::Rect frame = box;
    // Text 30 points high in a box of 50 gives a frame of 30; without hug the frame keeps the full
    // height of the box.
    if (hug) frame.size.height = std::min(box.height(), ui::TextLayout::measure(shown, {box.width(), 1e7}, style).height);
    // Set on each call, because a reused cell may still have the shorter frame of the row it
    // showed before.
    l->setFrame(frame);
}

// Tags here: 100 picture, 101 title, 102 vehicle type, 103 description, 104 rank. cellForRow and
// loadPicture find the views by these numbers, so both sides must change together.
std::shared_ptr<ui::TableViewCell> makePicCell() {
    auto cell = std::make_shared<ui::TableViewCell>("UnitHasPicCell");
    auto pic = std::make_shared<ui::ImageView>(ui::Rect(28, 10, 72, 108));
    pic->setTag(100);
    pic->setContentMode(ui::ContentMode::AspectFit);
    cell->contentView()->addSubview(pic);
    cell->contentView()->addSubview(label({110, 8, kW - 120, 22}, 101, 16));
    cell->contentView()->addSubview(label({110, 30, kW - 120, 18}, 102, 12));
    cell->contentView()->addSubview(label(kPicDescBox, 103, 12, true));
    // On the picture's top left corner, where a list's rank is looked for.
    cell->contentView()->addSubview(rankBadge({16, 4, 24, 24}));
    return cell;
}

// Without a picture the title moves to tag 100 and the vehicle type to 101; description and rank
// keep 103 and 104. The text starts at 48 to clear the badge, which ends at 40.
std::shared_ptr<ui::TableViewCell> makeNoPicCell() {
    auto cell = std::make_shared<ui::TableViewCell>("UnitNoPicCell");
    cell->contentView()->addSubview(label({48, 6, kW - 58, 22}, 100, 16));
    cell->contentView()->addSubview(label({48, 28, kW - 58, 18}, 101, 12));
    cell->contentView()->addSubview(label(kNoPicDescBox, 103, 12, true));
    // Level with the title, inside the row's separator.
    cell->contentView()->addSubview(rankBadge({16, 5, 24, 24}));
    return cell;
}

}  // namespace

KSUnitSearchViewController::KSUnitSearchViewController() = default;

KSUnitSearchViewController::~KSUnitSearchViewController() {
    // The worker may still hold jobs; its results run only while the screen lives.
    m_pictureQueue.reset();
}

void KSUnitSearchViewController::loadView() {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, kW, ui::Screen::kHeight));
    v->setBackgroundColor(ui::Color::white());
    titleView = std::make_shared<ui::View>(ui::Rect(0, 0, kW, 64));
    // The bar's colour, as on the other diagnosis and warning pages.
    titleView->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    v->addSubview(titleView);
    // The order of these titles is tied to sortKindOfSegment and segmentOfSortKind, which work on
    // the segment's position; reordering them here alone would start the wrong search.
    searchKindSegmentedCtrl = std::make_shared<ui::SegmentedControl>(
        std::vector<std::string>{StaticTools::getUILocalString("KSUnitSearchSortRecommend"),
                                 StaticTools::getUILocalString("KSUnitSearchSortDownload"),
                                 StaticTools::getUILocalString("KSUnitSearchSortTime")},
        ui::Rect(10, 72, kW - 20, 30));
    v->addSubview(searchKindSegmentedCtrl);
    searchUnitsTable = std::make_shared<ui::PullToRefreshTable>(ui::Rect(0, 110, kW, ui::Screen::kHeight - 110));
    // The names must match those cellForRow dequeues, which also decide the set of tags it fills.
    searchUnitsTable->registerCell("UnitHasPicCell", makePicCell);
    searchUnitsTable->registerCell("UnitNoPicCell", makeNoPicCell);
    v->addSubview(searchUnitsTable);
    emptyNote = KSEmptyListNote::addOver(*searchUnitsTable, "KSUnitSearchEmpty");
    setView(v);
}

// The data source comes first, since the bar's title, the row height and the kept result are all
// read from it.
void KSUnitSearchViewController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSUnitSearchViewController>(shared_from_this());
    std::weak_ptr<KSUnitSearchViewController> weak = me;
    isSearching = false;
    // A kind other than 0, 1 or 2 ends up with the warning source.
    switch (searchKind) {
        case 0: unitSearchDataSource = std::make_shared<KTUnitSearchVIUnitDataSource>(); break;
        case 1: unitSearchDataSource = std::make_shared<KTUnitSearchVISkinDataSource>(); break;
        case 2: unitSearchDataSource = std::make_shared<KTUnitSearchDiagUnitDataSource>(); break;
        default: unitSearchDataSource = std::make_shared<KTUnitSearchWarnUnitDataSource>(); break;
    }
    // Without a main loop there is no queue, and loadPicture then leaves the rows without
    // pictures.
    if (ui::MainLoop* loop = ui::MainLoop::current())
        m_pictureQueue = std::make_unique<ui::BackgroundQueue>(*loop, "KSUnitSearchPics");
    auto bar = KSNaviBarView::createWithTitle(unitSearchDataSource->getControllerTitle(),
                                              {"btn_return_common", "btn_return_pressed", me,
                                               [weak] {
                                                   if (auto s = weak.lock()) s->goBack();
                                               }},
                                              {"btn_share_common", "btn_share_pressed", me, [weak] {
                                                   if (auto s = weak.lock()) s->goShare();
                                               }});
    titleView->setFrame(bar->frame());
    titleView->addSubview(bar);
    searchUnitsTable->setDataSource(me);
    searchUnitsTable->setDelegate(me);
    if (unitSearchDataSource->isUnitInfoHasImage()) searchUnitsTable->setRowHeight(kPicRowHeight);
    // The pull and the footer answer a moment later, as the table's own
    // animation settles.
    searchUnitsTable->setOnRefresh(ui::Action(weak, [weak] {
        // Tested when the callback fires and not after the delay: by then onBeginSearch has
        // cleared the flag again, and a second search would start.
        if (auto s = weak.lock(); s && s->m_showingRefresh) return;
        if (ui::MainLoop* loop = ui::MainLoop::current()) loop->postAfter(0.2, [weak] {
                if (auto s = weak.lock()) s->onBeginSearch();
            }, weak);
    }));
    searchUnitsTable->setOnLoadMore(ui::Action(weak, [weak] {
        if (ui::MainLoop* loop = ui::MainLoop::current()) loop->postAfter(0.2, [weak] {
                if (auto s = weak.lock()) s->onLoadMore();
            }, weak);
    }));

    // didLoad: a kept result shows at once; otherwise a search starts.
    setSortKindToSegmentCtrl(unitSearchDataSource->getSearchRetSortKind());
    // Leaves m_lastRefresh empty when the source has no kept result, which is what the test below
    // goes by. The segment is set before this because onBeginSearch and numberOfRows both read the
    // sort kind from it.
    setLastRefresh(unitSearchDataSource->getSearchRetLastTime());
    if (m_lastRefresh)
        searchUnitsTable->setHasMore(false);
    else
        onBeginSearch();
    // The count on entry; goBack compares it with the count on leaving to tell whether the
    // vehicle's list has changed.
    oldUnitCount = unitSearchDataSource->getUsedUnitCntFromCurVehicle();
    // Hooked up only after the kept sort kind was put into the control, so that this selection
    // cannot start a search.
    searchKindSegmentedCtrl->addAction(ui::ControlEvent::ValueChanged, ui::Action(weak, [weak] {
                                           if (auto s = weak.lock()) s->onBeginSearch();
                                       }));
}

// Segment positions and the source's sort kinds run differently: 0 is kind 3 (recommended), 1 is
// kind 2 (downloads), 2 is kind 1 (time). Any other position, such as no selection, counts as
// recommended.
int KSUnitSearchViewController::sortKindOfSegment(int segment) {
    switch (segment) {
        case 1: return 2;
        case 2: return 1;
        default: return 3;
    }
}

// The inverse of sortKindOfSegment. A kind without a segment gives -1, and
// setSortKindToSegmentCtrl then leaves the selection alone.
int KSUnitSearchViewController::segmentOfSortKind(int sortKind) {
    switch (sortKind) {
        case 1: return 2;
        case 2: return 1;
        case 3: return 0;
        default: return -1;
    }
}

int KSUnitSearchViewController::getSortKindBySegmentCtrl() const {
    return sortKindOfSegment(searchKindSegmentedCtrl ? searchKindSegmentedCtrl->selectedIndex() : 0);
}

void KSUnitSearchViewController::setSortKindToSegmentCtrl(int sortKind) {
    const int segment = segmentOfSortKind(sortKind);
    if (segment >= 0 && searchKindSegmentedCtrl) searchKindSegmentedCtrl->setSelectedIndex(segment);
}

// An empty date is stored, but the table's header is left untouched.
void KSUnitSearchViewController::setLastRefresh(const DEZUVDate& date) {
    m_lastRefresh = date;
    if (date && searchUnitsTable) searchUnitsTable->finishRefreshing(*date);
}

void KSUnitSearchViewController::endSearch() {
    if (unitSearchDataSource) unitSearchDataSource->endSearch();
    isSearching = false;
}

// Clears what the earlier search left behind (footer, empty note, the search itself) before asking
// for the first page. It serves the first load, the pull and a change of segment alike.
void KSUnitSearchViewController::onBeginSearch() {
    if (!unitSearchDataSource) return;
    searchUnitsTable->finishLoadingMore();
    searchUnitsTable->setHasMore(false);
    emptyNote->showIfEmpty(false);
    endSearch();
    const int sortKind = getSortKindBySegmentCtrl();
    // The kept time counts only if that result has the sort kind now chosen; otherwise the header
    // would show when another order was fetched.
    m_lastRefresh = unitSearchDataSource->getSearchRetSortKind() == sortKind
                        ? unitSearchDataSource->getSearchRetLastTime()
                        : std::nullopt;
    if (unitSearchDataSource->beginSearch(sortKind, kPageSize, this)) {
        isSearching = true;
        if (searchUnitsTable->headerState() != ui::PullToRefreshTable::State::Loading) {
            // Shown as refreshing; the table's refresh callback must not start
            // a second search.
            m_showingRefresh = true;
            searchUnitsTable->beginRefreshing();
            m_showingRefresh = false;
        }
        // With isSearching now set, numberOfRows answers 0, so this empties the list until the
        // result arrives.
        searchUnitsTable->reloadData();
    } else {
        // Refused: no refreshing state, and the user hears why the list
        // stays empty.
        isSearching = false;
        searchUnitsTable->finishRefreshing(m_lastRefresh.value_or(0));
        StaticTools::showAlertWithTitle(StaticTools::getUILocalString("DEZUV_Ret_failed"), "",
                                        StaticTools::getUILocalString("btn_sure"));
    }
}

void KSUnitSearchViewController::viewWillAppear(bool) {
    // During a search the list has no rows to bring up to date.
    if (!searchUnitsTable || !unitSearchDataSource || isSearching) return;
    const int rows = searchUnitsTable->numberOfRows(0);
    if (rows <= 0) return;
    if (!unitSearchDataSource->isUnitInfoHasImage()) {
        // The rows' heights follow their texts.
        searchUnitsTable->reloadData();
        return;
    }
    // Rows of a fixed height: only the texts of the rows shown change, and
    // their pictures stay (a reload would blank them until scaled again).
    for (const ui::IndexPath& ip : searchUnitsTable->visibleIndexPaths())
        if (auto cell = searchUnitsTable->cellForRow(ip))
            setWrappedText(*cell, 103, unitSearchDataSource->getSearchRetUnitDescByIdx(ip.row).value_or(""),
                           kPicDescBox, false);
}

// A refused next page closes the footer at once; an accepted one leaves it loading until
// onFinished. isSearching stays false here, so the rows already listed remain visible while the
// page is fetched.
void KSUnitSearchViewController::onLoadMore() {
    if (!unitSearchDataSource || !unitSearchDataSource->nextSearch()) searchUnitsTable->finishLoadingMore();
}

void KSUnitSearchViewController::onFinished(int result) {
    // Must come before the reload below, since numberOfRows answers 0 as long as this is set.
    isSearching = false;
    // A result in another order than the selected segment's is not shown; numberOfRows makes the
    // same comparison.
    if (getSortKindBySegmentCtrl() != unitSearchDataSource->getSearchRetSortKind()) return;
    // Both codes count as success; the empty note can appear only on this path, so a failed search
    // does not claim that the store has nothing.
    if (result == 0 || result == 5) {
        searchUnitsTable->reloadData();
        m_lastRefresh = unitSearchDataSource->getSearchRetLastTime();
        emptyNote->showIfEmpty(unitSearchDataSource->getSearchRetUnitCnt() == 0);
    } else {
        // Offline has its own text; any other failure keeps the list as it
        // was, but not in silence.
        StaticTools::showAlertWithTitle(
            StaticTools::getUILocalString(result == -21 ? "DEZUV_Ret_net_error" : "DEZUV_Ret_failed"), "",
            StaticTools::getUILocalString("btn_sure"));
    }
    // One item is enough to offer the footer, whether or not more exist; onLoadMore closes it when
    // the source refuses a next page.
    searchUnitsTable->setHasMore(unitSearchDataSource->getSearchRetUnitCnt() >= 1);
    searchUnitsTable->finishLoadingMore();
    // After a failure this is still the time onBeginSearch kept, or 0 if there was none.
    searchUnitsTable->finishRefreshing(m_lastRefresh.value_or(0));
}

// The index may be out of date or scrolled out of view. A row without a cell needs nothing now, as
// cellForRow asks for its picture when the row comes into view.
void KSUnitSearchViewController::onPicUpdate(int index, bool) {
    if (index < 0 || index >= searchUnitsTable->numberOfRows(0)) return;
    if (auto cell = searchUnitsTable->cellForRow({0, index})) loadPicture(*cell, index);
}

// Besides an ongoing search, a segment that differs from the result's order also empties the list,
// so rows of one order never stand under another's segment.
int KSUnitSearchViewController::numberOfRows(ui::TableView&, int) {
    if (isSearching || !unitSearchDataSource) return 0;
    if (getSortKindBySegmentCtrl() != unitSearchDataSource->getSearchRetSortKind()) return 0;
    return unitSearchDataSource->getSearchRetUnitCnt();
}

std::shared_ptr<ui::TableViewCell> KSUnitSearchViewController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    auto& ds = *unitSearchDataSource;
    const bool pics = ds.isUnitInfoHasImage();
    auto cell = table.dequeueReusableCell(pics ? "UnitHasPicCell" : "UnitNoPicCell");
    if (!cell) return nullptr;
    const int row = ip.row;
    setText(*cell, pics ? 101 : 100, ds.getSearchRetUnitTitleByIdx(row).value_or(""));
    setText(*cell, pics ? 102 : 101, ds.getSearchRetUnitVehicleTypeByIdx(row));
    // Only rows without a picture hug their text, since heightForRow makes those as high as the
    // text needs; picture rows have a fixed height.
    setWrappedText(*cell, 103, ds.getSearchRetUnitDescByIdx(row).value_or(""),
                   pics ? kPicDescBox : kNoPicDescBox, !pics);
    setText(*cell, 104, std::to_string(row + 1));
    if (pics) {
        if (auto pic = std::dynamic_pointer_cast<ui::ImageView>(cell->viewWithTag(100))) {
            pic->setCornerRadius(8);
            pic->setClipsToBounds(true);
            pic->setBorder(1, ui::Color::rgb(0.5, 0.5, 0.5, 1));
            // A reused cell must not show the picture of the row it had.
            pic->setImage(ui::Image());
        }
        // Called after the blanking, so a row whose picture has no path yet stays blank until
        // onPicUpdate reports it.
        loadPicture(*cell, row);
    }
    return cell;
}

void KSUnitSearchViewController::loadPicture(ui::TableViewCell& cell, int row) {
    auto pic = std::dynamic_pointer_cast<ui::ImageView>(cell.viewWithTag(100));
    const DEZUVText path = unitSearchDataSource->getSearchRetUnitPicByIdx(row);
    if (!pic || !path || path->empty() || !m_pictureQueue) return;
    // The size is read here, before the job is queued, so that the scaling job works on plain
    // numbers and a path and touches no view.
    const double w = pic->bounds().size.width, h = pic->bounds().size.height;
    std::weak_ptr<KSUnitSearchViewController> weak =
        std::dynamic_pointer_cast<KSUnitSearchViewController>(shared_from_this());
    const std::string file = *path;
    // The first function scales on the queue, the second gets the image back for the screen. The
    // weak pointer keeps a pending job from holding the page alive, and an image that could not be
    // made is dropped.
    m_pictureQueue->async<ui::Image>(
        [file, w, h] { return StaticTools::imageByScaleingFromFile(file, w, h); },
        [weak, row, file](ui::Image image) {
            auto self = weak.lock();
            if (!self || image.isNull()) return;
            // The cell that shows the row now, if any: cells are reused while
            // the picture is scaled, and the list may hold another result there.
            if (row >= self->searchUnitsTable->numberOfRows(0)) return;
            if (self->unitSearchDataSource->getSearchRetUnitPicByIdx(row) != file) return;
            auto now = self->searchUnitsTable->cellForRow({0, row});
            if (!now) return;
            if (auto view = std::dynamic_pointer_cast<ui::ImageView>(now->viewWithTag(100))) view->setImage(image);
        },
        weak);
}

void KSUnitSearchViewController::waitPicturesScaled() {
    if (m_pictureQueue) m_pictureQueue->waitIdle();
}

// Must agree with makeNoPicCell and setWrappedText: the same font size, width and wrapping, or the
// row would cut the description or leave a gap.
double KSUnitSearchViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    if (unitSearchDataSource->isUnitInfoHasImage()) return kPicRowHeight;
    ui::TextStyle style;
    style.font = ui::Font::system(12);
    style.lineBreak = ui::LineBreak::WordWrap;
    const std::string desc = unitSearchDataSource->getSearchRetUnitDescByIdx(ip.row).value_or("");
    const ui::Size box = ui::TextLayout::measure(desc, {249, 50}, style);
    // The description starts at 48 and has 6 points below it. Text 30 high gives a row of 84;
    // anything over 50 is capped, so no row exceeds 104.
    return std::min(box.height, 50.0) + 48 + 6;
}

void KSUnitSearchViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    // An item that cannot be read is explained to the user here instead of opening a detail page
    // for it.
    if (!unitSearchDataSource->isUnitReadable(ip.row)) {
        StaticTools::showAlertWithTitle(StaticTools::getUILocalString("KSStoreItemUnreadable"), "",
                                        StaticTools::getUILocalString("btn_sure"));
        return;
    }
    auto nav = navigationController();
    auto detail = ui::Scenes::shared().instantiateAs<KSUnitSearchDetailViewController>(
        "DownLoad", "KSUnitSearchDetailViewController");
    if (!nav || !detail) return;
    // The page keeps its own copy of the item, so a later search that changes the list does not
    // change what it shows. It is set before the push so the page has it when it appears.
    detail->setIdxInfo(unitSearchDataSource->getSearchRetUnitInfoByIdx(ip.row));
    nav->pushViewController(detail, true);
}

void KSUnitSearchViewController::goBack() {
    endSearch();
    // Holds the page until the method ends, since the delegate call or the pop may release its
    // last other owner.
    auto keep = shared_from_this();
    // The delegate hears of any difference, up or down: 3 on entry and 4 now reports, 3 and 3 does
    // not. It is told before the pop, while the page is still on the stack.
    if (unitSearchDataSource && unitSearchDataSource->getUsedUnitCntFromCurVehicle() != oldUnitCount)
        if (auto d = delegate.lock()) d->unitAddedInSearchViewController(*this);
    if (auto nav = navigationController()) nav->popViewController(true);
}

void KSUnitSearchViewController::goShare() {
    if (!searchUnitsTable) return;
    const std::string store = unitSearchDataSource ? unitSearchDataSource->getControllerTitle() : std::string();
    // The table alone, not the whole page with its bar, is handed over for sharing; the store's
    // title fills the message.
    StaticTools::toShareWithView(*searchUnitsTable, *this, ui::format("KSUnitSearchShareFormat", store));
}
