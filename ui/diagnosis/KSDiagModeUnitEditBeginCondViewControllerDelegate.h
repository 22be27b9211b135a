#pragma once

class KSDiagModeUnitEditBeginCondViewController;

// The opener of the start-condition page: the chosen condition and parameter.
class KSDiagModeUnitEditBeginCondViewControllerDelegate {
public:
    virtual ~KSDiagModeUnitEditBeginCondViewControllerDelegate() = default;
    virtual void diagModeUnitEditBeginCondViewControllerUpdated(KSDiagModeUnitEditBeginCondViewController* screen,
                                                                int startCond, int startParam) = 0;
};
