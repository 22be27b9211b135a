#pragma once

#include <functional>
#include <memory>

#include "platform/ui/TableView.h"
#include "ui/diagnosis/KSDiagModeUnitDetailViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagModeUnitEditViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/diagnosis/KSDiagTraceUnitDetailViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagTraceUnitEditViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagUnitSelViewControllerDelegate.h"
#include "ui/diagnosis/KSUnitSearchViewControllerDelegate.h"

// The diagnosis tab's first page: the current vehicle's mode units, then
// its trace units, each group under a heading whose add button opens the
// add menu (store, my units, new). A tap opens the run screen of a manual
// mode unit, the detail of any other mode unit, the trace unit page of a
// trace unit. The page keeps no units: every row asks the facade, so a
// reload shows the vehicle's list as it is. After every change of the
// vehicle's units it reloads and tells the tab.
class KSMgrDiagUnitViewController : public KSDiagPageController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public KSDiagModeUnitEditViewControllerDelegate,
                                    public KSDiagTraceUnitEditViewControllerDelegate,
                                    public KSDiagModeUnitDetailViewControllerDelegate,
                                    public KSDiagTraceUnitDetailViewControllerDelegate,
                                    public KSUnitSearchViewControllerDelegate,
                                    public KSDiagUnitSelViewControllerDelegate {
public:
    // Told after every change of the vehicle's units (the target is not kept).
    std::weak_ptr<void> unitsChangedTarget;
    std::function<void()> unitsChangedSel;
    std::shared_ptr<ui::TableView> myTableView;

    void loadView() override;
    void viewDidLoad() override;

    void showAddModeMenu();
    void showAddTraceMenu();
    void onMenuAddUnitFormNet();
    void onMenuAddUnitFromMyUnits();
    void onMenuAddModeUnitCreate();
    void onMenuAddTraceUnitCreate();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;

    void diagModeUnitEditViewControllerAdded(KSDiagModeUnitEditViewController*,
                                             const std::shared_ptr<DEZUVDiagUnitIdxInfo>&,
                                             const std::shared_ptr<DEZUVDiagDashBoard>&) override;
    void diagTraceUnitEditViewControllerAdded(KSDiagTraceUnitEditViewController*,
                                              const std::shared_ptr<DEZUVDiagUnitIdxInfo>&,
                                              const std::shared_ptr<DEZUVDiagDashBoard>&) override;
    void diagModeUnitDetailViewControllerDeledUnit(KSDiagModeUnitDetailViewController*, const _DEZUVUuid_t&) override;
    void diagModeUnitDetailViewControllerUpdated(KSDiagModeUnitDetailViewController*,
                                                 const std::shared_ptr<DEZUVDiagUnitIdxInfo>&,
                                                 const std::shared_ptr<DEZUVDiagDashBoard>&) override;
    void diagTraceUnitDetailViewControllerDeledUnit(KSDiagTraceUnitDetailViewController*, const _DEZUVUuid_t&) override;
    void diagTraceUnitDetailViewControllerUpdated(KSDiagTraceUnitDetailViewController*,
                                                  const std::shared_ptr<DEZUVDiagUnitIdxInfo>&,
                                                  const std::shared_ptr<DEZUVDiagDashBoard>&) override;
    void unitAddedInSearchViewController(KSUnitSearchViewController& sender) override;
    void diagUnitSelViewController(KSDiagUnitSelViewController& sender, const _DEZUVUuid_t& unit) override;

    // What a row is: 0 mode heading, 1 trace heading, 2 mode unit, 3 trace
    // unit; `index` the unit's position in its group.
    enum class RowKind { ModeHeader, TraceHeader, ModeUnit, TraceUnit };
    static RowKind rowKind(int row, int modeCount, int* index);
    // The row's kind, and the unit of a unit row read now from the current
    // vehicle's list (NO for a heading or a unit that cannot be read).
    static bool readUnit(int row, RowKind* kind, DEZUVDiagUnitIdxInfo* info);

private:
    void unitsChanged();
    void showAddMenu(bool mode);
    // The "+" last tapped: the add menu opens next to it.
    std::weak_ptr<ui::Button> m_addAnchor;
};
