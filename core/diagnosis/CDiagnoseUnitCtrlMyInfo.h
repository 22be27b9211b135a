#pragma once
// Kind description of diagnosis units for the unit-controller template:
// folder "diag_units/", list "mgr.db", kind 1 makes a mode unit, kind 2 a
// trace unit; a listed unit of any other kind is skipped.

#include "core/diagnosis/CDiagnoseModeUnit.h"
#include "core/diagnosis/CDiagnoseTraceUnit.h"
#include "core/foundation/UnitKindPeek.h"

namespace Obd2Core {

class CDiagnoseUnitCtrlMyInfo {
public:
    static const char* GetUnitDirName() { return "diag_units/"; }
    static const char* GetMgrFileName() { return "mgr.db"; }
    // Both kinds share the head layout: the kind word is read the same way.
    static int GetUnitKindFromFile(const char* folder, const _taguuid_t& local, const _taguuid_t& uuid)
    {
        return PeekUnitKindFromFile<DMUnitFileHead>(folder, local, uuid);
    }
    static int GetUnitKindFromData(const uint8_t* data, int len)
    {
        return PeekUnitKindFromData<DMUnitSyncHead>(data, len);
    }
    static IUnitBase* NewUnit(int kind, const char* folder, CConfigCtrl* config)
    {
        if (kind == CDMUnitInfo::kKind) {
            return new CDiagnoseModeUnit(folder, config);
        }
        if (kind == CDTUnitInfo::kKind) {
            return new CDiagnoseTraceUnit(folder, config);
        }
        return nullptr;
    }
    // Units of other controllers are not taken.
    static IUnitProtocol* ToUnitProtocol(IUnitBase* unit)
    {
        if (auto* mode = dynamic_cast<CDiagnoseModeUnit*>(unit)) {
            return mode;
        }
        return dynamic_cast<CDiagnoseTraceUnit*>(unit);
    }
};

} // namespace Obd2Core
