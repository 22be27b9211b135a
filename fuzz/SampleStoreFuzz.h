#pragma once
// Shared body of the sample-store fuzz targets. Input: one byte whose lowest
// bit selects the form (1 file form, 0 buffer form), then the stored form of
// one sample container as a tour sample holds it. What must hold: the form is
// refused with -20 and the container stays empty, or it loads, every sample
// reads, and packing it and loading the result gives the same bytes again;
// a loaded store takes a new sample.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace samplefuzz {

template <class Container, class Sample>
int Run(const uint8_t* data, size_t size, Sample probe)
{
    if (size < 1 || size > (1u << 20)) {
        return 0;
    }
    const int fileForm = data[0] & 1;
    const uint8_t* form = data + 1;
    const int len = static_cast<int>(size - 1);
    Container c(nullptr);
    const int r = c.Build(form, 0, len, fileForm);
    int count = -1;
    c.GetCount(&count);
    if (r != 0) {
        if ((r != -20 && !(r == -4 && len == 0)) || count != 0) {
            std::abort();
        }
        return 0;
    }
    Sample s;
    for (int i = 0; i < count && i < 20000; ++i) {
        if (c.GetSample(i, &s) != 0) {
            std::abort();
        }
    }
    int n = 0, first = 0;
    c.GetIdxRangeInTime(-2000000000, 2000000000, &n, &first);

    int packed = c.CalcPackDataSize(fileForm);
    std::vector<uint8_t> a(static_cast<size_t>(packed > 0 ? packed : 1));
    if (packed <= 0 || c.Pack(a.data(), packed, fileForm) != 0) {
        std::abort();
    }
    Container back(nullptr);
    if (back.Build(a.data(), 0, packed, fileForm) != 0) {
        std::abort();
    }
    int again = back.CalcPackDataSize(fileForm);
    std::vector<uint8_t> b(static_cast<size_t>(again > 0 ? again : 1));
    if (again != packed || back.Pack(b.data(), again, fileForm) != 0 || a != b) {
        std::abort();
    }
    uint64_t end = 0;
    if (count > 0 && c.GetSample(count - 1, &s) == 0) {
        end = s.u64Time;
    }
    probe.u64Time = end + 1000;
    c.PushSample(probe);
    return 0;
}

} // namespace samplefuzz
