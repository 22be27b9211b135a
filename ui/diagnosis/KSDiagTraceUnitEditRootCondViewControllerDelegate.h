#pragma once

#include <memory>

class DEZUVDiagTraceCond;
class KSDiagTraceUnitEditRootCondViewController;

// The client of the condition list screen: the condition that now holds the
// result (the one it was given, else the screen's working copy).
class KSDiagTraceUnitEditRootCondViewControllerDelegate {
public:
    virtual ~KSDiagTraceUnitEditRootCondViewControllerDelegate() = default;
    virtual void diagTraceUnitEditRootCondViewControllerCondUpdated(KSDiagTraceUnitEditRootCondViewController&,
                                                                    const std::shared_ptr<DEZUVDiagTraceCond>& cond) = 0;
};
