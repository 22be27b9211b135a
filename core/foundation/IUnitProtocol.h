#pragma once
// The controller's side of a unit: initialisation, sync form, use marking, locking.

#include <cstdint>

#include "core/foundation/UnitAttrEnum.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class IUnitListen;

class IUnitProtocol {
public:
    // A unit from a sync buffer of len bytes. Attribute 0 makes a temporary unit.
    virtual int InitSyncUnit(const uint8_t* data, int len, UnitAttrEnum attr) = 0;
    // Loads a listed unit from its file.
    virtual int InitLocalUnit(const _taguuid_t& localUuid, const _taguuid_t& uuid) = 0;
    // A new own unit, temporary until UseUnit.
    virtual int InitUnit() = 0;
    // A copy of another unit of the same kind.
    virtual int InitOtherUnit(IUnitProtocol* source) = 0;
    // Takes over the content of a newer unit, keeping the own identity.
    virtual int UpdateUnit(IUnitProtocol* source) = 0;
    // Takes over the content of a sync buffer of len bytes; on a malformed buffer the
    // unit keeps its content and the error is returned.
    virtual int UpdateUnit(const uint8_t* data, int len, UnitAttrEnum attr) = 0;
    virtual const _taguuid_t* GetLocalUuid() = 0;
    virtual int CalcSyncPackDataSize() = 0;
    virtual int PackSyncData(uint8_t* buffer, int& size) = 0;
    virtual int UseUnit() = 0;
    virtual int UnuseUnit() = 0;
    virtual int IsUsed() = 0;
    virtual int Lock() = 0;
    virtual int Unlock() = 0;
    virtual int SetUnitListen(IUnitListen* listen) = 0;
    virtual int ClearUnitListen() = 0;

protected:
    ~IUnitProtocol() = default;
};

} // namespace Obd2Core
