#include "ui/diagnosis/KSDiagTraceUnitEditTableViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StringFormat.h"
#include "ui/account/KSVehicleBrandController.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSDiagTraceUnitEditCheckItemSelViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditRootCondViewController.h"
#include "ui/shell/StaticTools.h"

namespace {
constexpr double kValueX = 110;
constexpr double kDescRowHeight = 120;

int leafCount(const std::shared_ptr<DEZUVDiagTraceCond>& c) {
    return c && c->leafConds ? static_cast<int>(c->leafConds->size()) : 0;
}
}  // namespace

void KSDiagTraceUnitEditTableViewController::buildRows() {
    titleTextField = addFieldRow("KSDiagTraceUnitEdit_Title");
    std::weak_ptr<ui::TextField> weakTitle = titleTextField;
    titleTextField->setOnReturn(ui::Action(std::weak_ptr<ui::ViewController>(weak_from_this()), [weakTitle] {
        if (auto f = weakTitle.lock()) f->resignFirstResponder();
    }));
    checkItemLabel = addLabelRow("KSDiagTraceUnitEdit_CheckItems");
    beginCondLabel = addLabelRow("KSDiagTraceUnitEdit_BeginCond");
    endCondLabel = addLabelRow("KSDiagTraceUnitEdit_EndCond");
    vehicleTypeLabel = addLabelRow("KSDiagTraceUnitEdit_VehicleType");

    auto share = std::make_shared<ui::TableViewCell>();
    share->setSelectionColor(std::nullopt);
    share->textLabel()->setText(local("KSDiagTraceUnitEdit_Share"));
    shareSwitch = std::make_shared<ui::Switch>(ui::Rect(ui::Screen::kWidth - 66, 6, 51, 31));
    share->contentView()->addSubview(shareSwitch);
    addCellRow(share);

    auto desc = std::make_shared<ui::TableViewCell>();
    desc->setSelectionColor(std::nullopt);
    auto caption = std::make_shared<ui::Label>(ui::Rect(15, 0, kValueX - 15, 44));
    caption->setText(local("KSDiagTraceUnitEdit_Desc"));
    desc->contentView()->addSubview(caption);
    descTextView = std::make_shared<KSDiagDescTextView>(
        ui::Rect(kValueX, 8, ui::Screen::kWidth - kValueX - 15, kDescRowHeight - 16));
    descTextView->setFont(ui::Font::system(15));
    desc->contentView()->addSubview(descTextView);
    descFinishBtn = std::make_shared<ui::Button>(ui::Rect(15, 50, 60, 30));
    descFinishBtn->setTitle(local("btn_finish"));
    descFinishBtn->setTitleColor(ui::Color::accent());
    descFinishBtn->setHidden(true);
    std::weak_ptr<KSDiagTraceUnitEditTableViewController> weak =
        std::dynamic_pointer_cast<KSDiagTraceUnitEditTableViewController>(shared_from_this());
    descFinishBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                                 if (auto s = weak.lock()) s->descFinishBtnClick();
                             }));
    std::weak_ptr<ui::Button> weakBtn = descFinishBtn;
    descTextView->onEditingChanged = [weakBtn](bool editing) {
        if (auto b = weakBtn.lock()) b->setHidden(!editing);
    };
    desc->contentView()->addSubview(descFinishBtn);
    addCellRow(desc, kDescRowHeight);
}

void KSDiagTraceUnitEditTableViewController::updateDataToUI() {
    if (!isViewLoaded()) view();
    auto trace = dashBoard ? dashBoard->traceDB : nullptr;
    titleTextField->setText(unitTitle);
    const int items = trace && trace->checkItems ? static_cast<int>(trace->checkItems->size()) : 0;
    checkItemLabel->setText(ui::format("KSDiagTraceUnitEditCheckItemStat_Format", items));
    beginCondLabel->setText(ui::format("KSDiagTraceUnitEditBeginCondStat_Format", leafCount(trace ? trace->beginCond : nullptr)));
    endCondLabel->setText(ui::format("KSDiagTraceUnitEditEndCondStat_Format", leafCount(trace ? trace->endCond : nullptr)));
    vehicleTypeLabel->setText(KSDiagServices::shared().getVehicleTypeDesc(unitVehicleType));
    shareSwitch->setOn(unitShared);
    descTextView->setText(unitDesc.value_or(std::string()));
}

