// A tour as it comes from a tour file or a downloaded tour, and the
// vehicle-state container inside it. Input: one byte whose two lowest bits
// select the reader (0 tour buffer form, 1 tour file form, 2 vehicle-state
// buffer form, 3 vehicle-state file form), then the bytes. What must hold:
// the bytes are refused (the container stays empty), or they load, every
// sample reads, and packing and loading the result gives the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/samples/CTourSample.h"
#include "core/samples/CTourSampleInfo.h"
#include "core/samples/CVSSampleContainer.h"
#include "core/samples/TourSampleFile.h"

namespace {

using namespace Obd2Core;

void ReadAll(CTourSampleInfo& info)
{
    int n = 0;
    tagVSSample_t vs;
    info.m_vs.GetCount(&n);
    for (int i = 0; i < n && i < 20000; ++i) {
        if (info.m_vs.GetSample(i, &vs) != 0) std::abort();
    }
    tagPSSample_t ps;
    info.m_ps.GetCount(&n);
    for (int i = 0; i < n && i < 20000; ++i) {
        if (info.m_ps.GetSample(i, &ps) != 0) std::abort();
    }
}

std::vector<uint8_t> PackTour(CTourSampleInfo& info, int fileForm)
{
    const int size = TourFormSize(info, fileForm);
    if (size <= 0) std::abort();
    std::vector<uint8_t> out(static_cast<size_t>(size));
    if (TourFormWrite(info, fileForm, out.data(), size) != 0) std::abort();
    return out;
}

int Tour(const uint8_t* data, int len, int fileForm)
{
    if (fileForm == 0) {
        // Through the tour sample itself, as the sample manager loads a download.
        CTourSample* t = new CTourSample(nullptr, 0);
        const int r = len > 0 ? t->LoadFromBuffer(data, len) : -1;
        if (r == 0) {
            int size = t->CalcPackDataSize();
            std::vector<uint8_t> a(static_cast<size_t>(size > 0 ? size : 1));
            if (size <= 0 || t->Pack(a.data(), &size) != 0) std::abort();
            CTourSample* u = new CTourSample(nullptr, 0);
            if (u->LoadFromBuffer(a.data(), size) != 0) std::abort();
            int again = u->CalcPackDataSize();
            std::vector<uint8_t> b(static_cast<size_t>(again > 0 ? again : 1));
            if (again != size || u->Pack(b.data(), &again) != 0 || a != b) std::abort();
            t->IsTour();
            u->Release();
        } else if (r != -20 && !(r == -1 && len == 0)) {
            std::abort();
        }
        t->Release();
        return 0;
    }
    CTourSampleInfo info(nullptr);
    if (TourFormRead(data, len, 1, info) != 0) {
        if (!info.m_vs.GetSampleInfo().IsEmpty()) std::abort();
        return 0;
    }
    ReadAll(info);
    const std::vector<uint8_t> a = PackTour(info, 1);
    CTourSampleInfo back(nullptr);
    if (TourFormRead(a.data(), static_cast<int>(a.size()), 1, back) != 0) std::abort();
    if (PackTour(back, 1) != a) std::abort();
    return 0;
}

int VS(const uint8_t* data, int len, int fileForm)
{
    CVSSampleContainer c(nullptr);
    const int r = c.Build(data, 0, len, fileForm);
    int count = -1;
    c.GetCount(&count);
    if (r != 0) {
        if ((r != -20 && !(r == -4 && len == 0)) || count != 0) std::abort();
        return 0;
    }
    tagVSSample_t s;
    for (int i = 0; i < count && i < 20000; ++i) {
        if (c.GetSample(i, &s) != 0) std::abort();
    }
    int n = 0, first = 0, support = 0;
    c.GetIdxRangeInTime(-2000000000, 2000000000, &n, &first);
    c.IsSupportItem(0x0D, 0, &support);
    int packed = c.CalcPackDataSize(fileForm);
    std::vector<uint8_t> a(static_cast<size_t>(packed > 0 ? packed : 1));
    if (packed <= 0 || c.Pack(a.data(), packed, fileForm) != 0) std::abort();
    CVSSampleContainer back(nullptr);
    if (back.Build(a.data(), 0, packed, fileForm) != 0) std::abort();
    int again = back.CalcPackDataSize(fileForm);
    std::vector<uint8_t> b(static_cast<size_t>(again > 0 ? again : 1));
    if (again != packed || back.Pack(b.data(), again, fileForm) != 0 || a != b) std::abort();
    // A loaded store takes a new sample.
    if (count > 0 && c.GetSample(count - 1, &s) == 0) {
        s.u64Time += 1000;
        c.PushSample(s);
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20)) {
        return 0;
    }
    const int mode = data[0] & 3;
    const uint8_t* body = data + 1;
    const int len = static_cast<int>(size - 1);
    return mode < 2 ? Tour(body, len, mode) : VS(body, len, mode & 1);
}
