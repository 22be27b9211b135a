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
    if (dashBoard || idxInfo) {
        // What an opener holds when its read failed is a cleared rule set
        // (no spans, no rules), which no saved unit is: the stored one is
        // read again rather than written over.
        auto board = copyOfContent([](const DEZUVWarnDashBoard& b) {
            return b.checkSecond != 0 || b.warnSecondSpan != 0 || (b.actions && !b.actions->empty());
        });
        // As a clone has: a list of rules, empty when there are none.
        if (!board->actions) board->actions = std::make_shared<std::vector<std::shared_ptr<DEZUVWarnAction>>>();
        return board;
    }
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
