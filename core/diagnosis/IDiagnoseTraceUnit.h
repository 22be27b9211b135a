#pragma once
// A diagnosis trace unit: a begin and an end condition tree and the list of
// recorded items with their shown flags. Every operation answers 0 (-4 for a
// null pointer, or a tree beyond the stored limits); an index or id that is
// not there gives 0.

#include <cstdint>

#include "core/foundation/DiagnoseTraceCond.h"
#include "core/foundation/IUnitBase.h"

namespace Obd2Core {

class IDiagnoseTraceUnit : public IUnitBase {
public:
    // A deep copy into an empty node of the caller, who frees it with
    // DestroyDiagnoseTraceCond.
    virtual int GetBeginCond(tagDiagnoseTraceCond_t* out) = 0;
    // The setters below raise the version, save and tell the listener on every
    // call, also when nothing changed.
    virtual int SetBeginCond(const tagDiagnoseTraceCond_t* tree) = 0;
    virtual int GetEndCond(tagDiagnoseTraceCond_t* out) = 0;
    virtual int SetEndCond(const tagDiagnoseTraceCond_t* tree) = 0;
    virtual int GetItemCnt(int32_t* count) = 0;
    virtual int GetItemByIdx(int32_t index, int32_t* item) = 0;
    // Every shown flag starts clear. A negative n (or null ids) empties the list.
    virtual int SetItems(int32_t n, const int32_t* ids) = 0;
    virtual int AddItem(int32_t item) = 0;
    virtual int RemoveItem(int32_t item) = 0;
    // Bit 0 of the item's attribute word.
    virtual int GetItemAttrByIdx(int32_t index, int32_t* shown) = 0;
    virtual int GetItemAttr(int32_t item, int32_t* shown) = 0;
    // Sets or clears bit 0 and keeps the other bits.
    virtual int SetItemAttrByIdx(int32_t index, int32_t shown) = 0;
    virtual int SetItemAttr(int32_t item, int32_t shown) = 0;

protected:
    ~IDiagnoseTraceUnit() = default;
};

} // namespace Obd2Core
