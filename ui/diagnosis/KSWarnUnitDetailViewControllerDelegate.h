#pragma once

#include <memory>

#include "client/facade/DEZUVTypes.h"

class DEZUVWarnDashBoard;
class DEZUVWarnUnitIdxInfo;
class KSWarnUnitDetailViewController;

// The opener of a warning unit's detail: told of a removal and of a saved edit.
class KSWarnUnitDetailViewControllerDelegate {
public:
    virtual ~KSWarnUnitDetailViewControllerDelegate() = default;
    virtual void warnUnitDetailControllerDeledUnit(KSWarnUnitDetailViewController* screen, const _DEZUVUuid_t& unit) = 0;
    // The very objects the opener passed in, refreshed in place.
    virtual void warnUnitDetailControllerUpdated(KSWarnUnitDetailViewController* screen,
                                                 const std::shared_ptr<DEZUVWarnUnitIdxInfo>& idxInfo,
                                                 const std::shared_ptr<DEZUVWarnDashBoard>& dashBoard) = 0;
};
