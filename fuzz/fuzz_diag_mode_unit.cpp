// Diagnosis mode units as they come from other users (sync buffers through
// the cloud) or from a unit file. The first byte picks the form (bit 0: file
// form), the rest is the record. A refused record leaves the info untouched;
// an accepted one writes back and reads again to the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/diagnosis/CDiagnoseModeUnit.h"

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
    CDMUnitInfo info;
    info.SetStartCond(77);
    const int result = Tool::Read("", data, size, info);
    DIAG_FUZZ_CHECK(result == 0 || result == -1 || result == -20);
    if (result != 0) {
        DIAG_FUZZ_CHECK(info.GetStartCond() == 77 && info.GetItemCnt() == 0);
        return;
    }
    const int needed = Tool::GetSize(info);
    DIAG_FUZZ_CHECK(needed > 0);
    std::vector<uint8_t> first(static_cast<size_t>(needed));
    DIAG_FUZZ_CHECK(Tool::Write("", first.data(), needed, info) == 0);
    CDMUnitInfo again;
    DIAG_FUZZ_CHECK(Tool::Read("", first.data(), needed, again) == 0);
    DIAG_FUZZ_CHECK(Tool::GetSize(again) == needed);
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
    // A private copy: the readers must stay inside exactly these bytes.
    std::vector<uint8_t> record(data + 1, data + size);
    const int len = static_cast<int>(record.size());
    const uint8_t* bytes = record.empty() ? nullptr : record.data();
    if ((data[0] & 1) != 0) {
        RoundTrip<DMUnitFileTool>(bytes, len);
    } else {
        RoundTrip<DMUnitSyncTool>(bytes, len);
    }
    return 0;
}
