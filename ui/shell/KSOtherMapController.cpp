/*
 * Drives a map screen that is kept in one static slot and reused between openings. loadView builds
 * the map and its buttons, viewDidLoad sets the map up and turns following on, and viewWillAppear
 * creates the location service, whose position and heading updates both go through takeLocation to
 * the map. viewWillDisappear ends the service, and the background and foreground notices reuse
 * this same pair. mapView and lastUserLocation outlast the service, so they are still there at the
 * next opening.
 */
#include "ui/shell/KSOtherMapController.h"

#include "platform/location/LocationDefs.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "ui/shell/KSDebugLog.h"
#include "ui/shell/KSScreenParts.h"

namespace {

std::shared_ptr<KSOtherMapController>& instanceSlot()
{
    static std::shared_ptr<KSOtherMapController> slot;
    return slot;
}

std::shared_ptr<ui::Button> pictureButton(const ui::Rect& frame, const char* picture)
{
    auto b = std::make_shared<ui::Button>(frame);
    b->setImage(ui::ImageStore::shared().image(picture));
    return b;
}

}  // namespace

// Creates the screen on first use and again after destory has emptied the slot; if instantiateAs
// gives back null, the slot stays empty and the next call tries again.
std::shared_ptr<KSOtherMapController> KSOtherMapController::getInstance()
{
    auto& slot = instanceSlot();
    if (!slot) slot = ui::Scenes::shared().instantiateAs<KSOtherMapController>("other", "KSOtherMapController");
    return slot;
}

void KSOtherMapController::destory() { instanceSlot().reset(); }

KSOtherMapController::~KSOtherMapController()
{
    if (locService) {
        // The delegate is cleared before the stop, so that a stop notice can't reach an object
        // that is being destroyed.
        locService->setDelegate(nullptr);
        locService->stopUserLocationService();
    }
}

void KSOtherMapController::loadView()
{
    auto v = KSScreenParts::makeRoot(*this, ui::Color::white(), &titleView);
    mapView = std::make_shared<CMapView>(ui::Rect(0, 64, ui::Screen::kWidth, ui::Screen::kHeight - 64));
    v->addSubview(mapView);
    v->addSubview(titleView);

    std::weak_ptr<KSOtherMapController> weak = std::static_pointer_cast<KSOtherMapController>(shared_from_this());
    auto wire = [&](const std::shared_ptr<ui::Button>& b, void (KSOtherMapController::*action)()) {
        // The buttons belong to this controller, so the closures capture it weakly; a strong
        // capture would form a cycle and keep the screen from being freed.
        b->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak, action] {
                         if (auto s = weak.lock()) ((*s).*action)();
                     }));
        v->addSubview(b);
    };
    showTrafficBtn = pictureButton(ui::Rect(10, 74, 40, 40), "btn_road_normal");
    wire(showTrafficBtn, &KSOtherMapController::onShowTrafficBtnClicked);
    startFollowBtn = pictureButton(ui::Rect(10, ui::Screen::kHeight - 94, 40, 40), "btn_follow");
    wire(startFollowBtn, &KSOtherMapController::onStatFollowingBtnClicked);
    // The zoom buttons stack with a gap of 4: this one spans kHeight - 138 to kHeight - 98, the
    // next begins at kHeight - 94.
    zoomInBtn = pictureButton(ui::Rect(ui::Screen::kWidth - 50, ui::Screen::kHeight - 138, 40, 40), "btn_zoom_in");
    wire(zoomInBtn, &KSOtherMapController::onZoomInBtnClicked);
    zoomOutBtn = pictureButton(ui::Rect(ui::Screen::kWidth - 50, ui::Screen::kHeight - 94, 40, 40), "btn_zoom_out");
    wire(zoomOutBtn, &KSOtherMapController::onZoomOutBtnClicked);
}

