#include "ui/diagnosis/KSWarnUnitEditViewController.h"

std::shared_ptr<KSFormTableController> KSWarnUnitEditViewController::makeFormTable() {
    return std::make_shared<KSWarnUnitEditTableViewController>();
}

std::shared_ptr<KSWarnUnitEditTableViewController> KSWarnUnitEditViewController::baseInfoController() const {
    return std::dynamic_pointer_cast<KSWarnUnitEditTableViewController>(formTable());
}

void KSWarnUnitEditViewController::viewDidLoad() {
    KSDiagUnitEditController::viewDidLoad();
    if (auto table = baseInfoController()) {
        table->dashBoard = tmpDashBoard;
        table->updateDataToUI();
    }
}

std::shared_ptr<DEZUVWarnDashBoard> KSWarnUnitEditViewController::makeTmpDashBoard() const {
    if (dashBoard) return dashBoard->clone();
    auto board = std::make_shared<DEZUVWarnDashBoard>();
    board->checkSecond = kNewCheckSecond;
    board->warnSecondSpan = kNewWarnSecondSpan;
    return board;
}

const char* KSWarnUnitEditViewController::contentFaultKey() const {
    return !tmpDashBoard->actions || tmpDashBoard->actions->empty() ? "WarnActionNull" : nullptr;
}

void KSWarnUnitEditViewController::notifyAdded() {
    if (auto d = delegate.lock()) d->warnUnitEditControllerAdded(this, tmpIdxInfo, tmpDashBoard);
}

void KSWarnUnitEditViewController::notifyUpdated() {
    if (auto d = delegate.lock()) d->warnUnitEditControllerUpdated(this, idxInfo, dashBoard);
}
