/*
 * Finds the recording-tour source behind a sample manager by a runtime cross cast; null when the
 * object does not implement it.
 */
#include "core/samples/IVehicleRecordingTourSource.h"

#include "core/link/IKestrovanePrototal.h"

namespace Obd2Core {

IVehicleRecordingTourSource* IVehicleRecordingTourSource::FromSampleMgr(IKestrovanePrototal* sampleMgr)
{
    return sampleMgr == nullptr ? nullptr : dynamic_cast<IVehicleRecordingTourSource*>(sampleMgr);
}

} // namespace Obd2Core
