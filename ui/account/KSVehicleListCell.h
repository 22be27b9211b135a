#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableView.h"

class DEZUVVehicleInfo;

// The "common_cell" of both vehicle lists: the vehicle's title, its plate and
// a state, by tags 100, 101 and 102.
class KSVehicleListCell {
public:
    // What a state says of the vehicle: its colour follows (green, red, grey
    // for a state that is neither).
    enum class Tone { Good, Bad, Neutral };

    static void registerIn(ui::TableView& table);
    // Title and plate of the vehicle at the row (counted from 0); the state
    // label is cleared and handed back for the caller to fill.
    static std::shared_ptr<ui::Label> fill(ui::TableViewCell& cell, int row, const DEZUVVehicleInfo& vehicle);
    // Shows a state in the colour of its meaning.
    static void showState(ui::Label& state, const std::string& text, Tone tone);
};
