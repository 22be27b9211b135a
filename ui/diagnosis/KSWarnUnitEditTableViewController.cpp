#include "ui/diagnosis/KSWarnUnitEditTableViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StringFormat.h"
#include "ui/account/KSVehicleBrandController.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSWarnUnitActionsEditViewController.h"
#include "ui/shell/StaticTools.h"

namespace {
constexpr double kValueX = 110;
constexpr double kDescRowHeight = 120;

// The check of one span field: its three fault keys in order.
std::optional<std::string> checkSpan(const std::optional<std::string>& text, const char* nullKey,
                                     const char* reguleKey, const char* fuShuKey) {
    if (!text || text->empty()) return StaticTools::getUILocalString(nullKey);
    if (!StaticTools::isNumber(text)) return StaticTools::getUILocalString(reguleKey);
    if (StaticTools::intValue(*text) <= 0) return StaticTools::getUILocalString(fuShuKey);
    return std::nullopt;
}
}  // namespace

void KSWarnUnitEditTableViewController::buildRows() {
    titleTextField = addFieldRow("KSWarnUnitEdit_Title");
    checkSecondTextField = addFieldRow("KSWarnUnitEdit_CheckSecond");
    sameWarnSecondTextField = addFieldRow("KSWarnUnitEdit_SameWarnSecond");
    for (auto& f : {titleTextField, checkSecondTextField, sameWarnSecondTextField}) {
        std::weak_ptr<ui::TextField> weak = f;
        f->setOnReturn(ui::Action(std::weak_ptr<ui::ViewController>(weak_from_this()), [weak] {
            if (auto t = weak.lock()) t->resignFirstResponder();
        }));
    }
    vehicleTypeLabel = addLabelRow("KSWarnUnitEdit_VehicleType");
    warnActionsLabel = addLabelRow("KSWarnUnitEdit_Actions");

    auto share = std::make_shared<ui::TableViewCell>();
    share->setSelectionColor(std::nullopt);
    share->textLabel()->setText(local("KSWarnUnitEdit_Share"));
    shareSwitch = std::make_shared<ui::Switch>(ui::Rect(ui::Screen::kWidth - 66, 6, 51, 31));
    share->contentView()->addSubview(shareSwitch);
    addCellRow(share);

    auto desc = std::make_shared<ui::TableViewCell>();
    desc->setSelectionColor(std::nullopt);
    auto caption = std::make_shared<ui::Label>(ui::Rect(15, 0, kValueX - 15, 44));
    caption->setText(local("KSWarnUnitEdit_Desc"));
    desc->contentView()->addSubview(caption);
    descTextView = std::make_shared<KSDiagDescTextView>(
        ui::Rect(kValueX, 8, ui::Screen::kWidth - kValueX - 15, kDescRowHeight - 16));
    descTextView->setFont(ui::Font::system(15));
    desc->contentView()->addSubview(descTextView);
    descFinishBtn = std::make_shared<ui::Button>(ui::Rect(15, 50, 60, 30));
    descFinishBtn->setTitle(local("btn_finish"));
    descFinishBtn->setTitleColor(ui::Color::accent());
    descFinishBtn->setHidden(true);
    std::weak_ptr<KSWarnUnitEditTableViewController> weak =
        std::dynamic_pointer_cast<KSWarnUnitEditTableViewController>(shared_from_this());
    descFinishBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                                 if (auto s = weak.lock()) s->onDescFinishBtnClick();
                             }));
    std::weak_ptr<ui::Button> weakBtn = descFinishBtn;
    descTextView->onEditingChanged = [weakBtn](bool editing) {
        if (auto b = weakBtn.lock()) b->setHidden(!editing);
    };
    desc->contentView()->addSubview(descFinishBtn);
    addCellRow(desc, kDescRowHeight);
}

void KSWarnUnitEditTableViewController::updateDataToUI() {
    if (!isViewLoaded()) view();
    titleTextField->setText(unitTitle);
    vehicleTypeLabel->setText(KSDiagServices::shared().getVehicleTypeDesc(unitVehicleType));
    checkSecondTextField->setText(std::to_string(dashBoard ? dashBoard->checkSecond : 0));
    sameWarnSecondTextField->setText(std::to_string(dashBoard ? dashBoard->warnSecondSpan : 0));
    shareSwitch->setOn(unitShared);
    descTextView->setText(unitDesc.value_or(std::string()));
    updateActionsInfo();
}

void KSWarnUnitEditTableViewController::updateActionsInfo() {
    const int n = dashBoard && dashBoard->actions ? static_cast<int>(dashBoard->actions->size()) : 0;
    if (warnActionsLabel) warnActionsLabel->setText(ui::format("KSWarnUnitActionsCellFormat", n));
}

std::optional<std::string> KSWarnUnitEditTableViewController::updateUIToData() {
    if (auto fault = checkSpan(checkSecondTextField->text(), "WarnCheckSecondError_Null",
                               "WarnCheckSecondError_Regule", "WarnCheckSecondError_FuShu"))
        return fault;
    if (auto fault = checkSpan(sameWarnSecondTextField->text(), "WarnTishiCheckSecondError_Null",
                               "WarnTishiCheckSecondError_Regule", "WarnTishiCheckSecondError_FuShu"))
        return fault;
    unitTitle = titleTextField->text();
    unitDesc = descTextView->text();
    unitShared = shareSwitch->isOn();
    if (dashBoard) {
        dashBoard->checkSecond = StaticTools::intValue(*checkSecondTextField->text());
        dashBoard->warnSecondSpan = StaticTools::intValue(*sameWarnSecondTextField->text());
    }
    return std::nullopt;
}

void KSWarnUnitEditTableViewController::cancelTextEditStatus() {
    KSFormTableController::cancelTextEditStatus();
    if (descTextView) descTextView->resignFirstResponder();
}

void KSWarnUnitEditTableViewController::onDescFinishBtnClick() { descTextView->resignFirstResponder(); }

void KSWarnUnitEditTableViewController::didSelectRow(int row) {
    auto parent = parentController.lock();
    auto nav = parent ? parent->navigationController() : nullptr;
    if (!nav) return;
    auto me = std::dynamic_pointer_cast<KSWarnUnitEditTableViewController>(shared_from_this());
    if (row == kRowVehicleType) {
        auto screen =
            ui::Scenes::shared().instantiateAs<KSVehicleBrandController>("mgr_vehicle", "KSVehicleBrandController");
        if (!screen) return;
        screen->selDelegate = std::static_pointer_cast<KSVehicleTypeSelDelegate>(me);
        screen->rootLevelController = parent;
        nav->pushViewController(screen, true);
    } else if (row == kRowActions) {
        auto screen = ui::Scenes::shared().instantiateAs<KSWarnUnitActionsEditViewController>(
            "mgr_warn", "KSWarnUnitActionsEditViewController");
        if (!screen) return;
        screen->dashBoard = dashBoard;
        std::weak_ptr<KSWarnUnitEditTableViewController> weak = me;
        screen->updateNotifyTarget = me;
        screen->updateNotifySEL = [weak] {
            if (auto s = weak.lock()) s->actionUpdated();
        };
        nav->pushViewController(screen, true);
    }
}

void KSWarnUnitEditTableViewController::seledVehicleType(uint32_t typeId) {
    unitVehicleType = typeId;
    vehicleTypeLabel->setText(KSDiagServices::shared().getVehicleTypeDesc(typeId));
}
