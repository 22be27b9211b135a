#pragma once

#include <memory>

#include "client/facade/DEZUVTypes.h"

class DEZUVDiagDashBoard;
class DEZUVDiagUnitIdxInfo;
class KSDiagTraceUnitDetailViewController;

// The opener of a trace unit's detail (or of the trace unit page): told of a
// removal and of a saved edit.
class KSDiagTraceUnitDetailViewControllerDelegate {
public:
    virtual ~KSDiagTraceUnitDetailViewControllerDelegate() = default;
    virtual void diagTraceUnitDetailViewControllerDeledUnit(KSDiagTraceUnitDetailViewController* screen,
                                                            const _DEZUVUuid_t& unit) = 0;
    // The very objects the opener passed in, refreshed in place.
    virtual void diagTraceUnitDetailViewControllerUpdated(KSDiagTraceUnitDetailViewController* screen,
                                                          const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo,
                                                          const std::shared_ptr<DEZUVDiagDashBoard>& dashBoard) = 0;
};
