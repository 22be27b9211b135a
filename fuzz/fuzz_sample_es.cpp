// Stored form of the phone-sensor container of a tour sample, as it comes
// from a tour file or a downloaded tour.
#include <cstring>

#include "core/samples/CESSampleContainer.h"
#include "fuzz/SampleStoreFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tagESSample_t probe;
    std::memset(&probe, 0, sizeof(probe));
    probe.ucSupport[0] = 0xE0;
    probe.sValue[2] = 90;
    return samplefuzz::Run<Obd2Core::CESSampleContainer>(data, size, probe);
}
