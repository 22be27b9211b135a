#pragma once
// A diagnosis report of either kind (1 mode, 2 trace), reference counted.
// The entity's uuid (IEntity::GetUuid, also reachable as GetUnitUuid) is the
// uuid of the unit that made the report; the report's own uuid, the key of
// the runners' report caches and the name of its file, is GetReportUuid.

#include <cstdint>

#include "core/foundation/IEntity.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class IVehicleDiagnoseReport : public IEntity {
public:
    int GetUnitUuid(_taguuid_t* out) { return GetUuid(out); }
    virtual int GetReportUuid(_taguuid_t* out) = 0;
    // 1 mode, 2 trace; answered also by a report that is not valid.
    virtual int GetKind(int* out) = 0;
    // Seconds since 1970, local time.
    virtual int GetBeginTime(int* out) = 0;
    virtual int GetEndTime(int* out) = 0;
    // Clears 64 units and copies the title.
    virtual int GetTitle(char16_t* out) = 0;
    virtual int SetTitle(const char16_t* title) = 0;
    // Size of the buffer form; 0 when not valid.
    virtual int CalcPackSize() = 0;
    // Writes the buffer form when *size is large enough (0), else -19 and
    // nothing written; *size gets the needed size in both cases.
    virtual int Pack(uint8_t* buf, int* size) = 0;
    // The buffer form into a plain file: 0, -1.
    virtual int WriteFile(const char* path) = 0;

protected:
    ~IVehicleDiagnoseReport() = default;
};

} // namespace Obd2Core
