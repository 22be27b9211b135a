#include "ui/diagnosis/KSWarnUnitEditViewController.h"

#include "ui/diagnosis/KSDiagModeUnitEditViewController.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/shell/StaticTools.h"

namespace {
bool isBlank(const std::optional<std::string>& t) { return !t || t->empty(); }
}  // namespace

std::shared_ptr<KSFormTableController> KSWarnUnitEditViewController::makeFormTable() {
    return std::make_shared<KSWarnUnitEditTableViewController>();
}

std::shared_ptr<KSWarnUnitEditTableViewController> KSWarnUnitEditViewController::baseInfoController() const {
    return std::dynamic_pointer_cast<KSWarnUnitEditTableViewController>(formTable());
}

void KSWarnUnitEditViewController::viewDidLoad() {
    auto me = self<KSWarnUnitEditViewController>();
    std::weak_ptr<KSWarnUnitEditViewController> weak = me;
    setUpForm(KSNaviBarView::createWithTitle(StaticTools::getUILocalString("KSWarnUnitEditViewController_title"),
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
        table->unitShared = KSDiagModeUnitEditViewController::isSharedAttr(tmpIdxInfo->attr);
        table->dashBoard = tmpDashBoard;
        table->parentController = me;
        table->updateDataToUI();
    }
}

void KSWarnUnitEditViewController::buildTmpDashBoard() {
    if (dashBoard) {
        tmpDashBoard = dashBoard->clone();
        return;
    }
    tmpDashBoard = std::make_shared<DEZUVWarnDashBoard>();
    tmpDashBoard->checkSecond = kNewCheckSecond;
    tmpDashBoard->warnSecondSpan = kNewWarnSecondSpan;
}

void KSWarnUnitEditViewController::buildTmpIdxInfo() {
    tmpIdxInfo = std::make_shared<DEZUVWarnUnitIdxInfo>();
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

void KSWarnUnitEditViewController::goFinish() {
    auto& s = KSDiagServices::shared();
    auto table = baseInfoController();
    if (!table) return;
    if (!s.isLogined()) {
        alertKey("NoOperator_DemoUser");
        return;
    }
    if (!checkForm()) return;
    if (!tmpDashBoard->actions || tmpDashBoard->actions->empty()) {
        alertKey("WarnActionNull");
        return;
    }
    if (table->unitShared && idxInfo && !KSDiagModeUnitEditViewController::isShareableAttr(idxInfo->attr)) {
        alertKey("KSWarnUnitNoSelfNoShare");
        table->shareSwitch->setOn(false);
        table->unitShared = false;
        return;
    }
    if (table->unitShared && (isBlank(table->unitTitle) || isBlank(table->unitDesc))) {
        alertKey("KSWarnUnitShareNoTitleNoDesc");
        return;
    }

    tmpIdxInfo->desc = table->unitDesc;
    tmpIdxInfo->title = table->unitTitle;
    tmpIdxInfo->vehicleType = table->unitVehicleType;
    if (idxInfo) {
        const _DEZUVUuid_t id = idxInfo->uuid;
        s.setWarnUnitDashBoard(id, tmpDashBoard.get());
        s.setWarnUnitDesc(id, tmpIdxInfo->desc);
        s.setWarnUnitTitle(id, tmpIdxInfo->title);
        s.setWarnUnitVehicleType(id, tmpIdxInfo->vehicleType);
    } else {
        const _DEZUVUuid_t id =
            s.createWarnUnit(tmpDashBoard.get(), tmpIdxInfo->title, tmpIdxInfo->desc, tmpIdxInfo->vehicleType);
        // No unit was made: nothing may be shared, inserted or announced on
        // an all-zero id; the copies stay for another try.
        if (StaticTools::isNullUuid(id)) {
            alertKey("DEZUV_Ret_failed");
            return;
        }
        tmpIdxInfo->uuid = id;
    }
    const _DEZUVUuid_t id = tmpIdxInfo->uuid;
    if (table->unitShared) s.shareWarnUnit(id);
    else s.unshareWarnUnit(id);
    tmpIdxInfo->clear();
    s.getWarnUnitIdxInfo(id, tmpIdxInfo.get());

    auto d = delegate.lock();
    if (idxInfo) {
        idxInfo->clear();
        s.getWarnUnitIdxInfo(id, idxInfo.get());
        if (dashBoard) {
            dashBoard->clear();
            s.getWarnUnitDashBoard(id, dashBoard.get());
        }
        if (d) d->warnUnitEditControllerUpdated(this, idxInfo, dashBoard);
    } else {
        if (!StaticTools::isNullUuid(vehicleUuid))
            s.insertWarnUnitToVehicle(id, vehicleUuid, s.getWarnUnitCntInVehicle(vehicleUuid));
        if (d) d->warnUnitEditControllerAdded(this, tmpIdxInfo, tmpDashBoard);
    }
    popSelf(true);
}
