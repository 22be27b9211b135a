/*
 * Turns a tour's track points and the value ranges of the chosen item into map overlays, marks and
 * legend texts. updateDataToUI drives the work: it fetches the track, ranges and sections through
 * the optional hooks of KSTourServices, converts the points, rebuilds the overlays and ends with
 * the legend. params, trackSectionIdxs, trackOverlays and trackBoundary hold the result, and the
 * legend, the overlay looks and the buttons read them afterwards. Callers set the item and the
 * parent controller first and then call updateDataToUI, since the setters redraw nothing. Hooks
 * that are not set count as having no data.
 */
#include "ui/records/KSDRTourDetailMapViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ui/ImageStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StringFormat.h"
#include "ui/records/KSDRTourDetailStatItemSelViewController.h"
#include "ui/records/KSDRTourDetailViewController.h"
#include "ui/records/KSReportGraphStyle.h"
#include "ui/records/KSTourServices.h"
#include "ui/shell/StaticTools.h"

namespace {

constexpr double kW = ui::Screen::kWidth;
// Empty before the first getInstance and again after destory.
std::shared_ptr<KSDRTourDetailMapViewController> g_instance;

std::string intText(int v) { return std::to_string(v); }

}  // namespace

// Creates the page from its scene on first use and hands out the same object until destory, so the
// item, parent and overlays set through one caller are seen by the others.
std::shared_ptr<KSDRTourDetailMapViewController> KSDRTourDetailMapViewController::getInstance() {
    if (!g_instance)
        g_instance = ui::Scenes::shared().instantiateAs<KSDRTourDetailMapViewController>("mgr_dr",
                                                                                        "KSDRTourDetailMapViewController");
    return g_instance;
}

// Detaches the page from its parent before letting go of the shared pointer. A holder of another
// pointer keeps the old object alive, while the next getInstance builds a new one without an item
// or a track.
void KSDRTourDetailMapViewController::destory() {
    if (g_instance) g_instance->removeFromParent();
    g_instance.reset();
}

ui::Color KSDRTourDetailMapViewController::legendColor(int row) {
    static const ui::Color colours[kLegendRows] = {
        ui::Color::rgb255(46, 204, 113), ui::Color::rgb255(241, 196, 15), ui::Color::rgb255(230, 126, 34),
        ui::Color::rgb255(231, 76, 60),  ui::Color::rgb255(155, 89, 182), ui::Color::rgb255(52, 73, 94)};
    // The clamp keeps the index inside the table: row -1 takes the first colour and row 9 the
    // sixth.
    return colours[std::clamp(row, 0, kLegendRows - 1)];
}

int KSDRTourDetailMapViewController::legendRowOfRange(int rangeIndex) {
    return std::clamp(rangeIndex, 0, kLegendRows - 1);
}

// Builds the controls that viewDidLoad and updateDataToUI use without a null check. The map goes
// in before the legend labels and the round-the-edge buttons, so that these lie on top of it.
void KSDRTourDetailMapViewController::loadView() {
    const double h = ui::Screen::kHeight - 105;
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, kW, h));
    v->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
    curSelItemBtn = std::make_shared<ui::Button>(ui::Rect(8, 4, kW - 16, 32));
    curSelItemBtn->setBackgroundColor(ui::Color::rgb255(75, 193, 210));
    curSelItemBtn->setTitleColor(ui::Color::white());
    v->addSubview(curSelItemBtn);
    mapView = std::make_shared<CMapView>(ui::Rect(8, 40, kW - 16, h - 40 - 2));
    v->addSubview(mapView);
    for (int i = 0; i < kLegendRows; ++i) {
        auto l = std::make_shared<ui::Label>(ui::Rect(14, 46 + i * 24, 150, 20));
        l->setFont(ui::Font::system(12));
        l->setTextColor(ui::Color::white());
        l->setAlignment(ui::TextAlignment::Center);
        l->setBackgroundColor(legendColor(i));
        // Rows stay hidden until updateLegend knows how many ranges there are.
        l->setHidden(true);
        levelLabels[static_cast<size_t>(i)] = l;
        v->addSubview(l);
    }
    auto button = [&](double y, const char* key) {
        auto b = std::make_shared<ui::Button>(ui::Rect(kW - 52, y, 40, 32));
        b->setBackgroundColor(ui::Color::rgb(1, 1, 1, 0.9));
        b->setTitleColor(ui::Color::rgb255(52, 73, 94));
        b->setTitle(StaticTools::getUILocalString(key));
        v->addSubview(b);
        return b;
    };
    tishiExchangeBtn = button(48, "KSDRTourMapLegendBtn");
    goTrackRawStatusBtn = button(86, "KSDRTourMapTrackBtn");
    zoomInBtn = button(h - 118, "KSDRTourMapZoomInBtn");
    zoomOutBtn = button(h - 82, "KSDRTourMapZoomOutBtn");
    setView(v);
}

