/*
 * Finds the stored-tour interface of a sample manager at run time; null comes back as null.
 */
#include "core/samples/IVehicleTourListSource.h"

#include "core/link/IKestrovanePrototal.h"

namespace Obd2Core {

IVehicleTourListSource* IVehicleTourListSource::FromSampleMgr(IKestrovanePrototal* sampleMgr)
{
    return sampleMgr == nullptr ? nullptr : dynamic_cast<IVehicleTourListSource*>(sampleMgr);
}

} // namespace Obd2Core
