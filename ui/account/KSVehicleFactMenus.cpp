/*
 * Turns the position of a menu item into the vehicle fact it stands for. The title lists are built
 * from constant tables in table order, show() gives every title its index as tag, and the two
 * ForTag methods map that tag back to a stored value and its label. Menu order and stored values
 * therefore both hang on the order of the tables.
 */
#include "ui/account/KSVehicleFactMenus.h"

#include <iterator>

#include "platform/ui/PopupMenu.h"
#include "ui/shell/StaticTools.h"

namespace {
const char* const kGearBoxKeys[] = {"Vehicle_GearBoxKind_MT",
                                    "Vehicle_GearBoxKind_AUTO",
                                    "Vehicle_GearBoxKind_HALF_AUTO",
                                    "Vehicle_GearBoxKind_MT_A",
                                    "Vehicle_GearBoxKind_CVT",
                                    "Vehicle_GearBoxKind_Stepless_MT_integrated",
                                    "Vehicle_GearBoxKind_ECVT",
                                    "Vehicle_GearBoxKind_Continuous_tiptronic",
                                    "Vehicle_GearBoxKind_Dual_Clutch",
                                    "Vehicle_GearBoxKind_Other"};
// Runs parallel to kGearBoxKeys: an entry moved or added in one table needs the same in the other.
const int kGearBoxKinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 255};
const int kFuelGrades[] = {90, 92, 93, 95, 97};
}  // namespace

std::vector<std::string> KSVehicleFactMenus::gearBoxTitles() {
    std::vector<std::string> titles;
    for (const char* key : kGearBoxKeys) titles.push_back(StaticTools::getUILocalString(key));
    return titles;
}

std::vector<std::string> KSVehicleFactMenus::fuelTitles() {
    std::vector<std::string> titles;
    for (int grade : kFuelGrades) titles.push_back(fuelGradeText(grade));
    return titles;
}

std::string KSVehicleFactMenus::fuelGradeText(int grade) { return grade > 0 ? std::to_string(grade) + "#" : std::string(); }

int KSVehicleFactMenus::gearBoxKindForTag(int tag, std::string* text) {
    // Tag 9 itself, -1 and 12 all end at index 9, the "Other" key with kind 255.
    if (tag < 0 || tag > 8) tag = 9;
    if (text) *text = StaticTools::getUILocalString(kGearBoxKeys[tag]);
    return kGearBoxKinds[tag];
}

std::optional<int> KSVehicleFactMenus::fuelGradeForTag(int tag, std::string* text) {
    // The bound is the last index of kFuelGrades; a refused tag leaves *text untouched.
    if (tag < 0 || tag > 4) return std::nullopt;
    if (text) *text = fuelGradeText(kFuelGrades[tag]);
    return kFuelGrades[tag];
}

void KSVehicleFactMenus::show(ui::View& inView, ui::TableView& table, int row, const std::vector<std::string>& titles,
                              const std::weak_ptr<ui::ViewController>& owner, std::function<void(int)> chosen) {
    std::vector<ui::PopupMenu::Item> items;
    for (int tag = 0; tag < static_cast<int>(titles.size()); ++tag)
        items.push_back({titles[tag], ui::Action(owner, [chosen, tag] { chosen(tag); }), ui::TextAlignment::Left});
    ui::Rect anchor = table.rectForRow({0, row});
    anchor.origin.x += table.frame().origin.x;
    anchor.origin.y += table.frame().origin.y + 64;
    auto menu = std::make_shared<ui::PopupMenu>(std::move(items));
    menu->showFrom(inView, anchor);
}
