#pragma once

#include <memory>

#include "client/facade/DEZUVTypes.h"

class DEZUVDiagDashBoard;
class DEZUVDiagUnitIdxInfo;
class KSDiagModeUnitDetailViewController;

// The opener of a mode unit's detail or run page: told of a removal and of a
// saved edit (the run page passes no screen).
class KSDiagModeUnitDetailViewControllerDelegate {
public:
    virtual ~KSDiagModeUnitDetailViewControllerDelegate() = default;
    virtual void diagModeUnitDetailViewControllerDeledUnit(KSDiagModeUnitDetailViewController* screen,
                                                           const _DEZUVUuid_t& unit) = 0;
    // The very objects the opener passed in, refreshed in place.
    virtual void diagModeUnitDetailViewControllerUpdated(KSDiagModeUnitDetailViewController* screen,
                                                         const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo,
                                                         const std::shared_ptr<DEZUVDiagDashBoard>& dashBoard) = 0;
};
