#include "ui/diagnosis/KSDiagModeUnitEditTableViewController.h"

#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StringFormat.h"
#include "platform/ui/NavigationController.h"
#include "ui/account/KSVehicleBrandController.h"
#include "ui/diagnosis/KSDiagModeUnitEditBeginCondViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditCheckItemsViewController.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/shell/StaticTools.h"

namespace {
constexpr double kValueX = 110;
constexpr double kDescRowHeight = 120;
}  // namespace

void KSDiagModeUnitEditTableViewController::buildRows() {
    titleTextField = addFieldRow("KSDiagModeUnitEdit_Title");
    std::weak_ptr<ui::TextField> weakTitle = titleTextField;
    titleTextField->setOnReturn(ui::Action(std::weak_ptr<ui::ViewController>(weak_from_this()), [weakTitle] {
        if (auto f = weakTitle.lock()) f->resignFirstResponder();
    }));

    itemStateLabel = addLabelRow("KSDiagModeUnitEdit_CheckItems");

    beginCondTitleLabel = addLabelRow("KSDiagModeUnitEdit_StartCond");
    const ui::Rect value = beginCondTitleLabel->frame();
    beginCondTitleWithParamLabel = std::make_shared<ui::Label>(ui::Rect(value.x(), 0, value.width() - 70, 44));
    beginCondParamLabel = std::make_shared<ui::Label>(ui::Rect(value.maxX() - 70, 0, 70, 44));
    beginCondParamLabel->setAlignment(ui::TextAlignment::Right);
    lastCell()->contentView()->addSubview(beginCondTitleWithParamLabel);
    lastCell()->contentView()->addSubview(beginCondParamLabel);

    vehicleTypeLabel = addLabelRow("KSDiagModeUnitEdit_VehicleType");

    auto share = std::make_shared<ui::TableViewCell>();
    share->setSelectionColor(std::nullopt);
    share->textLabel()->setText(local("KSDiagModeUnitEdit_Share"));
    shareSwitch = std::make_shared<ui::Switch>(ui::Rect(ui::Screen::kWidth - 66, 6, 51, 31));
    share->contentView()->addSubview(shareSwitch);
    addCellRow(share);

    auto desc = std::make_shared<ui::TableViewCell>();
    desc->setSelectionColor(std::nullopt);
    auto caption = std::make_shared<ui::Label>(ui::Rect(15, 0, kValueX - 15, 44));
    caption->setText(local("KSDiagModeUnitEdit_Desc"));
    desc->contentView()->addSubview(caption);
    descTextView = std::make_shared<KSDiagDescTextView>(
        ui::Rect(kValueX, 8, ui::Screen::kWidth - kValueX - 15, kDescRowHeight - 16));
    descTextView->setFont(ui::Font::system(15));
    desc->contentView()->addSubview(descTextView);
    descFinishBtn = std::make_shared<ui::Button>(ui::Rect(15, 50, 60, 30));
    descFinishBtn->setTitle(local("btn_finish"));
    descFinishBtn->setTitleColor(ui::Color::accent());
    descFinishBtn->setHidden(true);
    std::weak_ptr<KSDiagModeUnitEditTableViewController> weak =
        std::dynamic_pointer_cast<KSDiagModeUnitEditTableViewController>(shared_from_this());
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

void KSDiagModeUnitEditTableViewController::updateDataToUI() {
    if (!isViewLoaded()) view();
    titleTextField->setText(unitTitle);
    descTextView->setText(unitDesc.value_or(std::string()));
    shareSwitch->setOn(unitShared);
    vehicleTypeLabel->setText(KSDiagServices::shared().getVehicleTypeDesc(unitVehicleType));
    auto mode = dashBoard ? dashBoard->modeDB : nullptr;
    const int items = mode && mode->checkItems ? static_cast<int>(mode->checkItems->size()) : 0;
    itemStateLabel->setText(ui::format("KSDiagModeUnitEditStatCheckItemFormatter", items));
    const int cond = mode ? mode->startCond : 0;
    const bool withParam = cond == 2 || cond == 3;
    if (withParam) {
        beginCondTitleWithParamLabel->setText(
            local(cond == 2 ? "DEZUV_DMUSC_ConnectStartedTime" : "DEZUV_DMUSC_ConnectLoop"));
        beginCondParamLabel->setText(std::to_string(static_cast<int>(mode->startParam)) + local("Second"));
    } else {
        const char* key = cond == 1 ? "DEZUV_DMUSC_ConnectStarted" : cond == 4 ? "DEZUV_DMUSC_ExistTC"
                                                                  : cond == 5 ? "DEZUV_DMUSC_Manual"
                                                                              : nullptr;
        beginCondTitleLabel->setText(key ? local(key) : std::string());
    }
    beginCondTitleWithParamLabel->setHidden(!withParam);
    beginCondParamLabel->setHidden(!withParam);
    beginCondTitleLabel->setHidden(withParam);
}

std::optional<std::string> KSDiagModeUnitEditTableViewController::updateDataToData() {
    unitTitle = titleTextField->text();
    unitDesc = descTextView->text();
    unitShared = shareSwitch->isOn();
    return std::nullopt;
}

void KSDiagModeUnitEditTableViewController::cancelTextEditStatus() {
    KSFormTableController::cancelTextEditStatus();
    if (descTextView) descTextView->resignFirstResponder();
}

void KSDiagModeUnitEditTableViewController::onDescFinishBtnClick() { descTextView->resignFirstResponder(); }

void KSDiagModeUnitEditTableViewController::didSelectRow(int row) {
    cancelEditStatus();
    updateDataToData();
    auto parent = parentController.lock();
    auto nav = parent ? parent->navigationController() : nullptr;
    if (!nav) return;
    auto me = std::dynamic_pointer_cast<KSDiagModeUnitEditTableViewController>(shared_from_this());
    auto mode = dashBoard ? dashBoard->modeDB : nullptr;
    std::shared_ptr<ui::ViewController> next;
    if (row == kRowCheckItems) {
        auto screen = ui::Scenes::shared().instantiateAs<KSDiagModeUnitEditCheckItemsViewController>(
            "mgr_diag", "KSDiagModeUnitEditCheckItemsViewController");
        if (!screen) return;
        screen->delegate = std::static_pointer_cast<KSDiagModeUnitEditCheckItemsViewControllerDelegate>(me);
        if (mode) mode->getAlreadSeledRootItemIds(&screen->alreadedSel.rootIds, &screen->alreadedSel.leafIds);
        next = screen;
    } else if (row == kRowStartCond) {
        auto screen = ui::Scenes::shared().instantiateAs<KSDiagModeUnitEditBeginCondViewController>(
            "mgr_diag", "KSDiagModeUnitEditBeginCondViewController");
        if (!screen) return;
        screen->delegate = std::static_pointer_cast<KSDiagModeUnitEditBeginCondViewControllerDelegate>(me);
        if (mode) {
            screen->startCond = mode->startCond;
            screen->startParam = static_cast<int>(mode->startParam);
        }
        next = screen;
    } else if (row == kRowVehicleType) {
        auto screen =
            ui::Scenes::shared().instantiateAs<KSVehicleBrandController>("mgr_vehicle", "KSVehicleBrandController");
        if (!screen) return;
        screen->selDelegate = std::static_pointer_cast<KSVehicleTypeSelDelegate>(me);
        screen->rootLevelController = parent;
        next = screen;
    }
    if (next) nav->pushViewController(next, true);
}

void KSDiagModeUnitEditTableViewController::seledVehicleType(uint32_t typeId) {
    unitVehicleType = typeId;
    vehicleTypeLabel->setText(KSDiagServices::shared().getVehicleTypeDesc(typeId));
}

void KSDiagModeUnitEditTableViewController::diagModeUnitEditCheckItemsViewControllerSeled(
    KSDiagModeUnitEditCheckItemsViewController*, const KSDiagCheckIds& chosen) {
    if (dashBoard && dashBoard->modeDB) dashBoard->modeDB->setRootItemIds(chosen.rootIds, chosen.leafIds);
    updateDataToUI();
}

void KSDiagModeUnitEditTableViewController::diagModeUnitEditBeginCondViewControllerUpdated(
    KSDiagModeUnitEditBeginCondViewController*, int startCond, int startParam) {
    if (dashBoard && dashBoard->modeDB) {
        dashBoard->modeDB->startCond = startCond;
        dashBoard->modeDB->startParam = static_cast<uint32_t>(startParam);
    }
    updateDataToUI();
}
