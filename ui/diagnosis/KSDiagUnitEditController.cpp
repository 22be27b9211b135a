#include "ui/diagnosis/KSDiagUnitEditController.h"

#include <string_view>

#include "ui/diagnosis/KSDiagServices.h"
#include "ui/shell/StaticTools.h"

namespace {
bool isBlank(const std::optional<std::string>& t) { return !t || t->empty(); }
}  // namespace

template <class Kind>
std::shared_ptr<KSDiagUnitEditTableController> KSDiagUnitEditController<Kind>::editTable() const {
    return std::dynamic_pointer_cast<KSDiagUnitEditTableController>(formTable());
}

template <class Kind>
void KSDiagUnitEditController<Kind>::viewDidLoad() {
    auto me = this->template self<KSDiagUnitEditController>();
    std::weak_ptr<KSDiagUnitEditController> weak = me;
    setUpForm(KSNaviBarView::createWithTitle(StaticTools::getUILocalString(titleKey()),
                                             {"btn_return_common", "btn_return_pressed", me,
                                              [weak] {
                                                  if (auto s = weak.lock()) s->goBack();
                                              }},
                                             {"btn_finish_normal", "btn_finish_pressed", me, [weak] {
                                                  if (auto s = weak.lock()) s->goFinish();
                                              }}));
    tmpDashBoard = makeTmpDashBoard();
    tmpIdxInfo = std::make_shared<IdxInfo>();
    if (idxInfo) {
        tmpIdxInfo->uuid = idxInfo->uuid;
        tmpIdxInfo->title = idxInfo->title;
        tmpIdxInfo->desc = idxInfo->desc;
        tmpIdxInfo->vehicleType = idxInfo->vehicleType;
        tmpIdxInfo->attr = idxInfo->attr;
        tmpIdxInfo->version = idxInfo->version;
        tmpIdxInfo->parentUuid = idxInfo->parentUuid;
        tmpIdxInfo->parentVersion = idxInfo->parentVersion;
    }
    if (auto table = editTable()) {
        table->unitTitle = tmpIdxInfo->title;
        table->unitVehicleType = tmpIdxInfo->vehicleType;
        table->unitDesc = tmpIdxInfo->desc;
        table->unitShared = isSharedAttr(tmpIdxInfo->attr);
        table->parentController = me;
    }
}

template <class Kind>
std::shared_ptr<typename Kind::DashBoard> KSDiagUnitEditController<Kind>::copyOfContent(
    bool (*holdsPart)(const DashBoard&)) const {
    auto board = dashBoard ? dashBoard->clone() : std::make_shared<DashBoard>();
    m_contentUnread = false;
    if (idxInfo && !holdsPart(*board)) {
        auto stored = std::make_shared<DashBoard>();
        const auto& read = KSDiagServices::shared().*Kind::getDashBoard;
        if (read && read(idxInfo->uuid, stored.get()) && holdsPart(*stored)) {
            board = stored;
        } else {
            m_contentUnread = true;
        }
    }
    return board;
}

template <class Kind>
void KSDiagUnitEditController<Kind>::refused(const char* part, bool someTaken) {
    if (idxInfo && someTaken) {
        // Writes before the refused one were taken: the opener's objects are
        // read back, so that the screens behind show the unit as stored.
        auto& s = KSDiagServices::shared();
        IdxInfo info;
        if ((s.*Kind::getIdxInfo)(idxInfo->uuid, &info)) *idxInfo = info;
        if (dashBoard) {
            DashBoard board;
            if ((s.*Kind::getDashBoard)(idxInfo->uuid, &board)) *dashBoard = std::move(board);
        }
        notifyUpdated();
    }
    alertKey(part);
}

template <class Kind>
void KSDiagUnitEditController<Kind>::viewDidAppear(bool animated) {
    KSFormController::viewDidAppear(animated);
    if (m_toldNoSave || KSDiagServices::shared().isLogined()) return;
    m_toldNoSave = true;
    alertKey("NoOperator_DemoUser");
}

