/*
 * Supplies a vehicle's sub-managers: it creates and deletes the sample manager itself and forwards
 * other kinds, along with the tour and mileage calls, to the core's factory.
 */
#include "tools/demo/CDemoSubMgrFactory.h"

#include "core/dashboard/CCoreSubMgrFactory.h"
#include "tools/demo/CDemoTourSampleMgr.h"

namespace kv_demo {

using namespace Obd2Core;

IKestrovanePrototal* CDemoSubMgrFactory::CreateSubMgr(int32_t kind)
{
    if (kind == VEHICLE_SUBMGR_SAMPLE) return new CDemoTourSampleMgr();
    return CCoreSubMgrFactory::Get()->CreateSubMgr(kind);
}

void CDemoSubMgrFactory::DeleteSubMgr(int32_t kind, IKestrovanePrototal* mgr)
{
    // The kind must be the one given to CreateSubMgr, since it alone decides which factory frees
    // the object and whether the cast fits.
    if (kind == VEHICLE_SUBMGR_SAMPLE) {
        delete static_cast<CDemoTourSampleMgr*>(mgr);
        return;
    }
    CCoreSubMgrFactory::Get()->DeleteSubMgr(kind, mgr);
}

int CDemoSubMgrFactory::AddDeviceTour(IKestrovanePrototal* sampleMgr, int32_t count,
                                      const tagObd2DeviceValue_t* values, int32_t* distance, int32_t* timeSum)
{
    return CCoreSubMgrFactory::Get()->AddDeviceTour(sampleMgr, count, values, distance, timeSum);
}

void CDemoSubMgrFactory::AddMileageAndTime(IKestrovanePrototal* viMgr, int32_t distance, int32_t timeSum)
{
    CCoreSubMgrFactory::Get()->AddMileageAndTime(viMgr, distance, timeSum);
}

} // namespace kv_demo
