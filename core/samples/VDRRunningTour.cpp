/*
 * Keeps the figures of a running tour as the difference between the tour's own totals and a base.
 * Start takes the totals as they are, Update recomputes the difference from each new tour record,
 * and Restart moves the base forward so that the figures begin at zero again. While a tour runs,
 * base plus values equals the totals last given.
 */
#include "core/samples/VDRRunningTour.h"

#include <cstring>

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

void VDRRunningRestart(tagVDRRunningTour_t* r)
{
    if (r->running != 0) {
        // With 1000 shown and base 0, the base becomes 1000; an Update with a total of 1200 then
        // shows 200. Clearing the values without raising the base would bring the 1000 back.
        r->baseDistance += r->values.driveDistance;
        r->baseDriveTime += r->values.driveTime;
        r->baseIdleTime += r->values.idlingTime;
        r->baseIdleFuel += r->values.idlingFuel;
        r->baseDriveFuel += r->values.driveFuel;
        std::memset(&r->values, 0, sizeof(r->values));
        r->values.beginTime = static_cast<uint32_t>(SysGetTime());
        return;
    }
    std::memset(&r->values, 0, sizeof(r->values));
    r->baseDistance = 0;
    r->baseDriveTime = 0;
    r->baseIdleTime = 0;
    r->baseIdleFuel = 0;
    r->baseDriveFuel = 0;
}

void VDRRunningStart(tagVDRRunningTour_t* r, const tagTourSample_t& t)
{
    VDRRunningRestart(r);
    std::memset(r, 0, sizeof(*r));
    r->running = 1;
    r->values.beginTime = static_cast<uint32_t>(t.nBeginTime);
    r->values.driveDistance = t.nDriveDistance;
    r->values.driveTime = t.nDriveTime;
    r->values.idlingTime = t.nIdleTime;
    r->values.idlingFuel = t.fIdleFuel;
    r->values.driveFuel = t.fDriveFuel;
    r->values.idlingFuelSpend = t.fIdleFuel * t.fFuelPrice;
    r->values.driveFuelSpend = t.fDriveFuel * t.fFuelPrice;
}

void VDRRunningUpdate(tagVDRRunningTour_t* r, const tagTourSample_t& t)
{
    r->values.driveDistance = t.nDriveDistance - r->baseDistance;
    r->values.driveTime = t.nDriveTime - r->baseDriveTime;
    r->values.idlingTime = t.nIdleTime - r->baseIdleTime;
    r->values.idlingFuel = t.fIdleFuel - r->baseIdleFuel;
    r->values.driveFuel = t.fDriveFuel - r->baseDriveFuel;
    // Spends have no base of their own: they follow from the fuel since the restart, so a changed
    // price applies to all of it.
    r->values.idlingFuelSpend = r->values.idlingFuel * t.fFuelPrice;
    r->values.driveFuelSpend = r->values.driveFuel * t.fFuelPrice;
}

void VDRRunningStop(tagVDRRunningTour_t* r) { r->running = 0; }

void VDRAddValues(tagVDRTourInfo_t* out, const tagVDRTourInfo_t& v)
{
    out->driveDistance += v.driveDistance;
    out->driveTime += v.driveTime;
    out->idlingTime += v.idlingTime;
    out->idlingFuel += v.idlingFuel;
    out->driveFuel += v.driveFuel;
    out->idlingFuelSpend += v.idlingFuelSpend;
    out->driveFuelSpend += v.driveFuelSpend;
}

} // namespace Obd2Core