std::optional<std::string> KSDiagTraceUnitEditTableViewController::updateDataToData() {
    unitTitle = titleTextField->text();
    unitDesc = descTextView->text();
    unitShared = shareSwitch->isOn();
    return std::nullopt;
}

void KSDiagTraceUnitEditTableViewController::cancelTextEditStatus() {
    KSFormTableController::cancelTextEditStatus();
    if (descTextView) descTextView->resignFirstResponder();
}

void KSDiagTraceUnitEditTableViewController::descFinishBtnClick() { descTextView->resignFirstResponder(); }

void KSDiagTraceUnitEditTableViewController::didSelectRow(int row) {
    cancelEditStatus();
    if (row < kRowCheckItems || row > kRowVehicleType) return;
    // What was typed stays when the editor shows again.
    updateUIToData();
    auto parent = parentController.lock();
    auto nav = parent ? parent->navigationController() : nullptr;
    auto trace = dashBoard ? dashBoard->traceDB : nullptr;
    if (!nav || !trace) return;
    auto me = std::dynamic_pointer_cast<KSDiagTraceUnitEditTableViewController>(shared_from_this());
    std::shared_ptr<ui::ViewController> next;
    if (row == kRowCheckItems) {
        auto picker = ui::Scenes::shared().instantiateAs<KSDiagTraceUnitEditCheckItemSelViewController>(
            "mgr_diag", "KSDiagTraceUnitEditCheckItemSelViewController");
        if (!picker) return;
        picker->delegate = std::static_pointer_cast<KSDiagTraceUnitEditCheckItemSelViewControllerDelegate>(me);
        picker->selModeKind = 1;
        if (trace->checkItems) picker->rawSeledItemIds = *trace->checkItems;
        next = picker;
    } else if (row == kRowBeginCond || row == kRowEndCond) {
        auto screen = ui::Scenes::shared().instantiateAs<KSDiagTraceUnitEditRootCondViewController>(
            "mgr_diag", "KSDiagTraceUnitEditRootCondViewController");
        if (!screen) return;
        screen->delegate = std::static_pointer_cast<KSDiagTraceUnitEditRootCondViewControllerDelegate>(me);
        auto& cond = row == kRowBeginCond ? trace->beginCond : trace->endCond;
        if (!cond) cond = std::make_shared<DEZUVDiagTraceCond>();
        screen->rawtraceCond = cond;
        next = screen;
    } else {
        auto brand = ui::Scenes::shared().instantiateAs<KSVehicleBrandController>("mgr_vehicle", "KSVehicleBrandController");
        if (!brand) return;
        brand->selDelegate = std::static_pointer_cast<KSVehicleTypeSelDelegate>(me);
        brand->rootLevelController = parent;
        next = brand;
    }
    nav->pushViewController(next, true);
}

void KSDiagTraceUnitEditTableViewController::seledVehicleType(uint32_t typeId) {
    unitVehicleType = typeId;
    vehicleTypeLabel->setText(KSDiagServices::shared().getVehicleTypeDesc(typeId));
}

void KSDiagTraceUnitEditTableViewController::diagTraceUnitEditCheckItemSelViewControllerSeledItems(
    KSDiagTraceUnitEditCheckItemSelViewController&, const std::vector<uint32_t>& itemIds) {
    if (!dashBoard || !dashBoard->traceDB) return;
    dashBoard->traceDB->checkItems = std::make_shared<std::vector<uint32_t>>(itemIds);
    dashBoard->traceDB->checkItemsShowed = std::make_shared<std::vector<uint32_t>>(itemIds.size(), 1u);
    updateDataToUI();
}

void KSDiagTraceUnitEditTableViewController::diagTraceUnitEditRootCondViewControllerCondUpdated(
    KSDiagTraceUnitEditRootCondViewController&, const std::shared_ptr<DEZUVDiagTraceCond>&) {
    updateDataToUI();
}
