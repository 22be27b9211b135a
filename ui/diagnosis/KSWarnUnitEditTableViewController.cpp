/*
 * Builds the rows of the warning unit editor's form and moves values between them and the rule set
 * in dashBoard. buildRows makes the controls, updateDataToUI fills them, and updateDataToData
 * checks both spans before it writes anything back. A tap on the actions row pushes a screen that
 * is handed the same dashBoard and calls back, so that the count shown here is refreshed.
 */
#include "ui/diagnosis/KSWarnUnitEditTableViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/StringFormat.h"
#include "ui/diagnosis/KSWarnUnitActionsEditViewController.h"
#include "ui/shell/KSFigureInput.h"
#include "ui/shell/StaticTools.h"

namespace {

// The longest span, a day in seconds: a limit a person reads at a glance,
// well inside what the stored figure holds; above it a value is refused,
// not clamped.
constexpr long long kMaxSpanSeconds = 86400;

// The check of one span field: its three fault keys in order.
std::optional<std::string> checkSpan(const std::optional<std::string>& text, const char* nullKey,
                                     const char* reguleKey, const char* fuShuKey) {
    if (!text || text->empty()) return StaticTools::getUILocalString(nullKey);
    const auto v = KSFigureInput::decimal(text);
    if (!v) return StaticTools::getUILocalString(reguleKey);
    // Tested ahead of the range so that 0 or a negative figure gets its own text; the range check
    // would refuse it too, but with the general one.
    if (*v < 1) return StaticTools::getUILocalString(fuShuKey);
    // 90000 passes the tests above and is refused here, with the same text as input that is no
    // number.
    if (!KSFigureInput::whole(text, 1, kMaxSpanSeconds)) return StaticTools::getUILocalString(reguleKey);
    return std::nullopt;
}
}  // namespace

void KSWarnUnitEditTableViewController::buildRows() {
    // The rows must be added in the order of the Row enum, because didSelectRow compares the
    // tapped index with it.
    addTitleRow("KSWarnUnitEdit_Title");
    checkSecondTextField = addFieldRow("KSWarnUnitEdit_CheckSecond");
    sameWarnSecondTextField = addFieldRow("KSWarnUnitEdit_SameWarnSecond");
    for (auto& f : {checkSecondTextField, sameWarnSecondTextField}) {
        // The field stores this handler, so a strong pointer in it would make the field keep
        // itself alive.
        std::weak_ptr<ui::TextField> weak = f;
        f->setOnReturn(ui::Action(std::weak_ptr<ui::ViewController>(weak_from_this()), [weak] {
            if (auto t = weak.lock()) t->resignFirstResponder();
        }));
    }
    vehicleTypeLabel = addLabelRow("KSWarnUnitEdit_VehicleType");
    warnActionsLabel = addLabelRow("KSWarnUnitEdit_Actions");
    addShareAndDescRows("KSWarnUnitEdit_Share", "KSWarnUnitEdit_Desc");
}

void KSWarnUnitEditTableViewController::updateDataToUI() {
    // The fields set below must exist, so the view is loaded first if that has not happened yet.
    if (!isViewLoaded()) view();
    updateSharedFieldsToUI();
    // Without a rule set both spans show 0, a figure updateDataToData refuses.
    checkSecondTextField->setText(std::to_string(dashBoard ? dashBoard->checkSecond : 0));
    sameWarnSecondTextField->setText(std::to_string(dashBoard ? dashBoard->warnSecondSpan : 0));
    updateActionsInfo();
}

void KSWarnUnitEditTableViewController::updateActionsInfo() {
    const int n = dashBoard && dashBoard->actions ? static_cast<int>(dashBoard->actions->size()) : 0;
    if (warnActionsLabel) warnActionsLabel->setText(ui::format("KSWarnUnitActionsCellFormat", n));
}

std::optional<std::string> KSWarnUnitEditTableViewController::updateDataToData() {
    if (auto fault = checkSpan(checkSecondTextField->text(), "WarnCheckSecondError_Null",
                               "WarnCheckSecondError_Regule", "WarnCheckSecondError_FuShu"))
        return fault;
    if (auto fault = checkSpan(sameWarnSecondTextField->text(), "WarnTishiCheckSecondError_Null",
                               "WarnTishiCheckSecondError_Regule", "WarnTishiCheckSecondError_FuShu"))
        return fault;
    // Reached only when both spans are good, so a fault in the second leaves the shared fields
    // untouched as well.
    KSDiagUnitEditTableController::updateDataToData();
    if (dashBoard) {
        // The results are dereferenced unchecked: checkSpan has already passed the same text with
        // the same limits, and 86400 fits an int. Limits changed in one place must be changed in
        // the other.
        dashBoard->checkSecond = static_cast<int>(*KSFigureInput::whole(checkSecondTextField->text(), 1, kMaxSpanSeconds));
        dashBoard->warnSecondSpan =
            static_cast<int>(*KSFigureInput::whole(sameWarnSecondTextField->text(), 1, kMaxSpanSeconds));
    }
    return std::nullopt;
}

void KSWarnUnitEditTableViewController::didSelectRow(int row) {
    auto parent = parentController.lock();
    auto nav = parent ? parent->navigationController() : nullptr;
    if (!nav) return;
    auto me = std::dynamic_pointer_cast<KSWarnUnitEditTableViewController>(shared_from_this());
    if (row == kRowVehicleType) {
        if (auto screen = makeVehicleTypePicker()) nav->pushViewController(screen, true);
    } else if (row == kRowActions) {
        auto screen = ui::Scenes::shared().instantiateAs<KSWarnUnitActionsEditViewController>(
            "mgr_warn", "KSWarnUnitActionsEditViewController");
        if (!screen) return;
        screen->dashBoard = dashBoard;
        // Held weakly, so this callback does not keep the form alive and does nothing once the
        // form is gone.
        std::weak_ptr<KSWarnUnitEditTableViewController> weak = me;
        screen->updateNotifyTarget = me;
        screen->updateNotifySEL = [weak] {
            if (auto s = weak.lock()) s->actionUpdated();
        };
        nav->pushViewController(screen, true);
    }
}