void KSDRTourDetailMapViewController::viewDidLoad() {
    // The buttons belong to this page's view, so their actions hold it weakly; a shared pointer
    // here would form a cycle and keep the page alive after destory.
    std::weak_ptr<KSDRTourDetailMapViewController> weak =
        std::dynamic_pointer_cast<KSDRTourDetailMapViewController>(shared_from_this());
    mapView->setCornerRadius(3);
    mapView->setClipsToBounds(true);
    mapView->setBorder(1, ui::Color::rgb255(75, 193, 210));
    mapView->setDelegate(this);
    for (auto& l : levelLabels) {
        l->setCornerRadius(8);
        l->setClipsToBounds(true);
    }
    // The map does not turn or tilt here; the scale bar shows.
    mapView->setShowsScaleBar(true);
    // The legend takes the top left corner.
    mapView->setCompassPosition({mapView->bounds().width() - 46, 90});
    // Binds a button to a member function. The lock makes a tap do nothing once the page is gone.
    auto on = [&](const std::shared_ptr<ui::Button>& b, void (KSDRTourDetailMapViewController::*fn)()) {
        b->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak, fn] {
                         if (auto s = weak.lock()) ((*s).*fn)();
                     }));
    };
    on(curSelItemBtn, &KSDRTourDetailMapViewController::onChangeItem);
    on(tishiExchangeBtn, &KSDRTourDetailMapViewController::onShowTishiExchangeBtnClick);
    on(goTrackRawStatusBtn, &KSDRTourDetailMapViewController::onGoTrackRawStatusBtnClick);
    on(zoomInBtn, &KSDRTourDetailMapViewController::onZoomInBtnClick);
    on(zoomOutBtn, &KSDRTourDetailMapViewController::onZoomOutBtnClick);
}

void KSDRTourDetailMapViewController::viewWillAppear(bool animated) {
    if (mapView) {
        mapView->viewWillAppear();
        // Needed at each appearance, because viewWillDisappear takes the delegate away while
        // viewDidLoad sets it just once.
        mapView->setDelegate(this);
    }
    ui::ViewController::viewWillAppear(animated);
}

void KSDRTourDetailMapViewController::viewWillDisappear(bool animated) {
    if (mapView) {
        mapView->viewWillDisappear();
        // The map holds a plain pointer to this page, so it is cleared while the page is off
        // screen.
        mapView->setDelegate(nullptr);
    }
    ui::ViewController::viewWillDisappear(animated);
}

_DEZUVShapePoint_t KSDRTourDetailMapViewController::convertPoint(const _DEZUVShapePoint_t& p) {
    double lat = 0, lon = 0;
    StaticTools::bd_encrypt(p.y / 100000.0, p.x / 100000.0, &lat, &lon);
    return {ks_report_graph::TruncInt(lon * 100000), ks_report_graph::TruncInt(lat * 100000)};
}

// Changes units and order only: {11640000, 3990000} becomes latitude 39.9, longitude 116.4. The
// point must already be in the map's system.
CMapCoordinate KSDRTourDetailMapViewController::coordinateOf(const _DEZUVShapePoint_t& p) {
    return {p.y / 100000.0, p.x / 100000.0};
}

_DEZUVUuid_t KSDRTourDetailMapViewController::vehicleOfTour() const {
    // The tour's vehicle, as the detail opened it; the current one otherwise.
    if (auto detail = std::dynamic_pointer_cast<KSDRTourDetailViewController>(parentController.lock()))
        return detail->vehicleUuid;
    auto& s = KSTourServices::shared();
    // Without the hook the result is a value-initialised id.
    return s.getCurSelVehicle ? s.getCurSelVehicle() : _DEZUVUuid_t{};
}

