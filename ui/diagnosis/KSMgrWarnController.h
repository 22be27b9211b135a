#pragma once

#include <memory>

#include "client/facade/IOLIOSGobalDelegate.h"
#include "platform/ui/TableView.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/diagnosis/KSUnitSearchViewControllerDelegate.h"
#include "ui/diagnosis/KSWarnUnitDetailViewControllerDelegate.h"
#include "ui/diagnosis/KSWarnUnitEditViewControllerDelegate.h"
#include "ui/diagnosis/KSWarnUnitSelViewControllerDelegate.h"
#include "ui/diagnosis/KSWarnUnitsViewControlerDelegate.h"
#include "ui/shell/KSEmptyListNote.h"

// The warnings tab: the current vehicle's warning units under an add row
// (from the store, from my units, or new), each opening its detail; the
// side menu, sharing the list, and a mark while nobody is logged in. Nothing
// is cached: every row is read from the facade when the table asks.
class KSMgrWarnController : public KSDiagPageController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public IOLIOSGobalDelegate,
                            public KSWarnUnitEditViewControllerDelegate,
                            public KSWarnUnitDetailViewControllerDelegate,
                            public KSUnitSearchViewControllerDelegate,
                            public KSWarnUnitSelViewControllerDelegate,
                            public KSWarnUnitsViewControlerDelegate {
public:
    // Made as the main storyboard makes it: recorded as the instance and a
    // listener of the global events until it goes.
    static std::shared_ptr<KSMgrWarnController> create();
    // The tab made last, or null.
    static std::shared_ptr<KSMgrWarnController> getInstance();
    ~KSMgrWarnController() override;

    std::shared_ptr<KSNaviBarView> barView;
    std::shared_ptr<ui::TableView> contentTableView;
    // Under the add row while the car has no warning: how to add one.
    std::shared_ptr<KSEmptyListNote> emptyNote;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void showMenu();
    void onShare();
    void showAddUnitMenu();
    void onMenuAddUnitFormNet();
    void onMenuAddUnitFromMyUnits();
    void onMenuAddUnitCreate();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;

    void onUserLoginedFailed(int error) override;
    void onUserLoginedOnline(bool online, const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) override;
    void onUserOnline(const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) override;
    void onUserLogout() override;
    void onVehicleSelChanged() override;

    void uintsChangedInWarnUnitsViewController(KSWarnUnitsViewController& sender) override;
    void warnUnitEditControllerAdded(KSWarnUnitEditViewController*, const std::shared_ptr<DEZUVWarnUnitIdxInfo>& idxInfo,
                                     const std::shared_ptr<DEZUVWarnDashBoard>& dashBoard) override;
    void warnUnitDetailControllerUpdated(KSWarnUnitDetailViewController*,
                                         const std::shared_ptr<DEZUVWarnUnitIdxInfo>& idxInfo,
                                         const std::shared_ptr<DEZUVWarnDashBoard>& dashBoard) override;
    void warnUnitDetailControllerDeledUnit(KSWarnUnitDetailViewController*, const _DEZUVUuid_t& unit) override;
    void unitAddedInSearchViewController(KSUnitSearchViewController& sender) override;
    void warnUnitSelViewController(KSWarnUnitSelViewController& sender, const _DEZUVUuid_t& unit) override;

private:
    void reload();
    void setBadge(bool loggedIn);
    bool m_listening = false;
    // The "+" last tapped: the add menu opens next to it.
    std::weak_ptr<ui::Button> m_addAnchor;
};
