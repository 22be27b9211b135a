#pragma once

#include "ui/records/KSDateRangeTableController.h"

// The tour list's quick choices: every tour from 1970 up to the start of
// tomorrow, or up to the last second of the day 7, 30, 60, 90 or 180 days
// before today.
class KSMgrDRToursSearchParamTableViewController : public KSDateRangeTableController {
public:
    // The range of a row: begin and end, both wall seconds.
    static std::pair<double, double> rangeForRow(int row, double now);
    void didSelectRow(int row) override;

protected:
    std::vector<std::string> rowKeys() const override;
};
