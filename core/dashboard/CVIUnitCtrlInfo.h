#pragma once
// Kind description of meter boards for the unit-controller template: folder
// "vi_units/", list "mgr.db", kind 1 makes a CVIUnit.

#include "core/dashboard/CVIUnit.h"
#include "core/foundation/UnitKindPeek.h"

namespace Obd2Core {

class CVIUnitCtrlInfo {
public:
    static const char* GetUnitDirName() { return "vi_units/"; }
    static const char* GetMgrFileName() { return "mgr.db"; }
    static int GetUnitKindFromFile(const char* folder, const _taguuid_t& local, const _taguuid_t& uuid)
    {
        return PeekUnitKindFromFile<VIUnitFileHead>(folder, local, uuid);
    }
    static int GetUnitKindFromData(const uint8_t* data, int len)
    {
        return PeekUnitKindFromData<VIUnitSyncHead>(data, len);
    }
    static IUnitBase* NewUnit(int kind, const char* folder, CConfigCtrl* config)
    {
        return kind == 1 ? new CVIUnit(folder, config) : nullptr;
    }
    static IUnitProtocol* ToUnitProtocol(IUnitBase* unit) { return dynamic_cast<CVIUnit*>(unit); }
};

} // namespace Obd2Core
