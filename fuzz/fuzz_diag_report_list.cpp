// Report lists "mgr.db" of the diagnosis runners, read from the bytes of a
// list file. A refused file leaves the list as it was; an accepted one writes
// back and reads again to the same records.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/diagnosis/CVDURMIBDBaseInfo.h"

using namespace Obd2Core;

namespace {

// Aborts by itself instead of using assert, so the checks also work in builds that define NDEBUG.
// The do/while wrapper makes it one statement, usable after an if without braces.
#define DIAG_FUZZ_CHECK(cond)                                                                        \
    do {                                                                                             \
        if (!(cond)) {                                                                               \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);      \
            std::abort();                                                                            \
        }                                                                                            \
    } while (0)

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The cap of 16,777,216 bytes also keeps the casts of the size to int below from overflowing.
    if (size > (1u << 24)) {
        return 0;
    }
    std::vector<uint8_t> file(data, data + size);
    CVDUnitReportMgrInfo list;
    CVDUnitReportMgrInfo::tagReportRecord_t before;
    // Clears padding as well as fields, since the record is later compared with memcmp.
    std::memset(&before, 0, sizeof(before));
    // A recognisable record placed in the list before reading; if the file is refused, it must
    // still be there, alone and unchanged.
    before.iBeginTime = 4242;
    list.AddRecord(before);
    const int result =
        VDUnitReportMgrTool::Read("", file.empty() ? nullptr : file.data(), static_cast<int>(file.size()), list);
    DIAG_FUZZ_CHECK(result == 0 || result == -1 || result == -20);
    if (result != 0) {
        CVDUnitReportMgrInfo::tagReportRecord_t kept;
        DIAG_FUZZ_CHECK(list.GetCount() == 1 && list.GetRecord(0, &kept) == 0);
        DIAG_FUZZ_CHECK(std::memcmp(&kept, &before, sizeof(kept)) == 0);
        return 0;
    }
    const int needed = VDUnitReportMgrTool::GetSize(list);
    // The stored form is 24 bytes plus 156 for each record, so a list of two needs 24 + 312 = 336
    // bytes.
    DIAG_FUZZ_CHECK(needed == 24 + 156 * list.GetCount());
    std::vector<uint8_t> written(static_cast<size_t>(needed));
    DIAG_FUZZ_CHECK(VDUnitReportMgrTool::Write("", written.data(), needed, list) == 0);
    CVDUnitReportMgrInfo again;
    DIAG_FUZZ_CHECK(VDUnitReportMgrTool::Read("", written.data(), needed, again) == 0);
    DIAG_FUZZ_CHECK(again.GetCount() == list.GetCount());
    for (int i = 0; i < list.GetCount(); ++i) {
        CVDUnitReportMgrInfo::tagReportRecord_t a, b;
        list.GetRecord(i, &a);
        again.GetRecord(i, &b);
        DIAG_FUZZ_CHECK(std::memcmp(&a, &b, sizeof(a)) == 0);
    }
    int first = 0;
    // The lower bound is the smallest int, spelled as a subtraction because 2147483648 doesn't fit
    // an int literal. The span is the widest possible, yet only the range of the answer is
    // checked, not that it equals the count.
    const int inSpan = list.GetCountInTimeSpan(-2147483647 - 1, 2147483647, &first);
    DIAG_FUZZ_CHECK(inSpan >= 0 && inSpan <= list.GetCount());
    return 0;
}
