// KSMgrVIController.h - the instrument tab, the main screen: the current
// vehicle's boards side by side on a paged scroll view, at most three board
// views alive (the visible page and its neighbours), only the visible one
// monitored; a menu to change the skin and add, edit, delete, reset, list
// and share boards; full screen on a tap; the next skin on a shake.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "client/facade/DEZUVDataUpdateDelegate.h"
#include "client/facade/DEZUVTypes.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "ui/diagnosis/KSUnitSearchViewControllerDelegate.h"
#include "ui/instruments/KSMeterBoardView.h"
#include "ui/instruments/KSVIMeterBoardEditViewControllerDelegate.h"
#include "ui/instruments/KSVIUnitSelViewControllerDelegate.h"
#include "ui/instruments/KSVIUnitsViewControllerDelegate.h"

class KSMeterServices;
class KSNaviBarView;
class DOZERUZSkinInfo;

class KSMgrVIController : public ui::ViewController,
                          public DEZUVDataUpdateDelegate,
                          public IOLIOSGobalDelegate,
                          public ui::ScrollViewDelegate,
                          public KSVIUnitsViewControllerDelegate,
                          public KSVIUnitSelViewControllerDelegate,
                          public KSVIMeterBoardEditViewControllerDelegate,
                          public KSUnitSearchViewControllerDelegate {
public:
    static constexpr double kShakeInterval = 0.1;
    static constexpr double kShakeG = 2.0;
    static constexpr double kShakeGap = 1.2;

    // The tab and its boards ask `services` (KSMeterServices::shared() when
    // null) for the vehicle's boards, the skin and the monitoring.
    explicit KSMgrVIController(KSMeterServices* services = nullptr);
    ~KSMgrVIController() override;

    // The tab made last, or null.
    static std::shared_ptr<KSMgrVIController> getInstance();

    bool bShowed = false;
    bool bScrollViewUpdated = false;
    bool bCurUnitUpdated = false;
    bool bDataUpdated = false;
    bool bInited = false;
    // One slot per board of the vehicle; null where no view is placed.
    std::vector<std::shared_ptr<KSMeterBoardView>> meterBoardViewArray;
    double preShrekTime = 0;
    std::shared_ptr<ui::View> titleBarView;
    std::shared_ptr<ui::PageControl> pageControllerView;
    std::shared_ptr<ui::ScrollView> myScrollView;
    std::shared_ptr<KSNaviBarView> barView;
    ui::Rect scrollFrame;
    _DEZUVUuid_t curVehicleUuid{};

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void didReceiveMemoryWarning();

    // Makes the skin at that index of the local list current for the boards.
    void skinUpdate(int skinIndex);
    void updateScrollViewContent();
    void adjustScrollViewAndPageCtrl();
    void adjustMeterViewsInScrollViewByPageIdx(int page);
    void updateControllerTitle();
    // The shown board's name for a share's message ("Untitled board" for none).
    std::string shareName();
    void beginMonitor();
    void endMonitor();
    void showSelfMenu();
    void selfMenuClick(int tag);
    void showAddUnitMenu();
    void onMenuAddUnitFormNet();
    void onMenuAddUnitFromMyUnits();
    void onMenuAddUnitCreate();
    void delConfirm();
    void fullScreenShow();
    // One accelerometer sample, in g.
    void onAcceleration(double x, double y, double z);
    // The board in the visible page's slot, or null.
    std::shared_ptr<KSMeterBoardView> visibleBoard() const;
    int currentPage() const { return pageControllerView ? pageControllerView->currentPage() : 0; }
    // The number of board views that exist.
    int boardViewCount() const;

    void onUpdated() override;
    void onUserLoginedOnline(bool online, const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) override;
    void onUserOnline(const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) override;
    void onUserLogout() override;
    void onVehicleSelChanged() override;
    void onVehicleStatusUpdated(const _DEZUVUuid_t& vehicle,
                                const std::shared_ptr<DEZUVConnectStatusContent>& status) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void uintsChangedInVIUnitsViewController(KSVIUnitsViewController& sender) override;
    void viUnitSelViewController(KSVIUnitSelViewController& sender, const _DEZUVUuid_t& unitUuid) override;
    void viMeterBoardEditViewControllerAddedUnit(KSVIMeterBoardEditViewController& sender,
                                                 const _DEZUVUuid_t& unitUuid) override;
    void viMeterBoardEditViewControllerUpdatedUnit(KSVIMeterBoardEditViewController& sender,
                                                   const _DEZUVUuid_t& unitUuid) override;
    void unitAddedInSearchViewController(KSUnitSearchViewController& sender) override;

private:
    void firstLayout();
    // The bar at the top, the dots at the foot of the page and the pages
    // between, within the view's bounds.
    void layoutPage();
    // Shows that page, as a drag to it would.
    void turnToPage(int page);
    ui::Rect menuAnchor();
    void rebuildOrMark(bool rewatch = false);
    // The boards answer again after refusing reads and watches.
    void boardsReadable();
    void everyBoardDataUpdated();
    void applySkin(const _DEZUVUuid_t& skinUuid);
    void insertAtVisiblePage(const _DEZUVUuid_t& unitUuid);
    void removeFromVehicle(const _DEZUVUuid_t& unitUuid, const _DEZUVUuid_t& vehicle);
    void resetInVehicle(const _DEZUVUuid_t& unitUuid, const _DEZUVUuid_t& vehicle);
    // A change of the vehicle's boards made late: the pages read it now, or
    // when the tab shows again.
    void pagesChanged();
    // While a picture goes up the boards refuse every call: `call` is made
    // again once they answer, as long as the tab lives.
    void retryWhenBoardsAnswer(std::function<void(KSMgrVIController&)> call);
    std::vector<std::shared_ptr<void>> m_boardWaits;
    bool hasNoBoard() const { return !pageControllerView || pageControllerView->numberOfPages() == 0; }
    double now() const;
    void openEditor(const _DEZUVUuid_t* unitUuid);
    std::shared_ptr<DOZERUZSkinInfo> currentSkin();

    KSMeterServices& m_services;
    int m_motionHandle = 0;
    // The board whose unit is monitored now (null when none).
    std::shared_ptr<KSMeterBoardView> m_monitored;
    // The facade took this screen's begin of monitoring: only then is there
    // a monitoring of its own to end (a refused begin leaves another
    // screen's running).
    bool m_monitorUnitBegun = false;
};