// Takes the overlays off the map before dropping the pointers, as these are what removeOverlay
// needs to find them. params and trackSectionIdxs are left alone; updateDataToUI empties them
// itself.
void KSDRTourDetailMapViewController::clearMap() {
    for (auto& o : trackOverlays) mapView->removeOverlay(o);
    trackOverlays.clear();
    for (auto* o : {&bkPolyline}) {
        if (*o) mapView->removeOverlay(*o);
        o->reset();
    }
    for (auto* a : {&annotation, &beginPointAnnotation, &endPointAnnotation}) {
        if (*a) mapView->removeOverlay(*a);
        a->reset();
    }
}

// Rebuilds the whole page from the current item and track; safe to repeat in the sense that
// clearMap first removes what the previous run added. The order matters: points are converted
// before anything is drawn, and ranges and sections are loaded before the looks and the legend
// that depend on them.
void KSDRTourDetailMapViewController::updateDataToUI() {
    // The button, map and labels exist only once loadView has run, so a page not yet shown is
    // loaded here.
    if (!isViewLoaded()) view();
    auto& s = KSTourServices::shared();
    curSelItemBtn->setTitle(curSelItem ? curSelItem->title.value_or("") : std::string());
    clearMap();

    m_points = s.getTrackShapePointsInRelTour ? s.getTrackShapePointsInRelTour() : nullptr;
    if (!m_points) m_points = std::make_shared<DEZUVShapePoints>();
    // Copied before the points are replaced, so that the corners below are still in the core's
    // system when they are converted.
    const _DEZUVRect_t raw = m_points->boundary();
    std::vector<_DEZUVShapePoint_t> converted;
    converted.reserve(m_points->points().size());
    for (const auto& p : m_points->points()) converted.push_back(convertPoint(p));
    m_points->setPoints(std::move(converted));
    const auto& pts = m_points->points();

    if (pts.empty()) {
        const _DEZUVShapePoint_t last = s.getVehicleLastPos ? s.getVehicleLastPos(vehicleOfTour()) : _DEZUVShapePoint_t{};
        // A position whose x is 0 is none: the map stays where it is.
        if (last.x != 0) {
            mapView->setCenterCoordinate(coordinateOf(convertPoint(last)));
            mapView->setZoomLevel(14);
        }
    }
    // An empty track has no corners to convert: its boundary stays zero, so
    // that the whole-track button finds no track rather than a place near
    // longitude 0.
    _DEZUVRect_t boundary{};
    if (!pts.empty()) {
        const _DEZUVShapePoint_t lt = convertPoint({raw.left, raw.top});
        const _DEZUVShapePoint_t rb = convertPoint({raw.right, raw.bottom});
        boundary = {lt.x, lt.y, rb.x, rb.y};
    }
    // From here on m_points holds points and boundary in the map's system.
    m_points->setBoundary(boundary);

    std::vector<CMapCoordinate> all;
    all.reserve(pts.size());
    for (const auto& p : pts) all.push_back(coordinateOf(p));
    // Stored in the member before viewForOverlay is asked, because that function recognises the
    // track by comparing addresses. It is also added before the sections, which are drawn over it.
    bkPolyline = std::make_shared<CMapPolyline>(std::move(all));
    bkPolyline->setLineView(viewForOverlay(*bkPolyline));
    mapView->addOverlay(bkPolyline);

    // The sum is formed in long long so that it cannot overflow an int. With top 3995000 and
    // bottom 3985000 the centre is 39.9 and latitudeDelta 0.1. An empty track gives zeros
    // throughout.
    trackBoundary.center.latitude = static_cast<double>((static_cast<long long>(boundary.top) + boundary.bottom) / 2) / 100000.0;
    trackBoundary.center.longitude =
        static_cast<double>((static_cast<long long>(boundary.left) + boundary.right) / 2) / 100000.0;
    trackBoundary.latitudeDelta = (static_cast<double>(boundary.top) - boundary.bottom) / 100000.0;
    trackBoundary.longitudeDelta = (static_cast<double>(boundary.right) - boundary.left) / 100000.0;

    // Null entries are dropped while filling both lists, so later code dereferences them freely.
    // The sections are requested with the filtered params, so that weightIdx counts in the same
    // list the legend uses.
    params.clear();
    trackSectionIdxs.clear();
    if (curSelItem && s.getEstimatePartionParams)
        if (auto list = s.getEstimatePartionParams(curSelItem->itemId, 4))
            for (auto& p : *list)
                if (p) params.push_back(p);
    if (curSelItem && s.getTrackWeightSections && !params.empty())
        if (auto list = s.getTrackWeightSections(curSelItem->itemId, params))
            for (auto& sec : *list)
                if (sec) trackSectionIdxs.push_back(sec);

    // With ranges and sections the coloured lines and both end marks are drawn and the view is
    // fitted to the track. With ranges but no sections just the white line is added and the view
    // stays put.
    if (!params.empty()) {
        if (!trackSectionIdxs.empty()) {
            const size_t n = pts.size();
            for (const auto& sec : trackSectionIdxs) {
                // A section is read only within the track's points.
                const size_t from = std::min<size_t>(sec->startIdx, n);
                // Widened before adding, so the sum is not cut to a narrower type. For 100 points,
                // a section starting at 90 with 20 points covers indexes 90 to 99; one starting at
                // 120 becomes an empty line.
                const size_t to = std::min<size_t>(static_cast<size_t>(sec->startIdx) + sec->cnt, n);
                std::vector<CMapCoordinate> line;
                line.reserve(to - from);
                for (size_t i = from; i < to; ++i) line.push_back(coordinateOf(pts[i]));
                // Pushed even when the line is empty: viewForOverlay pairs trackOverlays[k] with
                // trackSectionIdxs[k], so skipping one would give the later lines the wrong
                // colours.
                trackOverlays.push_back(std::make_shared<CMapPolyline>(std::move(line)));
            }
            for (auto& o : trackOverlays) {
                o->setLineView(viewForOverlay(*o));
                mapView->addOverlay(o);
            }
            if (!pts.empty()) {
                beginPointAnnotation = std::make_shared<CMapPointAnnotation>(
                    coordinateOf(pts.front()), StaticTools::getUILocalString("TrackBeginPoint"));
                endPointAnnotation = std::make_shared<CMapPointAnnotation>(
                    coordinateOf(pts.back()), StaticTools::getUILocalString("TrackEndPoint"));
                // Both members are set by now, which viewForAnnotation needs to tell the start
                // from the end.
                for (auto* a : {&beginPointAnnotation, &endPointAnnotation}) {
                    (*a)->setAnnotationView(viewForAnnotation(**a));
                    mapView->addOverlay(*a);
                }
            }
            // May run before updateLegend, because the space kept for the legend follows from
            // params and not from which labels are visible.
            showTrackBoundary();
        }
    } else if (!pts.empty()) {
        // Without ranges a single pin marks the start, and the map is centred at a fixed zoom
        // instead of being fitted.
        annotation =
            std::make_shared<CMapPointAnnotation>(coordinateOf(pts.front()), StaticTools::getUILocalString("TrackBeginPoint"));
        annotation->setAnnotationView(viewForAnnotation(*annotation));
        mapView->addOverlay(annotation);
        mapView->setCenterCoordinate(trackBoundary.center);
        mapView->setZoomLevel(14);
    }
    updateLegend();
    mapView->setNeedsDisplay();
}

