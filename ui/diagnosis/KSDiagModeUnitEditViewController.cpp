#include "ui/diagnosis/KSDiagModeUnitEditViewController.h"

namespace {
constexpr int kNewUnitStartCond = 5;
constexpr uint32_t kNewUnitStartParam = 2000;
}  // namespace

std::shared_ptr<KSFormTableController> KSDiagModeUnitEditViewController::makeFormTable() {
    return std::make_shared<KSDiagModeUnitEditTableViewController>();
}

std::shared_ptr<KSDiagModeUnitEditTableViewController> KSDiagModeUnitEditViewController::baseInfoController() const {
    return std::dynamic_pointer_cast<KSDiagModeUnitEditTableViewController>(formTable());
}

void KSDiagModeUnitEditViewController::viewDidLoad() {
    KSDiagUnitEditController::viewDidLoad();
    if (auto table = baseInfoController()) {
        table->dashBoard = tmpDashBoard;
        table->updateDataToUI();
    }
}

std::shared_ptr<DEZUVDiagDashBoard> KSDiagModeUnitEditViewController::makeTmpDashBoard() const {
    if (dashBoard) {
        auto board = dashBoard->clone();
        // A content without its mode part still edits as a mode unit.
        if (!board->modeDB) board->modeDB = std::make_shared<DEZUVDiagModeDashBoard>();
        return board;
    }
    auto board = std::make_shared<DEZUVDiagDashBoard>();
    board->kind = 1;
    board->modeDB = std::make_shared<DEZUVDiagModeDashBoard>();
    board->modeDB->startCond = kNewUnitStartCond;
    board->modeDB->startParam = kNewUnitStartParam;
    return board;
}

void KSDiagModeUnitEditViewController::notifyAdded() {
    if (auto d = delegate.lock()) d->diagModeUnitEditViewControllerAdded(this, tmpIdxInfo, tmpDashBoard);
}

void KSDiagModeUnitEditViewController::notifyUpdated() {
    if (auto d = delegate.lock()) d->diagModeUnitEditViewControllerUpdated(this, idxInfo, dashBoard);
}
