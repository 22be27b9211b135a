#include "ui/diagnosis/KSDiagModeUnitEditViewController.h"

#include "ui/diagnosis/KSDiagServices.h"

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
    auto board = copyOfContent([](const DEZUVDiagDashBoard& b) { return b.modeDB != nullptr; });
    // This editor writes mode units only, never a unit of no kind.
    board->kind = 1;
    if (!board->modeDB) {
        board->modeDB = std::make_shared<DEZUVDiagModeDashBoard>();
        board->modeDB->startCond = kNewUnitStartCond;
        board->modeDB->startParam = kNewUnitStartParam;
    }
    return board;
}

const char* KSDiagModeUnitEditViewController::contentFaultKey() const {
    // A check without items checks nothing: its start would be refused and a
    // start by condition would report nothing checked. Said on saving, as the
    // warning editor says of a unit without rules.
    return !tmpDashBoard->modeDB || tmpDashBoard->modeDB->totalItemNodeCnt() <= 0 ? "KSDiagModeUnitEditCheckItemNull"
                                                                                  : nullptr;
}

void KSDiagModeUnitEditViewController::notifyAdded() {
    if (auto d = delegate.lock()) d->diagModeUnitEditViewControllerAdded(this, tmpIdxInfo, tmpDashBoard);
}

void KSDiagModeUnitEditViewController::notifyUpdated() {
    if (auto d = delegate.lock()) d->diagModeUnitEditViewControllerUpdated(this, idxInfo, dashBoard);
}