// Identifies the overlay by address, so it must already be stored in bkPolyline or trackOverlays.
// The track is 10 wide and a section 6, which leaves a white rim of 2 on either side.
std::optional<CMapPolyline::LineView> KSDRTourDetailMapViewController::viewForOverlay(const CMapPolyline& overlay) const {
    if (bkPolyline && &overlay == bkPolyline.get()) return CMapPolyline::LineView{ui::Color::white(), 10};
    for (size_t k = 0; k < trackOverlays.size() && k < trackSectionIdxs.size(); ++k) {
        if (trackOverlays[k].get() != &overlay) continue;
        const int weight = trackSectionIdxs[k]->weightIdx;
        // A section outside every range keeps the white track under it.
        if (weight >= static_cast<int>(params.size())) return std::nullopt;
        // With nine ranges, a weight of 7 takes the colour of row 5, the last one.
        return CMapPolyline::LineView{legendColor(legendRowOfRange(weight)), 6};
    }
    return std::nullopt;
}

// Matches by address as well, so a mark has to be in its member first. The lone pin and the two
// pictures belong to different branches of updateDataToUI and do not appear together.
std::optional<CMapPointAnnotation::AnnotationView> KSDRTourDetailMapViewController::viewForAnnotation(
    const CMapPointAnnotation& mark) const {
    using View = CMapPointAnnotation::AnnotationView;
    if (annotation && &mark == annotation.get()) return View{View::Kind::Pin, "myAnnotation", 2, true, {}};
    if (beginPointAnnotation && &mark == beginPointAnnotation.get())
        return View{View::Kind::Picture, "myBeginAnnotation", 0, false, ui::ImageStore::shared().image("dr_start")};
    if (endPointAnnotation && &mark == endPointAnnotation.get())
        return View{View::Kind::Picture, "myEndAnnotation", 0, false, ui::ImageStore::shared().image("dr_end")};
    return std::nullopt;
}

