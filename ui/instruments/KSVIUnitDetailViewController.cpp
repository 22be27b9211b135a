#include "ui/instruments/KSVIUnitDetailViewController.h"

#include "platform/ui/NavigationController.h"
#include "ui/instruments/KSMeterServices.h"
#include "ui/shell/StaticTools.h"

void KSVIUnitDetailViewController::loadView() {
    KSVIPageController::loadView();
    baseInfoContainerView = embed(std::make_shared<KSVIUnitDetailTableViewController>());
}

void KSVIUnitDetailViewController::viewDidLoad() {
    KSVIPageController::viewDidLoad();
    std::weak_ptr<KSVIUnitDetailViewController> weak = self<KSVIUnitDetailViewController>();
    installBar("KSVIUnitDetailViewController_title", [weak] {
        if (auto s = weak.lock()) s->goFinish();
    });
    buildTmpIdxInfo();
    m_table = baseInfoContainerView->findEmbeddedController<KSVIUnitDetailTableViewController>();
    auto table = m_table.lock();
    if (!table) return;
    table->unitTitle = tmpIdxInfo->title.value_or(std::string());
    table->unitVehicleType = tmpIdxInfo->vehicleType;
    table->unitDesc = tmpIdxInfo->desc.value_or(std::string());
    table->unitShared = tmpIdxInfo->attr == 2 || tmpIdxInfo->attr == 5;
    table->parentController = weak;
    table->updateDataToUI();
}

void KSVIUnitDetailViewController::buildTmpIdxInfo() {
    tmpIdxInfo = std::make_shared<DOZERUZUnitIdxInfo>();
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

void KSVIUnitDetailViewController::goFinish() {
    auto& services = KSMeterServices::shared();
    if (!services.isLogined()) {
        alertKey("NoOperator_DemoUser");
        return;
    }
    auto table = m_table.lock();
    if (!table || !idxInfo) return;
    table->cancelEditStatus();
    // A title or description longer than the board keeps is refused whole.
    if (auto tooLong = table->textRoomRefusal()) {
        StaticTools::showAlertWithTitle(*tooLong, std::string(), StaticTools::getUILocalString("btn_sure"));
        return;
    }
    table->updateUIToData();
    if (table->unitShared) {
        // Only the user's own boards may go to the store.
        if (idxInfo->attr != 1 && idxInfo->attr != 2) {
            alertKey("KSVIMBUnitNoSelfNoShare");
            table->shareSwitch->setOn(false);
            table->unitShared = false;
            return;
        }
        if (table->unitTitle.empty() || table->unitDesc.empty()) {
            alertKey("KSVIMBUnitShareNoTitleNoDesc");
            return;
        }
    }
    tmpIdxInfo->desc = table->unitDesc;
    tmpIdxInfo->title = table->unitTitle;
    tmpIdxInfo->vehicleType = table->unitVehicleType;
    const _DEZUVUuid_t id = tmpIdxInfo->uuid;
    // While a picture goes up the boards refuse every read and write for a
    // moment: the save is held and goes through once they answer again,
    // never said as a failure of the user's.
    if (boardsBusy()) {
        saveWhenReadable();
        return;
    }
    const bool written = services.setUnitDesc(id, tmpIdxInfo->desc) && services.setUnitTitle(id, tmpIdxInfo->title) &&
                         services.setUnitVehicleType(id, tmpIdxInfo->vehicleType) && shareAsChosen(table->unitShared);
    // A refused write is said, and the page stays with the user's entries
    // for another try; the opener hears only of a save the store took.
    if (!written) {
        // The boards may have become busy between the look and the writes.
        if (boardsBusy()) saveWhenReadable();
        else alertKey("DEZUV_Ret_failed");
        return;
    }
    tmpIdxInfo->clear();
    services.getUnitIdxInfo(id, tmpIdxInfo.get());
    idxInfo->clear();
    services.getUnitIdxInfo(id, idxInfo.get());
    auto keep = shared_from_this();
    if (auto d = delegate.lock()) d->viUnitDetailViewController(*this, idxInfo);
    leave();
}

bool KSVIUnitDetailViewController::shareAsChosen(bool shared) {
    auto& services = KSMeterServices::shared();
    const _DEZUVUuid_t id = tmpIdxInfo->uuid;
    if (shared ? services.shareUnit(id) : services.unshareUnit(id)) return true;
    // The store also answers NO to a board already in that state: what
    // counts is the state the board is in afterwards.
    DOZERUZUnitIdxInfo back;
    return services.getUnitIdxInfo(id, &back) && (back.attr == 2 || back.attr == 5) == shared;
}

bool KSVIUnitDetailViewController::boardsBusy() const {
    // The board the page was opened on is there.
    return tmpIdxInfo && KSMeterServices::shared().boardsBusy(tmpIdxInfo->uuid);
}

void KSVIUnitDetailViewController::saveWhenReadable() {
    if (m_saveWaiting) return;
    // The token owns the one wait: dropped when it fires, the wait ends with it.
    m_saveWaiting = std::make_shared<int>(0);
    std::weak_ptr<KSVIUnitDetailViewController> weak = self<KSVIUnitDetailViewController>();
    KSMeterServices::shared().observeBoardsReadable(m_saveWaiting, [weak] {
        auto s = weak.lock();
        if (!s || !s->m_saveWaiting) return;
        s->m_saveWaiting.reset();
        // Only a page still shown saves: Back meanwhile kept nothing.
        auto nav = s->navigationController();
        if (nav && nav->topViewController() == s) s->goFinish();
    });
}
