/*
 * Builds the shared row prototypes of the unit and report lists and works out the texts shown in
 * them. Registration stores a closure per identifier that makes a fresh cell; the pages then reach
 * labels and buttons by tag, so the tags set here and those passed to the accessors must agree.
 * The text helpers read units and vehicles through the service singletons and fall back to a
 * localized text or an empty string when there is nothing to name.
 */
#include "ui/diagnosis/KSDiagListCells.h"

#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StringFormat.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSDiagTabServices.h"
#include "ui/shell/StaticTools.h"

namespace {
constexpr double kW = ui::Screen::kWidth;

std::shared_ptr<ui::Label> label(const ui::Rect& r, int tag, double size, const ui::Color& color) {
    auto l = std::make_shared<ui::Label>(r);
    l->setTag(tag);
    l->setFont(ui::Font::system(size));
    l->setTextColor(color);
    return l;
}
}  // namespace

// With a detail line the title takes points 4 to 30 and the detail 30 to 50; without one the title
// fills the 44-point row.
void KSDiagRegisterUnitCell(ui::TableView& table, const std::string& identifier, bool withDetail) {
    table.registerCell(identifier, [identifier, withDetail] {
        auto cell = std::make_shared<ui::TableViewCell>(identifier);
        cell->contentView()->addSubview(
            label(ui::Rect(15, withDetail ? 4 : 0, kW - 30, withDetail ? 26 : 44), 100, 17, ui::Color::black()));
        if (withDetail) cell->contentView()->addSubview(label(ui::Rect(15, 30, kW - 30, 20), 101, 12, ui::Color::gray(0.45)));
        return cell;
    });
}

void KSDiagRegisterHeaderCell(ui::TableView& table, const std::string& identifier, const std::string& title,
                              bool withAddButton) {
    // Everything is captured by value, because the closure is kept by the table and runs after
    // this function has returned.
    table.registerCell(identifier, [identifier, title, withAddButton] {
        auto cell = std::make_shared<ui::TableViewCell>(identifier);
        cell->setSelectionColor(std::nullopt);
        cell->contentView()->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
        // Tag 0 keeps the caption apart from tag 100, which belongs to the add button in this row.
        // The caption ends at kW - 65, 13 points before the button begins at kW - 52.
        auto caption = label(ui::Rect(15, 0, kW - 80, 44), 0, 15, ui::Color::rgb255(52, 73, 94));
        caption->setText(title);
        cell->contentView()->addSubview(caption);
        if (withAddButton) {
            auto add = std::make_shared<ui::Button>(ui::Rect(kW - 52, 2, 40, 40));
            add->setImage(ui::ImageStore::shared().image("btn_add"), ui::StateNormal);
            add->setTag(100);
            cell->contentView()->addSubview(add);
        }
        return cell;
    });
}

void KSDiagRegisterReportCells(ui::TableView& table) {
    table.registerCell("ReportTitleCell", [] {
        auto cell = std::make_shared<ui::TableViewCell>("ReportTitleCell");
        cell->contentView()->addSubview(label(ui::Rect(15, 4, kW - 30, 20), 100, 12, ui::Color::gray(0.45)));
        cell->contentView()->addSubview(label(ui::Rect(15, 24, kW - 30, 26), 101, 17, ui::Color::black()));
        // The same height as KSDiagCellHeight gives for this identifier; change both together. The
        // title ends at 24 + 26 = 50, which leaves 4 points below it.
        cell->setFrame(ui::Rect(0, 0, kW, 54));
        return cell;
    });
    table.registerCell("ReportNoTitleCell", [] {
        auto cell = std::make_shared<ui::TableViewCell>("ReportNoTitleCell");
        cell->contentView()->addSubview(label(ui::Rect(15, 0, kW - 30, 44), 100, 17, ui::Color::black()));
        cell->setFrame(ui::Rect(0, 0, kW, 44));
        return cell;
    });
}

double KSDiagCellHeight(const std::string& identifier) {
    if (identifier == "ReportTitleCell") return 54;
    return 44;
}

void KSDiagSetCellText(ui::TableViewCell& cell, int tag, const std::string& text) {
    // A tag that is absent or belongs to another kind of view is passed over silently.
    if (auto l = std::dynamic_pointer_cast<ui::Label>(cell.viewWithTag(tag))) l->setText(text);
}

