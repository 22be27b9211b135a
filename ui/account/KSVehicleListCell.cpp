#include "ui/account/KSVehicleListCell.h"

#include "client/facade/DEZUVVehicleInfo.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/StringFormat.h"
#include "ui/shell/StaticTools.h"

void KSVehicleListCell::registerIn(ui::TableView& table) {
    table.registerCell("common_cell", [] {
        auto cell = std::make_shared<ui::TableViewCell>("common_cell");
        auto title = std::make_shared<ui::Label>(ui::Rect(15, 4, 200, 22));
        title->setTag(100);
        title->setFont(ui::Font::boldSystem(16));
        auto plate = std::make_shared<ui::Label>(ui::Rect(15, 28, 200, 20));
        plate->setTag(101);
        plate->setFont(ui::Font::system(14));
        plate->setTextColor(ui::Color::gray(0.45));
        auto state = std::make_shared<ui::Label>(ui::Rect(190, 0, 115, 54));
        state->setTag(102);
        state->setFont(ui::Font::system(14));
        state->setTextColor(ui::Color::rgb255(39, 174, 96));
        state->setAlignment(ui::TextAlignment::Right);
        cell->contentView()->addSubview(title);
        cell->contentView()->addSubview(plate);
        cell->contentView()->addSubview(state);
        return cell;
    });
}

std::shared_ptr<ui::Label> KSVehicleListCell::fill(ui::TableViewCell& cell, int row, const DEZUVVehicleInfo& vehicle) {
    auto label = [&cell](int tag) { return std::dynamic_pointer_cast<ui::Label>(cell.viewWithTag(tag)); };
    if (auto title = label(100))
        title->setText(ui::format("VehicleDefTitleFormat", row + 1));
    auto plate = label(101);
    auto state = label(102);
    if (plate) plate->setText("");
    if (state) state->setText("");
    const std::string id = vehicle.baseInfo ? vehicle.baseInfo->vehicleID.value_or("") : std::string();
    if (plate) plate->setText(id.empty() ? StaticTools::getUILocalString("VehicleNoID") : id);
    return state;
}