void KSOtherMapController::viewDidLoad()
{
    auto me = std::static_pointer_cast<KSOtherMapController>(shared_from_this());
    KSScreenParts::placeBar(*titleView,
                            KSScreenParts::backBar(me, "KSOtherMapController_title", &KSOtherMapController::goBack));

    mapView->setMapType(kMapTypeStandard);
    mapView->setZoomEnabled(true);
    mapView->setScrollEnabled(true);
    // Matches the picture loadView gave showTrafficBtn; the toggle later reads this state back
    // from the map.
    mapView->setTrafficEnabled(true);
    mapView->setCompassPosition({273, 10});
    mapView->setShowsScaleBar(true);
    mapView->setShowsUserLocation(true);

    CMapLocationService::setDesiredAccuracy(kLocationAccuracyNearestTenMeters);
    CMapLocationService::setDistanceFilter(100);

    // lastUserLocation is still empty on a first load, so this only sets the tracking mode; the
    // first update then centres the map.
    onStatFollowingBtnClicked();
}

void KSOtherMapController::viewWillAppear(bool)
{
    // Asks for the view first so that loadView has set mapView, which the next line uses
    // unchecked.
    view();
    mapView->viewWillAppear();
    locService = std::make_unique<CMapLocationService>();
    locService->setDelegate(this);
    locService->startUserLocationService();
}

void KSOtherMapController::viewWillDisappear(bool)
{
    if (mapView) mapView->viewWillDisappear();
    if (locService) {
        locService->stopUserLocationService();
        locService->setDelegate(nullptr);
        // An empty pointer is the sign by which viewDidEntryForeground knows that a new service is
        // needed.
        locService.reset();
    }
}

void KSOtherMapController::viewDidEntryBackground() { viewWillDisappear(false); }

void KSOtherMapController::viewDidEntryForeground()
{
    // Only one service at a time, whatever order the notices come in.
    if (!locService) viewWillAppear(false);
}

void KSOtherMapController::goBack() { KSScreenParts::popAnimated(*this); }

void KSOtherMapController::onShowTrafficBtnClicked()
{
    const bool on = !mapView->trafficEnabled();
    mapView->setTrafficEnabled(on);
    showTrafficBtn->setImage(ui::ImageStore::shared().image(on ? "btn_road_normal" : "btn_road_dis_normal"));
}

void KSOtherMapController::onZoomInBtnClicked() { mapView->zoomIn(); }

void KSOtherMapController::onZoomOutBtnClicked() { mapView->zoomOut(); }

void KSOtherMapController::onStatFollowingBtnClicked()
{
    KSDebugLog::line("follow the user");
    mapView->setUserTrackingMode(kMapTrackingFollow);
    if (lastUserLocation) mapView->setCenterCoordinate(lastUserLocation->coordinate());
}

void KSOtherMapController::takeLocation(const CMapUserLocation& location)
{
    lastUserLocation = location;
    mapView->updateLocationData(location);
    // Outside follow mode the position is still stored and passed to the map, but this code
    // doesn't move the map's centre.
    if (mapView->userTrackingMode() == kMapTrackingFollow) mapView->setCenterCoordinate(location.coordinate());
}

// The user's whereabouts stay out of the log: only that a fix came.
void KSOtherMapController::didUpdateUserLocation(CMapLocationService&, const CMapUserLocation& location)
{
    takeLocation(location);
    KSDebugLog::line("user location updated");
}

void KSOtherMapController::didUpdateUserHeading(CMapLocationService&, const CMapUserLocation& location)
{
    takeLocation(location);
    KSDebugLog::line("heading updated");
}

void KSOtherMapController::willStartLocatingUser(CMapLocationService&) { KSDebugLog::line("start locate"); }

void KSOtherMapController::didStopLocatingUser(CMapLocationService&) { KSDebugLog::line("stop locate"); }

void KSOtherMapController::didFailToLocateUser(CMapLocationService&, int) { KSDebugLog::line("location error"); }
