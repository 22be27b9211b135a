#pragma once

#include <memory>
#include <vector>

#include "client/facade/DEZUVDiagDashBoard.h"
#include "platform/ui/Label.h"
#include "ui/diagnosis/KSDiagTraceUnitEditCheckItemSelViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagTraceUnitEditRootCondViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagUnitEditTableController.h"

// The fields of the trace unit editor: title, check items, begin and end
// conditions, vehicle type, share switch and description. It edits the
// editor's working content in place; the sub-pages it opens report back here.
class KSDiagTraceUnitEditTableViewController : public KSDiagUnitEditTableController,
                                               public KSDiagTraceUnitEditCheckItemSelViewControllerDelegate,
                                               public KSDiagTraceUnitEditRootCondViewControllerDelegate {
public:
    enum Row {
        kRowTitle = 0,
        kRowCheckItems = 1,
        kRowBeginCond = 2,
        kRowEndCond = 3,
        kRowVehicleType = 4,
        kRowShare = 5,
        kRowDesc = 6
    };

    std::shared_ptr<DEZUVDiagDashBoard> dashBoard;
    std::shared_ptr<ui::Label> checkItemLabel;
    std::shared_ptr<ui::Label> beginCondLabel;
    std::shared_ptr<ui::Label> endCondLabel;

    void updateDataToUI() override;
    void didSelectRow(int row) override;

    void diagTraceUnitEditCheckItemSelViewControllerSeledItems(KSDiagTraceUnitEditCheckItemSelViewController&,
                                                               const std::vector<uint32_t>& itemIds) override;
    void diagTraceUnitEditRootCondViewControllerCondUpdated(KSDiagTraceUnitEditRootCondViewController&,
                                                            const std::shared_ptr<DEZUVDiagTraceCond>& cond) override;

protected:
    void buildRows() override;
    // "Description" and the condition titles are longer than the default
    // title column leaves them.
    bool titlesTakeTheirRoom() const override { return true; }
};
