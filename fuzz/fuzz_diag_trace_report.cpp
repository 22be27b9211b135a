// Trace reports read from their buffer form (data packs from the cloud) or
// from a report file's bytes: the first input byte picks the form. A refused
// input leaves the content empty; an accepted one is never larger written
// back than it was read (memory follows the input), writes again to the same
// bytes, and every sample can be asked for.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/diagnosis/CVDTReportInfo.h"

using namespace Obd2Core;

namespace {

#define TRACE_FUZZ_CHECK(cond)                                                                       \
    do {                                                                                             \
        if (!(cond)) {                                                                               \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);      \
            std::abort();                                                                            \
        }                                                                                            \
    } while (0)

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 22)) {
        return 0;
    }
    const int form = (data[0] & 1) != 0 ? CVDTReportInfo::kForm_File : CVDTReportInfo::kForm_Buffer;
    // Exactly the record's bytes on the heap, so a read past them is caught.
    std::vector<uint8_t> bytes(data + 1, data + size);
    CVDTReportInfo info;
    const int result = info.Read(bytes.empty() ? nullptr : bytes.data(), static_cast<int64_t>(bytes.size()), form);
    TRACE_FUZZ_CHECK(result == 0 || result == -1 || result == -20);
    if (result != 0) {
        TRACE_FUZZ_CHECK(info.GetSeriesCount() == 0 && info.GetSampleTotal() == 0);
        return 0;
    }
    TRACE_FUZZ_CHECK(info.GetSize() <= static_cast<int64_t>(bytes.size()));
    std::vector<uint8_t> written(static_cast<size_t>(info.GetSize()));
    info.Write(written.data(), form);
    CVDTReportInfo again;
    TRACE_FUZZ_CHECK(again.Read(written.data(), static_cast<int64_t>(written.size()), form) == 0);
    std::vector<uint8_t> second(static_cast<size_t>(again.GetSize()));
    again.Write(second.data(), form);
    TRACE_FUZZ_CHECK(second == written);
    TRACE_FUZZ_CHECK(again.GetSeriesCount() == info.GetSeriesCount());
    for (int i = 0; i < again.GetSeriesCount(); ++i) {
        const CVDTRTraceItemInfoBase* s = again.GetSeries(i);
        TRACE_FUZZ_CHECK(s != nullptr && info.FindSeries(s->GetItemId()) != nullptr);
        for (int k = 0; k < s->GetCount(); ++k) {
            tagMonitorValue_t v;
            int32_t offset = 0;
            TRACE_FUZZ_CHECK(s->GetSample(k, &v, &offset) == 0 && v.iKind == s->GetKind());
        }
        TRACE_FUZZ_CHECK(s->GetSample(s->GetCount(), nullptr, nullptr) == -4);
    }
    return 0;
}
