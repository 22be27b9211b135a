#pragma once

#include <memory>

#include "client/facade/DEZUVSearchDelegate.h"
#include "client/facade/DEZUVTourSample.h"
#include "client/facade/DEZUVTypes.h"
#include "platform/ui/ActivityIndicator.h"
#include "ui/records/KSDRTourDetailDescTableViewController.h"
#include "ui/records/KSDRTourDetailStatItemSelViewControllerDelegate.h"
#include "ui/records/KSDRTourDetailStatViewController.h"
#include "ui/records/KSPagerController.h"

class KSDRTourDetailMapViewController;

// One tour on three pages (description, statistics, map): the tour is
// downloaded for the list's vehicle and opened as the related tour; the
// first item the tour holds is shown on the statistics and map pages until
// the picker chooses another. Leaving closes the related tour.
class KSDRTourDetailViewController : public KSPagerController,
                                     public DEZUVSearchDelegate,
                                     public KSDRTourDetailStatItemSelViewControllerDelegate {
public:
    ~KSDRTourDetailViewController() override;

    _DEZUVUuid_t vehicleUuid{};
    std::shared_ptr<DEZUVTourSample> tourInfo;
    std::shared_ptr<ui::View> myNaviBarView;
    std::shared_ptr<ui::View> waitView;
    std::shared_ptr<ui::ActivityIndicator> waitActivityIndicatorView;
    std::shared_ptr<KSDRTourDetailDescTableViewController> descController;
    std::shared_ptr<KSDRTourDetailStatViewController> statController;
    std::shared_ptr<KSDRTourDetailMapViewController> mapController;
    bool bInited = false;

    void setVehicleUuid(const _DEZUVUuid_t& v) { vehicleUuid = v; }
    void setTourInfo(std::shared_ptr<DEZUVTourSample> t) { tourInfo = std::move(t); }

    void loadView() override;
    void viewDidLoad() override;
    void myInit();
    void onFinished(int result) override;
    void drTourDetailStatItemSelViewController(KSDRTourDetailStatItemSelViewController& picker,
                                               uint32_t seledItemId) override;
    void segSelect() override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void viewDidEntryBackground();
    void viewDidEntryForeground();
    void didEnterBackground() override { viewDidEntryBackground(); }
    void willEnterForeground() override { viewDidEntryForeground(); }
    void goBack();
    void goShare();

private:
    void showWait(bool on);
    static void alertKey(const std::string& key);
    bool m_downloadOpen = false;
    bool m_relOpen = false;
};
