/*
 * Lists the catalogue's brands and leads on to the types of the one touched. pushFrom creates the
 * screen and gives it the delegate and the screen to return to; didSelectRow hands both on to the
 * type controller, which gets the brand as well. Rows are read from the account services on
 * demand, through one shared record that is cleared before each read.
 */
#include "ui/account/KSVehicleBrandController.h"

#include <algorithm>

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "ui/account/KSAccountServices.h"
#include "ui/account/KSVehicleTypeController.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

void KSVehicleBrandController::loadView() {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::kWidth, ui::Screen::kHeight));
    v->setBackgroundColor(ui::Color::white());
    setView(v);
    titleView = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::kWidth, 64));
    titleView->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    tableView = std::make_shared<ui::TableView>(ui::Rect(0, 64, ui::Screen::kWidth, ui::Screen::kHeight - 64));
    tableView->setRowHeight(50);
    tableView->registerCell("vehicle_brand", [] {
        auto cell = std::make_shared<ui::TableViewCell>("vehicle_brand");
        // In a row 50 high, the 40 by 40 picture leaves 5 above and below. cellForRow finds the
        // two views again by their tags, 100 and 101, so these must match there.
        auto pic = std::make_shared<ui::ImageView>(ui::Rect(10, 5, 40, 40));
        pic->setTag(100);
        cell->contentView()->addSubview(pic);
        auto name = std::make_shared<ui::Label>(ui::Rect(60, 0, 240, 50));
        name->setTag(101);
        cell->contentView()->addSubview(name);
        return cell;
    });
    v->addSubview(tableView);
    // Added after the table, so the title strip is drawn above it.
    v->addSubview(titleView);
}

void KSVehicleBrandController::viewDidLoad() {
    m_vehicleType.clear();
    std::weak_ptr<KSVehicleBrandController> weak =
        std::dynamic_pointer_cast<KSVehicleBrandController>(shared_from_this());
    auto bar = KSNaviBarView::createWithTitleLeft(StaticTools::getUILocalString("KSVehicleBrandController_title"),
                                                  {"btn_return_common", "btn_return_pressed", weak.lock(), [weak] {
                                                       if (auto s = weak.lock()) s->goBack();
                                                   }});
    titleView->setFrame(bar->frame());
    titleView->addSubview(bar);
    tableView->setDataSource(weak.lock());
    tableView->setDelegate(weak.lock());
    tableView->reloadData();
}

void KSVehicleBrandController::pushFrom(const std::shared_ptr<ui::ViewController>& parent,
                                        const std::weak_ptr<KSVehicleTypeSelDelegate>& delegate) {
    auto nav = parent ? parent->navigationController() : nullptr;
    auto brand = ui::Scenes::shared().instantiateAs<KSVehicleBrandController>("mgr_vehicle", "KSVehicleBrandController");
    // Without a navigation controller or a screen nothing is opened, and the delegate is not told.
    if (!nav || !brand) return;
    // Both are set before the push, so they are in place before a row can be touched. They are
    // weak references: an open picker does not keep the form alive.
    brand->selDelegate = delegate;
    brand->rootLevelController = parent;
    nav->pushViewController(brand, true);
}

void KSVehicleBrandController::goBack() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

int KSVehicleBrandController::numberOfRows(ui::TableView&, int) {
    // A negative count is shown as an empty list.
    return std::max(0, KSAccountServices::shared().getVehicleTypeBrandCnt());
}

std::shared_ptr<ui::TableViewCell> KSVehicleBrandController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    // Cleared so that a brand without a name or picture cannot show those of the row read before
    // it.
    m_vehicleType.clear();
    auto cell = table.dequeueReusableCell("vehicle_brand");
    KSAccountServices::shared().getVehicleTypeBrandAtIdx(m_vehicleType, ip.row);
    if (auto pic = std::dynamic_pointer_cast<ui::ImageView>(cell->viewWithTag(100))) {
        const std::string path = m_vehicleType.picFilePath.value_or("");
        // Cells are reused, so a brand without a picture must set an empty image, or the previous
        // brand's would stay.
        pic->setImage(path.empty() ? ui::Image() : ui::Image::fromPNG(path));
    }
    if (auto name = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(101)))
        name->setText(m_vehicleType.name.value_or(""));
    return cell;
}

void KSVehicleBrandController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    // The shared record holds whichever row was drawn last, not the touched one, so the brand is
    // read again by its index.
    m_vehicleType.clear();
    KSAccountServices::shared().getVehicleTypeBrandAtIdx(m_vehicleType, ip.row);
    auto next = ui::Scenes::shared().instantiateAs<KSVehicleTypeController>("mgr_vehicle", "KSVehicleTypeController");
    auto nav = navigationController();
    if (!next || !nav) return;
    next->rootLevelController = rootLevelController;
    next->selDelegate = selDelegate;
    next->parentBrand = m_vehicleType;
    nav->pushViewController(next, true);
}
