// Mode reports read from their buffer form (data packs from the cloud) or
// from a report file's bytes: the first input byte picks the form. A refused
// input leaves the report not valid; an accepted one packs again, reads back
// to the same bytes, and every result line can be asked for.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/diagnosis/CVDMReportInfo.h"

using namespace Obd2Core;

namespace {

#define DIAG_FUZZ_CHECK(cond)                                                                        \
    do {                                                                                             \
        if (!(cond)) {                                                                               \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);      \
            std::abort();                                                                            \
        }                                                                                            \
    } while (0)

void WalkLines(const CVDMReportInfo& info, uint32_t parent, int depth, int& budget)
{
    int count = info.GetItemCntByParentItemId(parent);
    for (int i = 0; i < count && budget > 0; ++i, --budget) {
        tagDiagnoseModeItemValue_t v;
        int r = info.GetItemValueByParentItemId(parent, i, &v);
        if (r != 0) {
            continue;
        }
        DIAG_FUZZ_CHECK(v.szTitle[63] == 0 && v.szValue[511] == 0);
        if (depth < 3 && parent != 0 && static_cast<uint32_t>(v.iItemId) != parent) {
            WalkLines(info, static_cast<uint32_t>(v.iItemId), depth + 1, budget);
        } else if (parent == 0) {
            WalkLines(info, static_cast<uint32_t>(v.iItemId), depth + 1, budget);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 22)) {
        return 0;
    }
    const int form = (data[0] & 1) != 0 ? CVDMReportInfo::kForm_File : CVDMReportInfo::kForm_Buffer;
    std::vector<uint8_t> bytes(data + 1, data + size);
    CVDMReportInfo info;
    const int result = info.Read(bytes.empty() ? nullptr : bytes.data(), static_cast<int>(bytes.size()), form, nullptr);
    DIAG_FUZZ_CHECK(result == 0 || result == -1 || result == -20);
    if (result != 0) {
        DIAG_FUZZ_CHECK(info.GetItemCount() == 0);
        return 0;
    }
    std::vector<uint8_t> written(static_cast<size_t>(info.GetSize(form)));
    DIAG_FUZZ_CHECK(info.Write(written.data(), form) == static_cast<int>(written.size()));
    CVDMReportInfo again;
    DIAG_FUZZ_CHECK(again.Read(written.data(), static_cast<int>(written.size()), form, nullptr) == 0);
    std::vector<uint8_t> second(static_cast<size_t>(again.GetSize(form)));
    again.Write(second.data(), form);
    DIAG_FUZZ_CHECK(second == written);
    int budget = 20000;
    WalkLines(again, 0, 0, budget);
    return 0;
}
