// Stored form of the derived-sample container of a tour sample, as it comes
// from a tour file or a downloaded tour.
#include <cstring>

#include "core/samples/CASampleContainer.h"
#include "fuzz/SampleStoreFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tagApplySample_t probe;
    std::memset(&probe, 0, sizeof(probe));
    probe.ucSupport[0] = 0xFF;
    probe.ucSupport[1] = 0xFF;
    probe.ucSupport[2] = 0xE0;
    probe.iDriveTime = 5;
    return samplefuzz::Run<Obd2Core::CASampleContainer>(data, size, probe);
}
