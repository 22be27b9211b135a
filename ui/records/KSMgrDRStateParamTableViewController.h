#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/records/KSDateRangeTableController.h"

// The drive-record report's quick choices: the last 7, 30, 60 or 90 days up
// to now. The fuel report's are the same rows for its own report.
class KSMgrDRStateParamTableViewController : public KSDateRangeTableController {
public:
    // The range of a row: begin and end, both wall seconds (a row past the
    // spans: now to now).
    static std::pair<double, double> rangeForRow(int row, double now);
    void didSelectRow(int row) override;

protected:
    std::vector<std::string> rowKeys() const override;
    // The report a row opens, made from its scene.
    virtual std::shared_ptr<ui::ViewController> makeTarget() const;
};
