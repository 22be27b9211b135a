#include "core/dashboard/CCoreSubMgrFactory.h"

#include "core/dashboard/CVehicleVIMgr.h"
#include "core/diagnosis/CVehicleWarningMgr.h"
#include "core/diagnosis/CVehicleDiagnoseMgr.h"

namespace Obd2Core {

IKestrovanePrototal* CCoreSubMgrFactory::CreateSubMgr(int32_t kind)
{
    if (kind == VEHICLE_SUBMGR_VI) {
        return new CVehicleVIMgr();
    }
    if (kind == VEHICLE_SUBMGR_WARNING) {
        return new CVehicleWarningMgr();
    }
    if (kind == VEHICLE_SUBMGR_DIAGNOSE) {
        return new CVehicleDiagnoseMgr();
    }
    return nullptr;
}

void CCoreSubMgrFactory::DeleteSubMgr(int32_t kind, IKestrovanePrototal* mgr)
{
    if (kind == VEHICLE_SUBMGR_VI && mgr != nullptr) {
        delete static_cast<CVehicleVIMgr*>(mgr);
    } else if (kind == VEHICLE_SUBMGR_WARNING && mgr != nullptr) {
        delete static_cast<CVehicleWarningMgr*>(mgr);
    } else if (kind == VEHICLE_SUBMGR_DIAGNOSE && mgr != nullptr) {
        delete static_cast<CVehicleDiagnoseMgr*>(mgr);
    }
}

int CCoreSubMgrFactory::AddDeviceTour(IKestrovanePrototal*, int32_t, const tagObd2DeviceValue_t*, int32_t*, int32_t*)
{
    return -1;
}

void CCoreSubMgrFactory::AddMileageAndTime(IKestrovanePrototal* viMgr, int32_t distance, int32_t timeSum)
{
    CVehicleVIMgr* mgr = viMgr != nullptr ? dynamic_cast<CVehicleVIMgr*>(viMgr) : nullptr;
    if (mgr != nullptr) {
        mgr->AddMileageAndTime(distance / 100, timeSum / 1000);
    }
}

CCoreSubMgrFactory* CCoreSubMgrFactory::Get()
{
    static CCoreSubMgrFactory factory;
    return &factory;
}

} // namespace Obd2Core
