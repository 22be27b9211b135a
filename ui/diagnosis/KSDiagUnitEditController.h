#pragma once

#include <memory>

#include "client/facade/DEZUVDiagDashBoard.h"
#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "ui/account/KSFormController.h"
#include "ui/diagnosis/KSDiagUnitEditTableController.h"

// What the diagnosis unit editors share: the working copies of the unit's
// index entry and content, and the finish that checks the form and writes a
// new or an edited unit through the facade. Nothing is written before it;
// back drops the copies. A new unit of a vehicle joins the end of that
// vehicle's list.
class KSDiagUnitEditController : public KSFormController {
public:
    _DEZUVUuid_t vehicleUuid{};
    // The edited unit (both nil when creating); refreshed in place on save.
    std::shared_ptr<DEZUVDiagUnitIdxInfo> idxInfo;
    std::shared_ptr<DEZUVDiagDashBoard> dashBoard;
    std::shared_ptr<DEZUVDiagUnitIdxInfo> tmpIdxInfo;
    std::shared_ptr<DEZUVDiagDashBoard> tmpDashBoard;

    void viewDidLoad() override;
    void goFinish();

    // Unit attributes that may be shared: own units only.
    static bool isShareableAttr(int attr) { return attr == 1 || attr == 2; }
    static bool isSharedAttr(int attr) { return attr == 2 || attr == 5; }

protected:
    virtual std::string titleKey() const = 0;
    // The working content: a copy of the unit's, or a new one of the kind.
    virtual std::shared_ptr<DEZUVDiagDashBoard> makeTmpDashBoard() const = 0;
    std::shared_ptr<KSDiagUnitEditTableController> editTable() const;
    // The opener is told of a new unit (the entry as read back and the
    // working content) or of an edited one (its own objects, read back).
    virtual void notifyAdded() = 0;
    virtual void notifyUpdated() = 0;
};