std::string KSDRTourDetailMapViewController::getDoubleValueString(double v) {
    const int w = ks_report_graph::TruncInt(v);
    const int m = std::isfinite(v) ? ks_report_graph::TruncInt((v - std::trunc(v)) * 1000) : 0;
    char text[64];
    if (m % 10 != 0) std::snprintf(text, sizeof(text), "%0.3f", v);
    else if (m % 100 != 0) std::snprintf(text, sizeof(text), "%0.2f", v);
    else if (m != 0) std::snprintf(text, sizeof(text), "%0.1f", v);
    else std::snprintf(text, sizeof(text), "%d", w);
    return text;
}

std::optional<std::string> KSDRTourDetailMapViewController::getValueStringByEnum(const DEZUVMonitorItem& item,
                                                                                  int value) const {
    auto& s = KSTourServices::shared();
    auto list = s.getMonitorItemsInEnum ? s.getMonitorItemsInEnum(item.itemId) : nullptr;
    if (!list) return std::nullopt;
    for (const auto& e : *list)
        if (e && e->dataValue && e->dataValue->nValue == value) return e->stringValue;
    return std::nullopt;
}

// At least one row, which carries the no-track text when there are no ranges, and at most six: 0
// ranges give 1, 4 give 4, 9 give 6.
int KSDRTourDetailMapViewController::rowsInUse() const {
    const int n = static_cast<int>(params.size());
    return std::clamp(n, 1, kLegendRows);
}