template <class Kind>
void KSDiagUnitEditController<Kind>::goFinish() {
    auto& s = KSDiagServices::shared();
    auto table = editTable();
    if (!table) return;
    if (!s.isLogined()) {
        alertKey("NoOperator_DemoUser");
        return;
    }
    // Before the form's checks: an unread content's blank fields would
    // otherwise be what the alert speaks of.
    if (m_contentUnread) {
        alertKey("DEZUV_Ret_failed");
        return;
    }
    if (!checkForm()) return;
    if (const char* fault = contentFaultKey()) {
        alertKey(fault);
        return;
    }
    if (table->unitShared && idxInfo && !isShareableAttr(idxInfo->attr)) {
        alertKey(noSelfNoShareKey());
        table->shareSwitch->setOn(false);
        table->unitShared = false;
        return;
    }
    if (table->unitShared && (isBlank(table->unitTitle) || isBlank(table->unitDesc))) {
        alertKey(shareNoTitleNoDescKey());
        return;
    }

    tmpIdxInfo->desc = table->unitDesc;
    tmpIdxInfo->title = table->unitTitle;
    tmpIdxInfo->vehicleType = table->unitVehicleType;
    // Every refused write stops here with the user's copy kept for another
    // try: nothing is announced as saved that the core did not take, and the
    // alert names the part refused (the parts before it were written).
    const bool editing = idxInfo != nullptr;
    _DEZUVUuid_t id = editing ? idxInfo->uuid : m_createdUuid;
    if (!editing && StaticTools::isNullUuid(id)) {
        id = (s.*Kind::create)(tmpDashBoard.get(), tmpIdxInfo->title, tmpIdxInfo->desc, tmpIdxInfo->vehicleType);
        // No unit was made: nothing may be shared, inserted or announced on
        // an all-zero id.
        if (StaticTools::isNullUuid(id)) {
            alertKey("DEZUV_Ret_failed");
            return;
        }
        // A later try after a refusal below writes into this unit rather
        // than making another.
        m_createdUuid = id;
    } else {
        const char* part = nullptr;
        if (!(s.*Kind::setDashBoard)(id, tmpDashBoard.get())) part = "KSUnitSaveRefused_Content";
        else if (!(s.*Kind::setDesc)(id, tmpIdxInfo->desc)) part = "KSUnitSaveRefused_Desc";
        else if (!(s.*Kind::setTitle)(id, tmpIdxInfo->title)) part = "KSUnitSaveRefused_Title";
        else if (!(s.*Kind::setVehicleType)(id, tmpIdxInfo->vehicleType)) part = "KSUnitSaveRefused_VehicleType";
        if (part) {
            refused(part, part != std::string_view("KSUnitSaveRefused_Content"));
            return;
        }
    }
    const bool wantShared = table->unitShared;
    const bool shareTaken = wantShared ? (s.*Kind::share)(id) : (s.*Kind::unshare)(id);
    IdxInfo back;
    const bool read = (s.*Kind::getIdxInfo)(id, &back);
    // The logic also answers NO to a share that changes nothing (the unit is
    // already so): what counts is the state the unit is in afterwards.
    if (!shareTaken && !(read && isSharedAttr(back.attr) == wantShared)) {
        refused("KSUnitSaveRefused_Share", true);
        return;
    }
    if (!editing && !StaticTools::isNullUuid(vehicleUuid) &&
        !(s.*Kind::insertToVehicle)(id, vehicleUuid, (s.*Kind::cntInVehicle)(vehicleUuid))) {
        alertKey("KSUnitSaveRefused_Insert");
        return;
    }
    *tmpIdxInfo = back;

    if (editing) {
        idxInfo->clear();
        (s.*Kind::getIdxInfo)(id, idxInfo.get());
        if (dashBoard) {
            dashBoard->clear();
            (s.*Kind::getDashBoard)(id, dashBoard.get());
        }
        notifyUpdated();
    } else {
        notifyAdded();
    }
    popSelf(true);
}

template class KSDiagUnitEditController<KSDiagUnitKind>;
template class KSDiagUnitEditController<KSWarnUnitKind>;
