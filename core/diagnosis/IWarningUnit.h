#pragma once
// A warning unit: the common unit operations plus its rule list. Every
// operation answers -1 while the unit is not initialised. A change raises the
// version, writes the unit file and tells the unit's listener afterwards.
#include "core/diagnosis/WarningAction.h"
#include "core/foundation/IUnitBase.h"

namespace Obd2Core {

class IWarningUnit : public IUnitBase {
public:
    // A deep copy of the rule list; the caller frees it with DestroyWarningCondList.
    virtual int GetActions(tagWarningCondList_t* out) = 0;
    // 0 changed, 9 equal to the current list (nothing written, no version change).
    virtual int SetActions(const tagWarningCondList_t* list) = 0;
    virtual int GetActionCnt(int* count) = 0;
    // A deep copy of the rule (the caller frees its tree); -4 for a bad index.
    virtual int GetAction(int idx, tagWarningAction_t* out) = 0;
    // 0 also for a bad index (nothing changes then).
    virtual int RemoveAction(int idx) = 0;
    // The index is clamped to 0..count.
    virtual int InsertAction(int idx, const tagWarningAction_t* action) = 0;
    // 0 also for a bad index or an equal rule (nothing changes then).
    virtual int SetAction(int idx, const tagWarningAction_t* action) = 0;

protected:
    ~IWarningUnit() = default;
};

} // namespace Obd2Core
