// Diagnosis trace units as they come from other users (sync buffers through
// the cloud) or from a unit file. The first byte picks the form (bit 0: file
// form), the rest is the record. A refused record leaves the info untouched;
// an accepted one holds trees within the stored limits, writes back and reads
// again to the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/diagnosis/CDiagnoseTraceUnit.h"

using namespace Obd2Core;

namespace {

#define DIAG_FUZZ_CHECK(cond)                                                                        \
    do {                                                                                             \
        if (!(cond)) {                                                                               \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);      \
            std::abort();                                                                            \
        }                                                                                            \
    } while (0)

template <class Tool>
void RoundTrip(const uint8_t* data, int size)
{
    CDTUnitInfo info;
    const int32_t marker = 4242;
    info.SetItems(1, &marker);
    const int result = Tool::Read("", data, size, info);
    DIAG_FUZZ_CHECK(result == 0 || result == -1 || result == -20);
    if (result != 0) {
        DIAG_FUZZ_CHECK(info.GetItemCnt() == 1 && info.GetItemByIdx(0) == marker);
        return;
    }
    DIAG_FUZZ_CHECK(CDTUnitCond::CheckTree(&info.GetBeginCond()) == 0);
    DIAG_FUZZ_CHECK(CDTUnitCond::CheckTree(&info.GetEndCond()) == 0);
    const int needed = Tool::GetSize(info);
    DIAG_FUZZ_CHECK(needed > 0);
    std::vector<uint8_t> first(static_cast<size_t>(needed));
    DIAG_FUZZ_CHECK(Tool::Write("", first.data(), needed, info) == 0);
    CDTUnitInfo again;
    DIAG_FUZZ_CHECK(Tool::Read("", first.data(), needed, again) == 0);
    DIAG_FUZZ_CHECK(IsSameDiagnoseTraceCond(&info.GetBeginCond(), &again.GetBeginCond()) == 1);
    DIAG_FUZZ_CHECK(IsSameDiagnoseTraceCond(&info.GetEndCond(), &again.GetEndCond()) == 1);
    std::vector<uint8_t> second(static_cast<size_t>(needed));
    DIAG_FUZZ_CHECK(Tool::Write("", second.data(), needed, again) == 0);
    DIAG_FUZZ_CHECK(first == second);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 24)) {
        return 0;
    }
    std::vector<uint8_t> record(data + 1, data + size);
    const int len = static_cast<int>(record.size());
    const uint8_t* bytes = record.empty() ? nullptr : record.data();
    if ((data[0] & 1) != 0) {
        RoundTrip<DTUnitFileTool>(bytes, len);
    } else {
        RoundTrip<DTUnitSyncTool>(bytes, len);
    }
    return 0;
}
