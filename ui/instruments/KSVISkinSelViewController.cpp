/*
 * Shows the local skins as a list and hands the tapped row's index to the selector, then pops the
 * page. A row's index doubles as the skin's index in the core, so skinDatas is replaced as a whole
 * and never sorted or filtered. The download button pushes a search page with this page as its
 * delegate; when that page reports an addition, the list is read again. KSVIReadLocalSkins does
 * the reading here and for the skin manager.
 */
#include "ui/instruments/KSVISkinSelViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "ui/diagnosis/KSUnitSearchViewController.h"
#include "ui/instruments/KSVICells.h"
#include "ui/instruments/KSVITabServices.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/KSScreenParts.h"
#include "ui/shell/StaticTools.h"

std::vector<std::shared_ptr<DOZERUZSkinIdxInfo>> KSVIReadLocalSkins() {
    auto& t = KSVITabServices::shared();
    std::vector<std::shared_ptr<DOZERUZSkinIdxInfo>> skins;
    // The count is taken once before the loop; with no facade running it is 0 and the result is
    // empty.
    const int n = t.getSkinCnt();
    for (int i = 0; i < n; ++i) {
        auto info = std::make_shared<DOZERUZSkinIdxInfo>();
        // An unreadable entry keeps its row, so rows and indexes stay in step.
        t.getSkinIdxInfo(info.get(), i);
        skins.push_back(std::move(info));
    }
    return skins;
}

KSVISkinSelViewController::KSVISkinSelViewController() : skinDatas(KSVIReadLocalSkins()) {}

void KSVISkinSelViewController::loadView() {
    KSVIBuildListPage(*this, &myNaviBarView, &unitTableView);
    KSVIRegisterTitleCell(*unitTableView, "UnitCell");
    ui::Rect f = unitTableView->frame();
    // Frees a strip of 50 under the table for the button: a gap of 6, the button's 38 and 6 left
    // over. If the table ended at 500, it now ends at 450 and the button spans 456 to 494.
    f.size.height -= 50;
    unitTableView->setFrame(f);
    // Drawn as the pages' other full-width buttons: white on the form
    // buttons' blue reads clearly, where a plain title on the accent did not.
    downloadButton = KSScreenParts::makeButton(ui::Rect(20, f.origin.y + f.size.height + 6, ui::Screen::kWidth - 40, 38),
                                               "KSVISkinSelViewController_download", ui::Color::rgb255(41, 128, 185));
    view()->addSubview(downloadButton);
}

void KSVISkinSelViewController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSVISkinSelViewController>(shared_from_this());
    std::weak_ptr<KSVISkinSelViewController> weak = me;
    auto bar = KSNaviBarView::createWithTitleLeft(StaticTools::getUILocalString("KSVISkinSelViewController_title"),
                                                  {"btn_return_common", "btn_return_pressed", me, [weak] {
                                                       if (auto s = weak.lock()) s->goBack();
                                                   }});
    myNaviBarView->setFrame(bar->frame());
    myNaviBarView->addSubview(bar);
    // The page owns the button, so the action holds the page weakly to avoid a cycle.
    downloadButton->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                                  if (auto s = weak.lock()) s->onDownload();
                              }));
    unitTableView->setDataSource(me);
    unitTableView->setDelegate(me);
    unitTableView->reloadData();
}

void KSVISkinSelViewController::goBack() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

void KSVISkinSelViewController::onDownload() {
    auto nav = navigationController();
    auto store = ui::Scenes::shared().instantiateAs<KSUnitSearchViewController>("DownLoad", "KSUnitSearchViewController");
    // Without a navigation controller or a registered scene the tap does nothing.
    if (!nav || !store) return;
    // Set before the push, so that the search page can report additions from the moment it
    // appears.
    store->delegate = std::dynamic_pointer_cast<KSUnitSearchViewControllerDelegate>(shared_from_this());
    store->setSearchKind(1);
    nav->pushViewController(store, true);
}

void KSVISkinSelViewController::unitAddedInSearchViewController(KSUnitSearchViewController&) {
    // One visit may add several skins: the rows follow the local list again,
    // so that a row's index still names its own skin.
    skinDatas = KSVIReadLocalSkins();
    // The row count may have changed with skinDatas, so the table must ask for everything again.
    unitTableView->reloadData();
}

int KSVISkinSelViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(skinDatas.size()); }

std::shared_ptr<ui::TableViewCell> KSVISkinSelViewController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    // Guards the vector access below against a row outside the current list.
    if (ip.row < 0 || ip.row >= static_cast<int>(skinDatas.size())) return nullptr;
    auto cell = table.dequeueReusableCell("UnitCell");
    KSVISetCellText(*cell, 100, skinDatas[ip.row]->title.value_or(""));
    return cell;
}

void KSVISkinSelViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    // The selector may release the owner's reference to this page, and goBack() still runs on it.
    auto keep = shared_from_this();
    // Tapping the third row passes 2. The weak target serves only as a sign of life: once it is
    // gone the selector is not called, but the page still closes.
    if (seledTarget.lock() && seledSelector) seledSelector(ip.row);
    goBack();
}
