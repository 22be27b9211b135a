/*
 * Shows the local skins and lets the user delete them, with the bar's right button switching
 * between delete and finish. The list is read once on construction, and after that commitDelete
 * keeps it in step with the core by removing a row only when the core has removed the skin. The
 * current skin's id is noted in viewDidLoad; goBack looks for it among the remaining skins and
 * picks a replacement if it is missing. At least one skin must stay, which both canEditRow and
 * commitDelete check.
 */
#include "ui/instruments/KSVISkinMgrViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/NavigationController.h"
#include "ui/instruments/KSMeterServices.h"
#include "ui/instruments/KSVICells.h"
#include "ui/instruments/KSVIPageController.h"
#include "ui/instruments/KSVISkinSelViewController.h"
#include "ui/instruments/KSVITabServices.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

namespace {
// The bar's right button with other pictures and another action.
void switchRightButton(ui::Button& button, const char* normal, const char* selected,
                       const std::weak_ptr<KSVISkinMgrViewController>& weak, void (KSVISkinMgrViewController::*fn)()) {
    button.setImage(ui::ImageStore::shared().image(normal), ui::StateNormal);
    button.setImage(ui::ImageStore::shared().image(selected), ui::StateSelected);
    // The old action has to go first: if both stayed, one tap would run goDelete and
    // goDeleteFinish together and the editing mode would not hold.
    button.removeAllActions();
    button.addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak, fn] {
                         if (auto s = weak.lock()) ((*s).*fn)();
                     }));
}
}  // namespace

KSVISkinMgrViewController::KSVISkinMgrViewController() : skinDatas(KSVIReadLocalSkins()) {}

void KSVISkinMgrViewController::loadView() {
    KSVIBuildListPage(*this, &myNaviBarView, &unitTableVIew);
    KSVIRegisterTitleCell(*unitTableVIew, "UnitCell");
}

void KSVISkinMgrViewController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSVISkinMgrViewController>(shared_from_this());
    std::weak_ptr<KSVISkinMgrViewController> weak = me;
    auto bar = KSNaviBarView::createWithTitle(StaticTools::getUILocalString("KSVISkinSelViewController_title"),
                                              {"btn_return_common", "btn_return_pressed", me,
                                               [weak] {
                                                   if (auto s = weak.lock()) s->goBack();
                                               }},
                                              {"btn_delete_normal", "btn_delete_pressed", me, [weak] {
                                                   if (auto s = weak.lock()) s->goDelete();
                                               }});
    // Kept weakly, as myNaviBarView holds the bar as its subview; goDelete and goDeleteFinish
    // reach the right button through it.
    naviBarView = bar;
    myNaviBarView->setFrame(bar->frame());
    myNaviBarView->addSubview(bar);
    // Read once and not refreshed by a deletion, so goBack can still tell which skin was current
    // when the page opened.
    curUuid = KSMeterServices::shared().curVISkin();
    unitTableVIew->setDataSource(me);
    unitTableVIew->setDelegate(me);
    unitTableVIew->reloadData();
}

// Entering editing mode turns the delete button into a finish button whose action is
// goDeleteFinish, which in turn restores the delete button.
void KSVISkinMgrViewController::goDelete() {
    unitTableVIew->setEditing(true);
    std::weak_ptr<KSVISkinMgrViewController> weak =
        std::dynamic_pointer_cast<KSVISkinMgrViewController>(shared_from_this());
    if (auto bar = naviBarView.lock())
        switchRightButton(*bar->rightBtn(), "btn_finish_normal", "btn_finish_pressed", weak, &KSVISkinMgrViewController::goDeleteFinish);
}

void KSVISkinMgrViewController::goDeleteFinish() {
    unitTableVIew->setEditing(false);
    std::weak_ptr<KSVISkinMgrViewController> weak =
        std::dynamic_pointer_cast<KSVISkinMgrViewController>(shared_from_this());
    if (auto bar = naviBarView.lock())
        switchRightButton(*bar->rightBtn(), "btn_delete_normal", "btn_delete_pressed", weak, &KSVISkinMgrViewController::goDelete);
}

void KSVISkinMgrViewController::goBack() {
    // The selector is foreign code that may release this page, while the navigation controller is
    // still needed below.
    auto keep = shared_from_this();
    bool listed = false;
    // With skins A, B and C and B current, deleting B leaves A and C: no id matches, so A at index
    // 0 becomes current. Deleting A or C instead leaves B listed and changes nothing. A current id
    // that was not in the list from the start also counts as missing.
    for (auto& skin : skinDatas) listed = listed || skin->uuid == curUuid;
    if (!listed) {
        // A living target with a selector takes over the change and gets index 0, the first
        // remaining skin; otherwise the page sets that skin itself, provided there is one.
        if (seledTarget.lock() && seledSelector)
            seledSelector(0);
        else if (!skinDatas.empty() && !KSVITabServices::shared().setCurVISkin(skinDatas.front()->uuid))
            KSVIPageController::alertKey("DEZUV_Ret_failed");  // the page goes; the skin in use stays as stored
    }
    if (auto nav = navigationController()) nav->popViewController(true);
}

int KSVISkinMgrViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(skinDatas.size()); }

std::shared_ptr<ui::TableViewCell> KSVISkinMgrViewController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(skinDatas.size())) return nullptr;
    auto cell = table.dequeueReusableCell("UnitCell");
    KSVISetCellText(*cell, 100, skinDatas[ip.row]->title.value_or(""));
    return cell;
}

// Once a single skin is left, no row can be edited.
bool KSVISkinMgrViewController::canEditRow(ui::TableView&, ui::IndexPath) { return skinDatas.size() > 1; }

void KSVISkinMgrViewController::commitDelete(ui::TableView& table, ui::IndexPath ip) {
    // The count is checked again here, because the list may have shrunk since the table asked
    // canEditRow.
    if (skinDatas.size() <= 1 || ip.row < 0 || ip.row >= static_cast<int>(skinDatas.size())) return;
    // A deletion the core refuses keeps its row: the skin is still there.
    if (!KSVITabServices::shared().removeSkin(skinDatas[ip.row]->uuid)) {
        StaticTools::showAlertWithTitle(StaticTools::getUILocalString("DEZUV_Ret_failed"), "",
                                        StaticTools::getUILocalString("btn_sure"));
        return;
    }
    // The data shrinks before the table is told, so numberOfRows already gives the new count
    // during the row deletion: three skins become two, then the row goes.
    skinDatas.erase(skinDatas.begin() + ip.row);
    table.deleteRows({ip}, true);
}
