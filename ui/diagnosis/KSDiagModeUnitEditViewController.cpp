#include "ui/diagnosis/KSDiagModeUnitEditViewController.h"

#include "ui/diagnosis/KSDiagServices.h"
#include "ui/shell/StaticTools.h"

namespace {
constexpr int kNewUnitStartCond = 5;
constexpr uint32_t kNewUnitStartParam = 2000;

bool isBlank(const std::optional<std::string>& t) { return !t || t->empty(); }
}  // namespace

std::shared_ptr<KSFormTableController> KSDiagModeUnitEditViewController::makeFormTable() {
    return std::make_shared<KSDiagModeUnitEditTableViewController>();
}

std::shared_ptr<KSDiagModeUnitEditTableViewController> KSDiagModeUnitEditViewController::baseInfoController() const {
    return std::dynamic_pointer_cast<KSDiagModeUnitEditTableViewController>(formTable());
}

void KSDiagModeUnitEditViewController::viewDidLoad() {
    auto me = self<KSDiagModeUnitEditViewController>();
    std::weak_ptr<KSDiagModeUnitEditViewController> weak = me;
    setUpForm(KSNaviBarView::createWithTitle(StaticTools::getUILocalString("KSDiagModeUnitEditViewController_title"),
                                             {"btn_return_common", "btn_return_pressed", me,
                                              [weak] {
                                                  if (auto s = weak.lock()) s->goBack();
                                              }},
                                             {"btn_finish_normal", "btn_finish_pressed", me, [weak] {
                                                  if (auto s = weak.lock()) s->goFinish();
                                              }}));
    buildTmpDashBoard();
    buildTmpIdxInfo();
    if (auto table = baseInfoController()) {
        table->unitTitle = tmpIdxInfo->title;
        table->unitVehicleType = tmpIdxInfo->vehicleType;
        table->unitDesc = tmpIdxInfo->desc;
        table->unitShared = isSharedAttr(tmpIdxInfo->attr);
        table->dashBoard = tmpDashBoard;
        table->parentController = me;
        table->updateDataToUI();
    }
}

void KSDiagModeUnitEditViewController::buildTmpDashBoard() {
    if (dashBoard) {
        tmpDashBoard = dashBoard->clone();
        // A content without its mode part still edits as a mode unit.
        if (!tmpDashBoard->modeDB) tmpDashBoard->modeDB = std::make_shared<DEZUVDiagModeDashBoard>();
        return;
    }
    tmpDashBoard = std::make_shared<DEZUVDiagDashBoard>();
    tmpDashBoard->kind = 1;
    tmpDashBoard->modeDB = std::make_shared<DEZUVDiagModeDashBoard>();
    tmpDashBoard->modeDB->startCond = kNewUnitStartCond;
    tmpDashBoard->modeDB->startParam = kNewUnitStartParam;
}

void KSDiagModeUnitEditViewController::buildTmpIdxInfo() {
    tmpIdxInfo = std::make_shared<DEZUVDiagUnitIdxInfo>();
    if (!idxInfo) return;
    tmpIdxInfo->uuid = idxInfo->uuid;
    tmpIdxInfo->title = idxInfo->title;
    tmpIdxInfo->desc = idxInfo->desc;
    tmpIdxInfo->vehicleType = idxInfo->vehicleType;
    tmpIdxInfo->attr = idxInfo->attr;
    tmpIdxInfo->version = idxInfo->version;
    tmpIdxInfo->parentUuid = idxInfo->parentUuid;
    tmpIdxInfo->parentVersion = idxInfo->parentVersion;
}

void KSDiagModeUnitEditViewController::goFinish() {
    auto& s = KSDiagServices::shared();
    auto table = baseInfoController();
    if (!table) return;
    if (!s.isLogined()) {
        alertKey("NoOperator_DemoUser");
        return;
    }
    if (!checkForm()) return;
    if (table->unitShared && idxInfo && !isShareableAttr(idxInfo->attr)) {
        alertKey("KSDiagUnitNoSelfNoShare");
        table->shareSwitch->setOn(false);
        table->unitShared = false;
        return;
    }
    if (table->unitShared && (isBlank(table->unitTitle) || isBlank(table->unitDesc))) {
        alertKey("KSDiagUnitShareNoTitleNoDesc");
        return;
    }

    tmpIdxInfo->desc = table->unitDesc;
    tmpIdxInfo->title = table->unitTitle;
    tmpIdxInfo->vehicleType = table->unitVehicleType;
    if (idxInfo) {
        const _DEZUVUuid_t id = idxInfo->uuid;
        s.setUnitDashBoard(id, tmpDashBoard.get());
        s.setUnitDesc(id, tmpIdxInfo->desc);
        s.setUnitTitle(id, tmpIdxInfo->title);
        s.setUnitVehicleType(id, tmpIdxInfo->vehicleType);
    } else {
        const _DEZUVUuid_t id =
            s.createUnit(tmpDashBoard.get(), tmpIdxInfo->title, tmpIdxInfo->desc, tmpIdxInfo->vehicleType);
        // No unit was made: nothing may be shared, inserted or announced on
        // an all-zero id; the copies stay for another try.
        if (StaticTools::isNullUuid(id)) {
            alertKey("DEZUV_Ret_failed");
            return;
        }
        tmpIdxInfo->uuid = id;
    }
    const _DEZUVUuid_t id = tmpIdxInfo->uuid;
    if (table->unitShared) s.shareUnit(id);
    else s.unshareUnit(id);
    tmpIdxInfo->clear();
    s.getUnitIdxInfo(id, tmpIdxInfo.get());
    if (!idxInfo && !StaticTools::isNullUuid(vehicleUuid))
        s.insertUnitToVehicle(id, vehicleUuid, s.getUnitCntInVehicle(vehicleUuid));

    auto d = delegate.lock();
    if (idxInfo) {
        idxInfo->clear();
        s.getUnitIdxInfo(id, idxInfo.get());
        if (dashBoard) {
            dashBoard->clear();
            s.getUnitDashBoard(id, dashBoard.get());
        }
        if (d) d->diagModeUnitEditViewControllerUpdated(this, idxInfo, dashBoard);
    } else if (d) {
        d->diagModeUnitEditViewControllerAdded(this, tmpIdxInfo, tmpDashBoard);
    }
    popSelf(true);
}
