/*
 * Creates and deletes a vehicle's managers by kind number, and carries out two calls that need a
 * concrete manager behind the plain interface. One feeds a tour recorded by the adapter to the
 * sample manager, the other adds distance and time to the dashboard manager. Units are converted
 * here, between the callers' fine units and the managers' metres and seconds. The class has no
 * data members, so the shared instance keeps nothing between calls.
 */
#include "core/dashboard/CCoreSubMgrFactory.h"

#include "core/dashboard/CVehicleVIMgr.h"
#include "core/diagnosis/CVehicleWarningMgr.h"
#include "core/diagnosis/CVehicleDiagnoseMgr.h"
#include "core/samples/CTourSample.h"
#include "core/samples/CVehicleDriveRecordMgr.h"
#include "core/samples/CVehicleFuelMgr.h"
#include "core/samples/CVehicleSampleMgr.h"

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
    if (kind == VEHICLE_SUBMGR_SAMPLE) {
        return new CVehicleSampleMgr();
    }
    if (kind == VEHICLE_SUBMGR_FUEL) {
        return new CVehicleFuelMgr();
    }
    if (kind == VEHICLE_SUBMGR_DRIVE_RECORD) {
        return new CVehicleDriveRecordMgr();
    }
    return nullptr;
}

// The static_cast is unchecked, so kind must be the one the object was created with; a different
// kind would run the wrong destructor. Null or an unknown kind does nothing.
void CCoreSubMgrFactory::DeleteSubMgr(int32_t kind, IKestrovanePrototal* mgr)
{
    if (kind == VEHICLE_SUBMGR_VI && mgr != nullptr) {
        delete static_cast<CVehicleVIMgr*>(mgr);
    } else if (kind == VEHICLE_SUBMGR_WARNING && mgr != nullptr) {
        delete static_cast<CVehicleWarningMgr*>(mgr);
    } else if (kind == VEHICLE_SUBMGR_DIAGNOSE && mgr != nullptr) {
        delete static_cast<CVehicleDiagnoseMgr*>(mgr);
    } else if (kind == VEHICLE_SUBMGR_SAMPLE && mgr != nullptr) {
        delete static_cast<CVehicleSampleMgr*>(mgr);
    } else if (kind == VEHICLE_SUBMGR_FUEL && mgr != nullptr) {
        delete static_cast<CVehicleFuelMgr*>(mgr);
    } else if (kind == VEHICLE_SUBMGR_DRIVE_RECORD && mgr != nullptr) {
        delete static_cast<CVehicleDriveRecordMgr*>(mgr);
    }
}

int CCoreSubMgrFactory::AddDeviceTour(IKestrovanePrototal* sampleMgr, int32_t count, const tagObd2DeviceValue_t* values,
                                      int32_t* distance, int32_t* timeSum)
{
    // A manager of another type becomes null here and gives -1, with both outputs left untouched.
    CVehicleSampleMgr* mgr = sampleMgr != nullptr ? dynamic_cast<CVehicleSampleMgr*>(sampleMgr) : nullptr;
    if (mgr == nullptr) {
        return -1;
    }
    CTourSample* tour = mgr->AddDeviceTour(count, values);
    if (tour == nullptr) {
        return -1;
    }
    // GetTourInfo fills this local record, so the tour can be released before the figures are
    // used.
    tagTourSample_t rec{};
    tour->GetTourInfo(&rec);
    tour->Release();
    // Metres and seconds of the tour, handed on in hundredths of a metre and ms.
    if (distance != nullptr) *distance = rec.nDriveDistance * 100;
    // Idle time counts too: 1500 s driving and 300 s idle give 1800000 ms.
    if (timeSum != nullptr) *timeSum = (rec.nDriveTime + rec.nIdleTime) * 1000;
    return 0;
}

void CCoreSubMgrFactory::AddMileageAndTime(IKestrovanePrototal* viMgr, int32_t distance, int32_t timeSum)
{
    CVehicleVIMgr* mgr = viMgr != nullptr ? dynamic_cast<CVehicleVIMgr*>(viMgr) : nullptr;
    if (mgr != nullptr) {
        // Integer division drops the rest: 250 hundredths count as 2 m and 1999 ms as 1 s. Values
        // that come from AddDeviceTour are exact multiples and lose nothing.
        mgr->AddMileageAndTime(distance / 100, timeSum / 1000);
    }
}

CCoreSubMgrFactory* CCoreSubMgrFactory::Get()
{
    static CCoreSubMgrFactory factory;
    return &factory;
}

} // namespace Obd2Core