std::string KSDiagCellText(ui::TableViewCell& cell, int tag) {
    auto l = std::dynamic_pointer_cast<ui::Label>(cell.viewWithTag(tag));
    return l ? l->text() : std::string();
}

std::shared_ptr<ui::Button> KSDiagCellButton(ui::TableViewCell& cell, int tag) {
    // The cast matters because tag 100 is a label in unit and report rows and a button in
    // headings; for a label the result is null.
    return std::dynamic_pointer_cast<ui::Button>(cell.viewWithTag(tag));
}

std::string KSDiagUnitTitle(const DEZUVText& title, const char* noTitleKey) {
    // An empty title counts as none, just like an absent one.
    return title && !title->empty() ? *title : StaticTools::getUILocalString(noTitleKey);
}

const char* KSDiagNoTitleKey(const _DEZUVUuid_t& unit, const char* checkKey) {
    auto& tab = KSDiagTabServices::shared();
    // Without the kind lookup a unit is named by checkKey. That pointer is returned as it came, so
    // it must live as long as the caller uses the result.
    return tab.getUnitDiagKind && tab.getUnitDiagKind(unit) == 2 ? "KSDiagNoTitleTraceUnit" : checkKey;
}

std::string KSDiagUnitShareText(const char* formatKey, const _DEZUVUuid_t& unit, const char* noTitleKey) {
    auto& s = KSDiagServices::shared();
    DEZUVDiagUnitIdxInfo info;
    const bool read = s.getUnitIdxInfo && s.getUnitIdxInfo(unit, &info);
    // When the index entry cannot be read, the title is taken as absent and the message uses the
    // text of noTitleKey.
    return ui::format(formatKey, KSDiagUnitTitle(read ? info.title : DEZUVText{}, noTitleKey));
}

// Walks the account's vehicles and asks for each whether it holds the unit, in the warning or the
// diagnosis lists as chosen by warn. A vehicle that cannot be read is not counted.
int KSDiagUsedVehicleCount(const _DEZUVUuid_t& unit, bool warn) {
    auto& s = KSDiagTabServices::shared();
    int users = 0;
    const int vehicles = s.getVehicleCount();
    for (int i = 0; i < vehicles; ++i) {
        DEZUVVehicleInfo vehicle;
        if (!s.getVehicleAtIdx(&vehicle, i)) continue;
        if (warn ? s.hasWarnUnitInVehicle(unit, vehicle.uuid) : s.hasUnitInVehicle(unit, vehicle.uuid)) ++users;
    }
    return users;
}

std::string KSDiagVehicleName(const _DEZUVUuid_t& vehicle) {
    auto& s = KSDiagTabServices::shared();
    if (!s.getVehicleCount || !s.getVehicleAtIdx) return std::string();
    const int vehicles = s.getVehicleCount();
    for (int i = 0; i < vehicles; ++i) {
        DEZUVVehicleInfo info;
        if (!s.getVehicleAtIdx(&info, i) || !(info.uuid == vehicle)) continue;
        if (info.baseInfo && info.baseInfo->vehicleID && !info.baseInfo->vehicleID->empty())
            return *info.baseInfo->vehicleID;
        // The number is the place in the account's list, counted from 1: index 2 gives 3. Entries
        // that could not be read still take up a number.
        return ui::format("VehicleDefTitleFormat", i + 1);
    }
    return std::string();
}

std::string KSDiagVehicleShareText(const char* key, const char* formatKey, const _DEZUVUuid_t& vehicle) {
    const std::string name = KSDiagVehicleName(vehicle);
    // The name is empty only when no vehicle matched or the services are unset, provided the
    // numbered format yields some text, so an unnamed vehicle still gets the message with a name.
    return name.empty() ? StaticTools::getUILocalString(key) : ui::format(formatKey, name);
}

std::string KSDiagUseStatusText(int vehicles) {
    return vehicles > 0 ? ui::formatKey("UnitUseStatusFormat", {vehicles})
                        : StaticTools::getUILocalString("UnitUseNullStatus");
}

ui::Rect KSDiagMenuAnchor(const std::weak_ptr<ui::Button>& tapped, const ui::View& in, const ui::Rect& fallback) {
    auto b = tapped.lock();
    // The button is held weakly, as its cell may be gone by now; one that is out of the window or
    // hidden cannot anchor the menu either.
    if (!b || !b->window() || b->hidden()) return fallback;
    // The bounds are in the button's own coordinates and must be converted to those of the given
    // view.
    return b->convertRect(b->bounds(), &in);
}
