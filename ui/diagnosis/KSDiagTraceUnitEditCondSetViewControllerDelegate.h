#pragma once

#include <memory>

class DEZUVDiagTraceLeafCond;
class KSDiagTraceUnitEditCondSetViewController;

// The client of the leaf screen: a new leaf (the screen's working copy), or
// the edited leaf after the working copy's values were copied into it.
class KSDiagTraceUnitEditCondSetViewControllerDelegate {
public:
    virtual ~KSDiagTraceUnitEditCondSetViewControllerDelegate() = default;
    virtual void diagTraceUnitEditCondSetViewControllerAddedLeafCond(
        KSDiagTraceUnitEditCondSetViewController&, const std::shared_ptr<DEZUVDiagTraceLeafCond>& leaf) = 0;
    virtual void diagTraceUnitEditCondSetViewControllerUpdatedLeafCond(
        KSDiagTraceUnitEditCondSetViewController&, const std::shared_ptr<DEZUVDiagTraceLeafCond>& leaf) = 0;
};
