#pragma once
// The offline-maps page: the city list and the download manager side by
// side in a horizontally paged scroll view, chosen by a two-segment control.
// It owns the offline-map service and hears its state only while it shows.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/map/CMapOfflineService.h"
#include "platform/map/CMapView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "ui/shell/KSOtherOfflineStartAction.h"

class KSNaviBarView;
class KSOtherOfflineCityListViewController;
class KSOtherOfflineDownloadMgrViewController;

class KSOtherOfflineMapController : public ui::ViewController,
                                    public IMapOfflineServiceDelegate,
                                    public IMapViewDelegate,
                                    public ui::ScrollViewDelegate {
public:
    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::ScrollView> myScrollView;
    std::shared_ptr<ui::SegmentedControl> mySegmentCtrl;
    std::shared_ptr<CMapView> mapView;
    std::unique_ptr<CMapOfflineService> offlineMap;
    std::map<int, std::shared_ptr<KSOtherOfflineStartAction>> startActions;
    std::weak_ptr<KSOtherOfflineCityListViewController> offlineCityListViewController;
    std::weak_ptr<KSOtherOfflineDownloadMgrViewController> offlineDownloadMgrViewController;
    std::shared_ptr<KSNaviBarView> barView;

    ~KSOtherOfflineMapController() override;

    // The size text: "%dB", "%dK", "%dM", "%d.%dM" (tenths of a megabyte,
    // cut off) or "%dG".
    static std::string getDataSizeString(int bytes);

    // How a city row shows an update element (none: not downloaded).
    struct CityCellParts {
        std::shared_ptr<ui::Label> statusLabel;
        std::shared_ptr<ui::ProgressView> progress;
        std::shared_ptr<ui::Button> button;
    };
    void fillCityStatus(const CityCellParts& parts, int cityId, const std::optional<CMapOfflineUpdateElement>& element);

    // A city row of either list: name (tag 100), size (101), status and
    // button at the tags the list gives, progress (104).
    static std::shared_ptr<ui::TableViewCell> makeCityCell(int statusTag, int buttonTag);

    std::shared_ptr<KSOtherOfflineStartAction> getStartActionByCityId(int cityId);
    const CMapOfflineCity* getSearchRecordAtCityId(int cityId);
    void updateCellByCityId(int cityId);
    void onRemoveCityId(int cityId);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void layoutPages();

    void goBack();
    void finishEditMyOfflineMap();
    void segmentValueChanged();
    // IMapOfflineServiceDelegate
    void onGetOfflineMapState(int type, int value) override;
    // ui::ScrollViewDelegate
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

private:
    void pageChanged(int page);
    void setDeletePictures(bool editing);
};
