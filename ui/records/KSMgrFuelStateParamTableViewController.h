#pragma once

#include "ui/records/KSDateRangeTableController.h"

// The fuel report's quick choices: the last 7, 30, 60 or 90 days up to now.
class KSMgrFuelStateParamTableViewController : public KSDateRangeTableController {
public:
    // The range of a row: begin and end, both wall seconds (a row past the
    // spans: now to now).
    static std::pair<double, double> rangeForRow(int row, double now);
    void didSelectRow(int row) override;

protected:
    std::vector<std::string> rowKeys() const override;
};
