#pragma once

#include "client/facade/DEZUVTypes.h"

class KSVIMeterBoardEditViewController;

// Told, when the board editor leaves after a change, which board it created
// or changed.
class KSVIMeterBoardEditViewControllerDelegate {
public:
    virtual ~KSVIMeterBoardEditViewControllerDelegate() = default;
    virtual void viMeterBoardEditViewControllerAddedUnit(KSVIMeterBoardEditViewController& sender,
                                                         const _DEZUVUuid_t& unitUuid) = 0;
    virtual void viMeterBoardEditViewControllerUpdatedUnit(KSVIMeterBoardEditViewController& sender,
                                                           const _DEZUVUuid_t& unitUuid) = 0;
};
