#pragma once
// A diagnosis mode unit: which checks a vehicle check runs (check items 1-7,
// each with an optional list of sub-items) and when the check starts on its
// own. Every operation answers 0 (-4 for a null out pointer); an index or id
// that is not there gives 0 as the value.

#include <cstdint>

#include "core/foundation/IUnitBase.h"

namespace Obd2Core {

// When a mode check starts on its own.
enum DiagnoseModeStartCondEnum : int32_t {
    ConnectStarted = 1,      // once per connection, when the link connects
    ConnectStartedTime = 2,  // once per connection, connected longer than the parameter (ms)
    ConnectLoop = 3,         // while connected, each time the parameter (ms) has passed
    ExistTC = 4,             // once per connection, when the vehicle reports trouble codes
    Manual = 5,              // only when the user asks
};

class IDiagnoseModeUnit : public IUnitBase {
public:
    virtual int GetStartCond(int32_t* cond) = 0;
    // Tells the unit listener only when the condition changed.
    virtual int SetStartCond(int32_t cond) = 0;
    virtual int GetStartParam(uint32_t* param) = 0;
    // A change raises the version and is saved; the listener is not told.
    virtual int SetStartParam(uint32_t param) = 0;
    virtual int GetItemCnt(int32_t* count) = 0;
    virtual int GetItemByIdx(int32_t index, int32_t* item) = 0;
    virtual int GetSubItemCnt(int32_t item, int32_t* count) = 0;
    virtual int GetSubItem(int32_t item, int32_t index, int32_t* sub) = 0;
    // The list setters below raise the version, save and tell the listener on
    // every call, also when the list stays as it was.
    // A negative n (or null ids) empties the list.
    virtual int SetItems(int32_t n, const int32_t* ids) = 0;
    virtual int RemoveItem(int32_t item) = 0;
    virtual int AddItem(int32_t item) = 0;
    // A negative n (or null ids) empties the item's sub-items.
    virtual int SetSubItems(int32_t item, int32_t n, const int32_t* ids) = 0;
    virtual int RemoveSubItem(int32_t item, int32_t sub) = 0;
    virtual int AddSubItem(int32_t item, int32_t sub) = 0;

protected:
    ~IDiagnoseModeUnit() = default;
};

} // namespace Obd2Core
