#pragma once

class KSDiagModeUnitEditBeginCondTableViewController;

// The page around the table of start conditions: the condition tapped.
class KSDiagModeUnitEditBeginCondTableViewControllerDelegate {
public:
    virtual ~KSDiagModeUnitEditBeginCondTableViewControllerDelegate() = default;
    virtual void diagModeUnitEditBeginCondTableViewControllerStartCondUpdated(
        KSDiagModeUnitEditBeginCondTableViewController* table, int startCond) = 0;
};
