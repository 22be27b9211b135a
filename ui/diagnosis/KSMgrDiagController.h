#pragma once

#include <memory>

#include "client/facade/IOLIOSGobalDelegate.h"
#include "ui/diagnosis/KSDiagUnitsViewControllerDelegate.h"
#include "ui/records/KSPagerController.h"

class KSMgrDiagCleanDTCViewController;
class KSMgrDiagReportViewController;
class KSMgrDiagUnitViewController;
class KSNaviBarView;

// The diagnosis tab: three pages side by side under a segmented control (the
// current vehicle's units, their reports, clearing trouble codes), the side
// menu, sharing the shown page, a menu that opens my diagnosis units, and a
// mark while nobody is logged in. It refreshes its pages on login, logout
// and another current vehicle, and when my units changed.
class KSMgrDiagController : public KSPagerController,
                            public IOLIOSGobalDelegate,
                            public KSDiagUnitsViewControllerDelegate {
public:
    static constexpr int kUnitPageTag = 400;
    static constexpr int kReportPageTag = 401;
    static constexpr int kCleanPageTag = 402;

    // Made as the main storyboard makes it: recorded as the instance.
    static std::shared_ptr<KSMgrDiagController> create();
    // The tab made last, or null.
    static std::shared_ptr<KSMgrDiagController> getInstance();
    ~KSMgrDiagController() override;

    bool bInited = false;
    std::shared_ptr<KSNaviBarView> barView;
    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<KSMgrDiagUnitViewController> unitController;
    std::shared_ptr<KSMgrDiagReportViewController> reportController;
    std::shared_ptr<KSMgrDiagCleanDTCViewController> cleanDTCController;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void showMenu();
    void onShare();
    void showSelfMenu();
    void onMgrMyUnit();
    // The page view shared for the selected segment.
    std::shared_ptr<ui::View> sharedPageView() const;

    void onUnitsChanged();
    void uintsChangedInDiagUnitsViewController(KSDiagUnitsViewController& sender) override;

    void onUserLoginedFailed(int error) override;
    void onUserLoginedOnline(bool online, const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) override;
    void onUserOnline(const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) override;
    void onUserLogout() override;
    void onVehicleSelChanged() override;

private:
    void buildPages();
    void reloadPages();
    void setBadge(bool loggedIn);
};
