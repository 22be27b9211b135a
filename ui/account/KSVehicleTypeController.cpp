/*
 * Shows a two-level catalogue, groups and their types, as one flat table and reports the chosen
 * entry's id. The row arithmetic rests on groupTypeCounts(): each group takes one header row plus
 * one row per type. fillGroupAndType() turns a row into a catalogue entry in m_vehicleType, which
 * both drawing and selection read right afterwards. parentBrand must be set before the table
 * loads, as every query starts from its typeID.
 */
#include "ui/account/KSVehicleTypeController.h"

#include <algorithm>

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/account/KSAccountServices.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

void KSVehicleTypeController::loadView() {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::kWidth, ui::Screen::kHeight));
    v->setBackgroundColor(ui::Color::white());
    setView(v);
    titleView = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::kWidth, 64));
    titleView->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    typeTableView = std::make_shared<ui::TableView>(ui::Rect(0, 64, ui::Screen::kWidth, ui::Screen::kHeight - 64));
    typeTableView->setRowHeight(44);
    typeTableView->registerCell("vehicle_group", [] {
        auto cell = std::make_shared<ui::TableViewCell>("vehicle_group");
        cell->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
        auto name = std::make_shared<ui::Label>(ui::Rect(10, 0, 300, 44));
        name->setTag(100);
        cell->contentView()->addSubview(name);
        return cell;
    });
    typeTableView->registerCell("vehicle_type", [] {
        auto cell = std::make_shared<ui::TableViewCell>("vehicle_type");
        auto name = std::make_shared<ui::Label>(ui::Rect(30, 0, 280, 44));
        name->setTag(101);
        cell->contentView()->addSubview(name);
        return cell;
    });
    v->addSubview(typeTableView);
    v->addSubview(titleView);
}

void KSVehicleTypeController::viewDidLoad() {
    m_vehicleType.clear();
    // The button's callback holds the controller weakly, so the bar inside its view does not keep
    // it alive.
    std::weak_ptr<KSVehicleTypeController> weak = std::dynamic_pointer_cast<KSVehicleTypeController>(shared_from_this());
    auto bar = KSNaviBarView::createWithTitleLeft(StaticTools::getUILocalString("KSVehicleTypeController_title"),
                                                  {"btn_return_common", "btn_return_pressed", weak.lock(), [weak] {
                                                       if (auto s = weak.lock()) s->goBack();
                                                   }});
    titleView->setFrame(bar->frame());
    titleView->addSubview(bar);
    typeTableView->setDataSource(weak.lock());
    typeTableView->setDelegate(weak.lock());
    typeTableView->reloadData();
}

void KSVehicleTypeController::goBack() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

// Asks the catalogue anew on every call, so the row methods keep no counts that could go stale, at
// the price of one pass over the groups each time.
std::vector<int> KSVehicleTypeController::groupTypeCounts() {
    auto& services = KSAccountServices::shared();
    const int groups = services.getVehicleTypeGroupCntByBrandId(parentBrand.typeID);
    std::vector<int> counts;
    DEZUVVehicleType group;
    for (int g = 0; g < groups; ++g) {
        group.clear();
        services.getVehicleTypeGroupByBrandId(group, parentBrand.typeID, g);
        // A negative count becomes 0: the group keeps its header row and the row sums stay right.
        counts.push_back(std::max(0, services.getVehicleTypeCntByGroupId(group.typeID)));
    }
    return counts;
}

int KSVehicleTypeController::getGroupTypeIdx(int row) {
    const auto counts = groupTypeCounts();
    // start is the row of the group's first type. With counts {3, 2}, rows 0 to 3 are below 1 + 3
    // and give group 0; start then becomes 5, and rows 4 to 6 give group 1.
    int start = 1;
    for (size_t g = 0; g < counts.size(); ++g) {
        if (row < start + counts[g]) return static_cast<int>(g);
        start += counts[g] + 1;
    }
    return 0;
}

int KSVehicleTypeController::getTypeIdx(int row) {
    const auto counts = groupTypeCounts();
    if (counts.empty()) return 0;
    // end is the row just past the current group. With counts {3, 2} it is 4, then 7: row 0 gives
    // 0 + 3 - 4 = -1, row 3 gives 2, row 4 gives 4 + 2 - 7 = -1 and row 6 gives 1.
    int end = 1 + counts[0];
    for (size_t g = 0; g < counts.size(); ++g) {
        if (row < end) return row + counts[g] - end;
        if (g + 1 < counts.size()) end += 1 + counts[g + 1];
    }
    return 0;
}

int KSVehicleTypeController::numberOfRows(ui::TableView&, int) {
    const auto counts = groupTypeCounts();
    // One header per group, then the types: counts {3, 2} make 7 rows.
    int rows = static_cast<int>(counts.size());
    for (int n : counts) rows += n;
    return rows;
}

void KSVehicleTypeController::fillGroupAndType(int row) {
    auto& services = KSAccountServices::shared();
    m_vehicleType.clear();
    const int group = getGroupTypeIdx(row);
    const int type = getTypeIdx(row);
    services.getVehicleTypeGroupByBrandId(m_vehicleType, parentBrand.typeID, group);
    if (type >= 0) {
        // The group's id must be saved before clear(), because the same object then receives the
        // type. For a header row the group itself stays in m_vehicleType.
        const uint32_t groupId = m_vehicleType.typeID;
        m_vehicleType.clear();
        services.getVehicleTypeByGroupId(m_vehicleType, groupId, type);
    }
}

std::shared_ptr<ui::TableViewCell> KSVehicleTypeController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    const bool header = getTypeIdx(ip.row) < 0;
    fillGroupAndType(ip.row);
    auto cell = table.dequeueReusableCell(header ? "vehicle_group" : "vehicle_type");
    if (auto name = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(header ? 100 : 101)))
        name->setText(m_vehicleType.name.value_or(""));
    return cell;
}

void KSVehicleTypeController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    // Filled again because m_vehicleType still holds whichever row was handled last, not
    // necessarily the touched one.
    fillGroupAndType(ip.row);
    // On a header row this id is the group's. The delegate hears of it before the screens are
    // popped.
    if (auto d = selDelegate.lock()) d->seledVehicleType(m_vehicleType.typeID);
    auto nav = navigationController();
    auto root = rootLevelController.lock();
    if (nav && root) nav->popToViewController(root, true);
}
