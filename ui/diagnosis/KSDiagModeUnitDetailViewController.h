#pragma once

#include "ui/diagnosis/KSDiagModeUnitPageController.h"

// A mode unit shown without running it: title and description, its start
// condition and its check items; the menu edits, deletes or shares it.
// Opened without a vehicle (the user's units) a delete deletes the unit;
// opened for a vehicle it only leaves that vehicle's list.
class KSDiagModeUnitDetailViewController : public KSDiagModeUnitPageController {
protected:
    std::string titleKey() const override { return "KSDiagModeUnitDetailViewController_title"; }
    RowMetrics rootRowMetrics() const override { return {17, 280, 24}; }
    RowMetrics leafRowMetrics() const override { return {15, 265, 23}; }
    KSDiagModeUnitDetailViewController* detailScreen() override { return this; }
};
