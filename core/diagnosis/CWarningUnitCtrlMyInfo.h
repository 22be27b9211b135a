/*
 * Static hooks for the controller template: they name the folder and list file, peek a unit's kind
 * from a file or a sync buffer using that source's own head type, and create or cast units.
 */
#pragma once
// Kind description of warning units for the unit-controller template: folder
// "warn_units/", list "mgr.db", kind 1 makes a CWarningUnit.
#include "core/diagnosis/CWarningUnit.h"
#include "core/foundation/UnitKindPeek.h"

namespace Obd2Core {

class CWarningUnitCtrlMyInfo {
public:
    static const char* GetUnitDirName() { return "warn_units/"; }
    static const char* GetMgrFileName() { return "mgr.db"; }
    static int GetUnitKindFromFile(const char* folder, const _taguuid_t& local, const _taguuid_t& uuid)
    {
        return PeekUnitKindFromFile<WUnitFileHead>(folder, local, uuid);
    }
    static int GetUnitKindFromData(const uint8_t* data, int len)
    {
        return PeekUnitKindFromData<WUnitSyncHead>(data, len);
    }
    static IUnitBase* NewUnit(int kind, const char* folder, CConfigCtrl* config)
    {
        // Kinds other than 1 give null, so test the result before use.
        return kind == 1 ? new CWarningUnit(folder, config) : nullptr;
    }
    static IUnitProtocol* ToUnitProtocol(IUnitBase* unit)
    {
        // The cast also gives null for a unit of another class.
        return unit != nullptr ? dynamic_cast<CWarningUnit*>(unit) : nullptr;
    }
};

} // namespace Obd2Core
