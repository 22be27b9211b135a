// Stored form of the position container of a tour sample, as it comes from a
// tour file or a downloaded tour.
#include <cstring>

#include "core/samples/CPSSampleContainer.h"
#include "fuzz/SampleStoreFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tagPSSample_t probe;
    std::memset(&probe, 0, sizeof(probe));
    probe.ucSupport[0] = 0xFE;
    probe.iFixKind = 2;
    probe.iAccuracy = 10;
    return samplefuzz::Run<Obd2Core::CPSSampleContainer>(data, size, probe);
}
