#pragma once
// Kind description of skins for the unit-controller template: folder
// "vi_skins/", list "mgr.db", kind 1 makes a CVISkin.

#include "core/dashboard/CVISkin.h"
#include "core/foundation/UnitKindPeek.h"

namespace Obd2Core {

class CVISkinCtrlInfo {
public:
    static const char* GetUnitDirName() { return "vi_skins/"; }
    static const char* GetMgrFileName() { return "mgr.db"; }
    static int GetUnitKindFromFile(const char* folder, const _taguuid_t& local, const _taguuid_t& uuid)
    {
        return PeekUnitKindFromFile<VISkinFileHead>(folder, local, uuid);
    }
    static int GetUnitKindFromData(const uint8_t* data, int len)
    {
        return PeekUnitKindFromData<VISkinSyncHead>(data, len);
    }
    static IUnitBase* NewUnit(int kind, const char* folder, CConfigCtrl* config)
    {
        return kind == 1 ? new CVISkin(folder, config) : nullptr;
    }
    static IUnitProtocol* ToUnitProtocol(IUnitBase* unit) { return dynamic_cast<CVISkin*>(unit); }
};

} // namespace Obd2Core
