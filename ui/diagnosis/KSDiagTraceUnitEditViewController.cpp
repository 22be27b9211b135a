/*
 * Supplies the base editor with what is special to a trace unit: the form table, the working board
 * and the notices to the opener. makeTmpDashBoard fills the gaps in the board, so the form finds a
 * trace part and both conditions.
 */
#include "ui/diagnosis/KSDiagTraceUnitEditViewController.h"

namespace {
// rel 1 is the relation the condition screen shows as its switch being on.
std::shared_ptr<DEZUVDiagTraceCond> newCond() {
    auto c = std::make_shared<DEZUVDiagTraceCond>();
    c->rel = 1;
    return c;
}
}  // namespace

std::shared_ptr<KSFormTableController> KSDiagTraceUnitEditViewController::makeFormTable() {
    return std::make_shared<KSDiagTraceUnitEditTableViewController>();
}

std::shared_ptr<KSDiagTraceUnitEditTableViewController> KSDiagTraceUnitEditViewController::baseInfoController() const {
    return std::dynamic_pointer_cast<KSDiagTraceUnitEditTableViewController>(formTable());
}

void KSDiagTraceUnitEditViewController::viewDidLoad() {
    KSDiagUnitEditController::viewDidLoad();
    if (auto table = baseInfoController()) {
        // The form edits this same object, not a copy, and needs it before updateDataToUI reads
        // the counts.
        table->dashBoard = tmpDashBoard;
        table->updateDataToUI();
    }
}

std::shared_ptr<DEZUVDiagDashBoard> KSDiagTraceUnitEditViewController::makeTmpDashBoard() const {
    auto board = copyOfContent([](const DEZUVDiagDashBoard& b) { return b.traceDB != nullptr; });
    board->kind = 2;
    // A content without its trace part (or without a condition) still edits
    // as a trace unit.
    if (!board->traceDB) board->traceDB = std::make_shared<DEZUVDiagTraceDashBoard>();
    if (!board->traceDB->beginCond) board->traceDB->beginCond = newCond();
    if (!board->traceDB->endCond) board->traceDB->endCond = newCond();
    return board;
}

void KSDiagTraceUnitEditViewController::notifyAdded() {
    if (auto d = delegate.lock()) d->diagTraceUnitEditViewControllerAdded(this, tmpIdxInfo, tmpDashBoard);
}

void KSDiagTraceUnitEditViewController::notifyUpdated() {
    // Here the idxInfo and dashBoard pair is passed, where notifyAdded passes the working pair.
    if (auto d = delegate.lock()) d->diagTraceUnitEditViewControllerUpdated(this, idxInfo, dashBoard);
}
