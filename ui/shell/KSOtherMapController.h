#pragma once
// The map screen: the phone's own position on the map component's map, with
// a traffic layer, zoom buttons and a button that makes the map follow the
// user. One instance lives for the whole run, so a second opening shows the
// map as the user left it. The location service runs only while the screen
// shows and the application is in the foreground.
#include <memory>
#include <optional>

#include "platform/map/CMapLocationService.h"
#include "platform/map/CMapView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

class KSOtherMapController : public ui::ViewController, public IMapLocationServiceDelegate {
public:
    static std::shared_ptr<KSOtherMapController> getInstance();
    static void destory();

    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<CMapView> mapView;
    std::shared_ptr<ui::Button> showTrafficBtn;
    std::shared_ptr<ui::Button> startFollowBtn;
    std::shared_ptr<ui::Button> zoomInBtn;
    std::shared_ptr<ui::Button> zoomOutBtn;
    std::unique_ptr<CMapLocationService> locService;
    std::optional<CMapUserLocation> lastUserLocation;

    ~KSOtherMapController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didEnterBackground() override { viewDidEntryBackground(); }
    void willEnterForeground() override { viewDidEntryForeground(); }

    void goBack();
    void onShowTrafficBtnClicked();
    void onZoomInBtnClicked();
    void onZoomOutBtnClicked();
    void onStatFollowingBtnClicked();
    void viewDidEntryBackground();
    void viewDidEntryForeground();

    // IMapLocationServiceDelegate
    void willStartLocatingUser(CMapLocationService& service) override;
    void didStopLocatingUser(CMapLocationService& service) override;
    void didUpdateUserLocation(CMapLocationService& service, const CMapUserLocation& location) override;
    void didUpdateUserHeading(CMapLocationService& service, const CMapUserLocation& location) override;
    void didFailToLocateUser(CMapLocationService& service, int error) override;

private:
    void takeLocation(const CMapUserLocation& location);
};
