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
    auto board = dashBoard ? dashBoard->clone() : std::make_shared<DEZUVDiagDashBoard>();
    m_contentUnread = false;
    if (idxInfo && !board->modeDB) {
        // The opener's copy could not be read: the stored content is read
        // afresh, since writing an empty one over it would lose its items.
        auto stored = std::make_shared<DEZUVDiagDashBoard>();
        auto& s = KSDiagServices::shared();
        if (s.getUnitDashBoard && s.getUnitDashBoard(idxInfo->uuid, stored.get()) && stored->modeDB) board = stored;
        else m_contentUnread = true;
    }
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
    return m_contentUnread ? "DEZUV_Ret_failed" : nullptr;
}

void KSDiagModeUnitEditViewController::notifyAdded() {
    if (auto d = delegate.lock()) d->diagModeUnitEditViewControllerAdded(this, tmpIdxInfo, tmpDashBoard);
}

void KSDiagModeUnitEditViewController::notifyUpdated() {
    if (auto d = delegate.lock()) d->diagModeUnitEditViewControllerUpdated(this, idxInfo, dashBoard);
}