void KSDRTourDetailMapViewController::updateLegend() {
    const int n = static_cast<int>(params.size());
    const int shown = rowsInUse();
    // Also brings back rows that the legend button had hidden, so each update starts with the
    // legend showing.
    for (int i = 0; i < kLegendRows; ++i) levelLabels[static_cast<size_t>(i)]->setHidden(i >= shown);
    auto row = [&](int i, const std::string& text) { levelLabels[static_cast<size_t>(i)]->setText(text); };
    if (n == 0 || !curSelItem) {
        row(0, StaticTools::getUILocalString("KSDRTourNoTrack"));
        return;
    }
    const int kind = curSelItem->valueMVK;
    // Kind 3 reads dValue, kind 0 reads nValue, and kind 1 looks nValue up among the item's
    // enumeration texts.
    if (kind != 0 && kind != 1 && kind != 3) return;
    const std::string unit = curSelItem->unit.value_or("");
    const bool hasUnit = !unit.empty();
    const std::string smaller = StaticTools::getUILocalString("ComSmaller");
    const std::string larger = StaticTools::getUILocalString("ComLarger");
    auto minOf = [&](int i) { return params[static_cast<size_t>(i)]->minValue; };
    auto maxOf = [&](int i) { return params[static_cast<size_t>(i)]->maxValue; };
    auto number = [&](const std::shared_ptr<DEZUVMonitorValue>& v) {
        if (!v) return std::string();
        return kind == 3 ? getDoubleValueString(v->dValue) : intText(v->nValue);
    };
    auto enumText = [&](const std::shared_ptr<DEZUVMonitorValue>& v) {
        return v ? getValueStringByEnum(*curSelItem, v->nValue).value_or("") : std::string();
    };
    // For an enumeration a range stands for one value, so its lower bound alone names the row.
    if (kind == 1) {
        for (int i = 0; i < shown; ++i) row(i, enumText(minOf(i)));
        return;
    }
    if (n == 1) {
        if (kind == 3) row(0, number(minOf(0)) + (hasUnit ? unit : ""));
        else row(0, hasUnit ? number(minOf(0)) + unit : smaller + " " + number(minOf(0)));
        return;
    }
    // The last row stands for its range and every range above it.
    const int last = shown - 1;
    // Ranges 0 to 10, 10 to 20 and 20 to 30 read as smaller than 10, 10 ~ 20 and larger than 20.
    // With eight ranges, row 5 shows the lower bound of range 5 and so covers ranges 5 to 7 too.
    // With two ranges the loop for the middle rows does not run.
    row(0, smaller + " " + number(maxOf(0)) + (hasUnit ? unit : ""));
    row(last, larger + " " + number(minOf(last)) + (hasUnit ? unit : ""));
    for (int i = 1; i < last; ++i)
        row(i, hasUnit ? number(minOf(i)) + unit + " ~ " + number(maxOf(i)) + unit
                       : number(minOf(i)) + " ~ " + number(maxOf(i)));
}

void KSDRTourDetailMapViewController::showTrackBoundary() {
    const ui::Rect m = mapView->frame();
    double top = 0, bottom = 0;
    // A control whose middle lies in the map's upper half widens the top margin, any other the
    // bottom one, each with a gap of 8. With the frames of loadView and four rows, the lowest row
    // ends at 138, which gives 138 - 40 + 8 = 106 at the top; the zoom-in button gives 124 at the
    // bottom.
    auto keepClear = [&](const ui::View& v) {
        const ui::Rect f = v.frame();
        if (f.midY() < m.midY()) top = std::max(top, f.maxY() - m.y() + 8);
        else bottom = std::max(bottom, m.maxY() - f.y() + 8);
    };
    // Every legend row in use counts, shown or not, so that showing it later
    // covers nothing either.
    for (int i = 0; i < rowsInUse(); ++i) keepClear(*levelLabels[static_cast<size_t>(i)]);
    for (const auto* b : {&tishiExchangeBtn, &goTrackRawStatusBtn, &zoomInBtn, &zoomOutBtn})
        if (*b) keepClear(**b);
    CMapRegion::show(*mapView, trackBoundary, top, bottom);
}

// Flips just the rows in use, so that unused labels, which have no range, stay hidden.
void KSDRTourDetailMapViewController::onShowTishiExchangeBtnClick() {
    for (int i = 0; i < rowsInUse(); ++i) {
        auto& l = levelLabels[static_cast<size_t>(i)];
        l->setHidden(!l->hidden());
    }
}

// Two or more ranges fit the whole track into view; with fewer, the map is only centred and keeps
// its zoom. A centre longitude of 0 is the sign of an empty track and leads to the message.
void KSDRTourDetailMapViewController::onGoTrackRawStatusBtnClick() {
    if (params.size() > 1) {
        showTrackBoundary();
    } else if (trackBoundary.center.longitude != 0) {
        mapView->setCenterCoordinate(trackBoundary.center);
    } else {
        StaticTools::showAlertWithTitle(StaticTools::getUILocalString("KSDRTourNoTrack"), std::string(),
                                        StaticTools::getUILocalString("btn_sure"));
    }
}

void KSDRTourDetailMapViewController::onZoomInBtnClick() { mapView->zoomIn(); }

void KSDRTourDetailMapViewController::onZoomOutBtnClick() { mapView->zoomOut(); }

// Only opens the choice page on behalf of the parent. curSelItem is not touched here, and the map
// keeps its present ranges until updateDataToUI runs again.
void KSDRTourDetailMapViewController::onChangeItem() {
    KSDRTourDetailStatItemSelViewController::pushFor(parentController.lock());
}
