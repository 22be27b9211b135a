#pragma once

#include <memory>
#include <vector>

#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "ui/diagnosis/KSDiagModeUnitDetailViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagModeUnitEditViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagTraceUnitDetailViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagTraceUnitEditViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagUnitsViewControllerDelegate.h"
#include "ui/diagnosis/KSUnitListPage.h"

// My diagnosis units: every mode and trace unit of the account with the
// number of vehicles that use it; a menu creates either kind or switches the
// table into deleting; a tap opens the unit's detail. Leaving tells the
// delegate once when a unit was deleted or changed here.
class KSDiagUnitsViewController : public KSUnitListPage<DEZUVDiagUnitIdxInfo>,
                                  public KSDiagModeUnitDetailViewControllerDelegate,
                                  public KSDiagTraceUnitDetailViewControllerDelegate,
                                  public KSDiagModeUnitEditViewControllerDelegate,
                                  public KSDiagTraceUnitEditViewControllerDelegate {
public:
    // Not kept. Without one, leaving tells the diagnosis tab (the delegate
    // every opener passes).
    std::weak_ptr<KSDiagUnitsViewControllerDelegate> delegate;

    void viewDidLoad() override;
    void goBack() override;
    // The menu's entry: 0 new mode unit, 1 new trace unit, 2 delete.
    void seledUnit(int index) override;
    const char* noTitleKeyOf(const DEZUVDiagUnitIdxInfo& info) const override {
        return KSDiagNoTitleKey(info.uuid, "KSDiagNoTitleUnit");
    }

    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;
    void commitDelete(ui::TableView&, ui::IndexPath ip) override;

    void diagModeUnitDetailViewControllerDeledUnit(KSDiagModeUnitDetailViewController*, const _DEZUVUuid_t& unit) override;
    void diagModeUnitDetailViewControllerUpdated(KSDiagModeUnitDetailViewController*,
                                                 const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo,
                                                 const std::shared_ptr<DEZUVDiagDashBoard>& dashBoard) override;
    void diagTraceUnitDetailViewControllerDeledUnit(KSDiagTraceUnitDetailViewController*,
                                                    const _DEZUVUuid_t& unit) override;
    void diagTraceUnitDetailViewControllerUpdated(KSDiagTraceUnitDetailViewController*,
                                                  const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo,
                                                  const std::shared_ptr<DEZUVDiagDashBoard>& dashBoard) override;
    void diagModeUnitEditViewControllerAdded(KSDiagModeUnitEditViewController*,
                                             const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo,
                                             const std::shared_ptr<DEZUVDiagDashBoard>& dashBoard) override;
    void diagTraceUnitEditViewControllerAdded(KSDiagTraceUnitEditViewController*,
                                              const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo,
                                              const std::shared_ptr<DEZUVDiagDashBoard>& dashBoard) override;
};
