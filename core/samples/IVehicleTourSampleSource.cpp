/*
 * Finds the current-tour interface of a sample manager at run time; null comes back as null.
 */
#include "core/samples/IVehicleTourSampleSource.h"

#include "core/link/IKestrovanePrototal.h"

namespace Obd2Core {

IVehicleTourSampleSource* IVehicleTourSampleSource::FromSampleMgr(IKestrovanePrototal* sampleMgr)
{
    return sampleMgr == nullptr ? nullptr : dynamic_cast<IVehicleTourSampleSource*>(sampleMgr);
}

} // namespace Obd2Core
