#include "ui/account/KSVehicleListCell.h"

#include <algorithm>
#include <cmath>

#include "client/facade/DEZUVVehicleInfo.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/StringFormat.h"
#include "ui/shell/StaticTools.h"

namespace {

constexpr double kInset = 15;
constexpr double kStateWidth = 115;
constexpr double kGap = 8;
// What the title and plate keep at least beside a long state.
constexpr double kMinTextWidth = 110;

// The state keeps to the right edge of the content view, which narrows while
// the row shows its delete button: the state then stands beside the button,
// never under it; title and plate keep the room left of the state. A state
// longer than its usual room ("Paired, not connected") takes what it needs
// from the title's side, and wraps onto a second line where the row has not
// enough, rather than shrink.
class VehicleCell : public ui::TableViewCell {
public:
    using ui::TableViewCell::TableViewCell;
    void layoutSubviews() override {
        ui::TableViewCell::layoutSubviews();
        const double w = contentView()->bounds().width();
        const double h = contentView()->bounds().height();
        double stateWidth = kStateWidth;
        if (auto state = viewWithTag(102)) {
            const double needed = std::ceil(state->sizeThatFits({1e6, h}).width);
            stateWidth = std::max(kStateWidth, std::min(needed, w - 2 * kInset - kGap - kMinTextWidth));
        }
        const double stateX = std::max(kInset, w - kInset - stateWidth);
        if (auto state = viewWithTag(102)) state->setFrame(ui::Rect(stateX, 0, w - kInset - stateX, h));
        const double textWidth = std::max(0.0, stateX - kGap - kInset);
        if (auto title = viewWithTag(100)) title->setFrame(ui::Rect(kInset, 4, textWidth, 22));
        if (auto plate = viewWithTag(101)) plate->setFrame(ui::Rect(kInset, 28, textWidth, 20));
    }
};

}  // namespace

void KSVehicleListCell::registerIn(ui::TableView& table) {
    table.registerCell("common_cell", [] {
        auto cell = std::make_shared<VehicleCell>("common_cell");
        auto title = std::make_shared<ui::Label>(ui::Rect(kInset, 4, 200, 22));
        title->setTag(100);
        title->setFont(ui::Font::boldSystem(16));
        auto plate = std::make_shared<ui::Label>(ui::Rect(kInset, 28, 200, 20));
        plate->setTag(101);
        plate->setFont(ui::Font::system(14));
        plate->setTextColor(ui::Color::gray(0.45));
        auto state = std::make_shared<ui::Label>(ui::Rect(190, 0, kStateWidth, 54));
        state->setTag(102);
        state->setFont(ui::Font::system(14));
        state->setAlignment(ui::TextAlignment::Right);
        state->setNumberOfLines(2);
        cell->contentView()->addSubview(title);
        cell->contentView()->addSubview(plate);
        cell->contentView()->addSubview(state);
        cell->setNeedsLayout();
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

void KSVehicleListCell::showState(ui::Label& state, const std::string& text, Tone tone) {
    state.setTextColor(tone == Tone::Good  ? ui::Color::rgb255(39, 174, 96)
                       : tone == Tone::Bad ? ui::Color::rgb255(192, 57, 43)
                                           : ui::Color::gray(0.45));
    state.setText(text);
    // The state's room follows its text.
    for (auto v = state.superview(); v; v = v->superview()) {
        if (dynamic_cast<ui::TableViewCell*>(v.get())) {
            v->setNeedsLayout();
            break;
        }
    }
}
