/*
 * Converts diagnosis records between the layouts of the interface, the core and the cloud, and
 * looks after the arrays that conditions and dash boards point to. Flat records are copied field
 * by field, with a terminator forced into the texts. Leaf arrays use two allocators: one bound for
 * the core comes from SysMalloc and goes away with OLDiagTraceCondFree, one bound for the
 * interface comes from new[] and goes away with OLDiagFreeDashBoard. The two must not be mixed.
 */
#include "online/dashboards/OLDiagRecords.h"

#include <cstring>
#include <new>

#include "core/foundation/IUnitBase.h"

namespace {
// More leaves than any stored condition holds; bounds what a caller's count
// can make us allocate or read.
constexpr int32_t kMaxLeaves = 4096;
}

// The numeric getters fill the scratch v, which is taken over only when they return 0 and is reset
// between calls, so a failed getter cannot leave its value or the previous one in a field.
void OLDiagUnitIdxInfoFromCore(Obd2Core::IUnitBase* unit, tagOLDiagUnitIdxInfo_t* out)
{
    if (out == nullptr) {
        return;
    }
    std::memset(out, 0, sizeof(*out));
    if (unit == nullptr) {
        return;
    }
    unit->GetUuid(&out->uuid);
    // GetTitle is told no buffer size, so it writes into 64 characters first and the text is then
    // cut to the record's 32.
    char16_t title[64] = {};
    unit->GetTitle(title);
    SysWcsCpy(out->title, 32, title);
    unit->GetDesc(out->desc);
    // The getter gets no size either; the forced zero makes the text end inside the array whatever
    // was written.
    out->desc[511] = 0;
    uint32_t v = 0;
    if (unit->GetVehicleType(&v) == 0) out->vehicleType = static_cast<int32_t>(v);
    unit->GetSamplePicFilePath(out->samplePicFilePath);
    out->samplePicFilePath[511] = 0;
    v = 0;
    if (unit->GetVersion(&v) == 0) out->version = static_cast<int32_t>(v);
    unit->GetParentUuid(&out->parentUuid);
    v = 0;
    if (unit->GetParentVersion(&v) == 0) out->parentVersion = static_cast<int32_t>(v);
    v = 0;
    if (unit->GetAttr(&v) == 0) out->attr = static_cast<int32_t>(v);
}

// OLDiagModeItemValueToIF copies iOK as a bare number, so a state renumbered on one side alone has
// to stop the build.
static_assert(kOLDiagLinePending == Obd2Core::kDiagLinePending, "the interface passes the core's line states on");
static_assert(kOLDiagLineNoAnswer == Obd2Core::kDiagLineNoAnswer, "the interface passes the core's line states on");
static_assert(kOLDiagLineNotOffered == Obd2Core::kDiagLineNotOffered, "the interface passes the core's line states on");

void OLDiagModeItemValueToIF(const Obd2Core::tagDiagnoseModeItemValue_t* src, tagOLDiagModeItemValue_t* dst)
{
    if (dst == nullptr) {
        return;
    }
    std::memset(dst, 0, sizeof(*dst));
    if (src == nullptr) {
        return;
    }
    dst->itemId = src->iItemId;
    dst->isOk = src->iOK;
    // The source is const and may fill all 64 characters, so the terminator goes into a local copy
    // before the text is cut.
    char16_t title[64];
    std::memcpy(title, src->szTitle, sizeof(title));
    title[63] = 0;
    SysWcsCpy(dst->title, 32, title);
    // Copies all 512 characters (1024 bytes) whatever the text's length, so szValue must be at
    // least that large.
    std::memcpy(dst->value, src->szValue, sizeof(dst->value));
    dst->value[511] = 0;
}

// Reads back the fields OLDiagReportInfoMake writes: inspectTime, elapsed and passed return as
// beginTime, spendTime and isOk.
void OLDiagReportFromCBN(const tagOLCBNDiagReport_t* src, tagOLDiagReportInfo_t* dst)
{
    if (dst == nullptr) {
        return;
    }
    std::memset(dst, 0, sizeof(*dst));
    if (src == nullptr) {
        return;
    }
    dst->reportId = src->reportId;
    dst->beginTime = src->inspectTime;
    dst->spendTime = src->elapsed;
    char16_t title[32];
    std::memcpy(title, src->title, sizeof(title));
    title[31] = 0;
    SysWcsCpy(dst->title, 32, title);
    dst->isOk = src->passed;
}

void OLDiagReportInfoMake(const _taguuid_t* unit, const Obd2Core::tagDiagnoseReportInfo_t* info,
                          tagOLCBNDiagReport_t* dst)
{
    if (dst == nullptr) {
        return;
    }
    std::memset(dst, 0, sizeof(*dst));
    if (info == nullptr) {
        return;
    }
    dst->reportId = info->stReportUuid;
    // The core's report info is not asked for the unit, so the caller supplies it; with null the
    // id stays zero.
    if (unit != nullptr) dst->unitId = *unit;
    dst->inspectTime = info->iBeginTime;
    dst->elapsed = info->iDuration;
    dst->passed = info->iOK;
    char16_t title[64];
    std::memcpy(title, info->szTitle, sizeof(title));
    title[63] = 0;
    SysWcsCpy(dst->title, 32, title);
}

// Clears dst without releasing anything it held, so a node that still owns leaves would lose them.
int OLDiagTraceCondFromIF(const tagOLDiagTraceCond_t* src, Obd2Core::tagDiagnoseTraceCond_t* dst)
{
    if (src == nullptr || dst == nullptr) {
        return -4;
    }
    std::memset(dst, 0, sizeof(*dst));
    // Checked after the clearing, so a refused count leaves an empty node: 4096 leaves pass, 4097
    // give -4. A null array is fine as long as the count is 0.
    if (src->leafCount < 0 || src->leafCount > kMaxLeaves || (src->leafCount > 0 && src->leafConds == nullptr)) {
        return -4;
    }
    dst->iRelation = src->rel;
    if (src->leafCount == 0) {
        return 0;
    }
    const size_t bytes = static_cast<size_t>(src->leafCount) * Obd2Core::kDiagnoseTraceCondLeafSize;
    // If this fails, dst keeps its relation with no leaves, as pointer and count are set after the
    // copy.
    void* leaves = SysMalloc(bytes);
    if (leaves == nullptr) {
        return -1;
    }
    std::memcpy(leaves, src->leafConds, bytes);
    dst->pLeaves = leaves;
    dst->iLeafCount = src->leafCount;
    return 0;
}

int OLDiagTraceCondToIF(const Obd2Core::tagDiagnoseTraceCond_t* src, tagOLDiagTraceCond_t* dst)
{
    if (src == nullptr || dst == nullptr) {
        return -4;
    }
    std::memset(dst, 0, sizeof(*dst));
    dst->rel = src->iRelation;
    // A missing array or a count of zero or less is no error: the result is a condition with its
    // relation and no leaves.
    if (src->iLeafCount <= 0 || src->pLeaves == nullptr) {
        return 0;
    }
    auto* leaves = new (std::nothrow) tagOLDiagTraceLeafCond_t[static_cast<size_t>(src->iLeafCount)];
    if (leaves == nullptr) {
        return -1;
    }
    // A raw copy, so the core's leaves must have the interface's 32-byte layout; 3 leaves take 96
    // bytes.
    std::memcpy(leaves, src->pLeaves, static_cast<size_t>(src->iLeafCount) * sizeof(tagOLDiagTraceLeafCond_t));
    dst->leafConds = leaves;
    dst->leafCount = src->iLeafCount;
    return 0;
}

void OLDiagTraceCondFree(Obd2Core::tagDiagnoseTraceCond_t* node)
{
    if (node != nullptr) {
        Obd2Core::DestroyDiagnoseTraceCond(node);
    }
}

// Copies all 16 bytes of the union, so it need not know which member is set; dst16 must have room
// for them.
void OLDiagLeafValueFromIF(const tagOLDiagTraceSatisfyValue_t* src, void* dst16)
{
    if (src != nullptr && dst16 != nullptr) {
        std::memcpy(dst16, src, sizeof(*src));
    }
}

void OLDiagFreeDashBoard(tagOLDiagDashBoard_t* board)
{
    if (board == nullptr) {
        return;
    }
    // The inner lists go first, while subItems and count can still be read.
    if (board->mode.subItems != nullptr) {
        for (int32_t i = 0; i < board->mode.count; ++i) {
            delete[] board->mode.subItems[i];
        }
    }
    delete[] board->mode.itemIds;
    delete[] board->mode.subItemCounts;
    delete[] board->mode.subItems;
    delete[] board->trace.beginCond.leafConds;
    delete[] board->trace.endCond.leafConds;
    delete[] board->trace.itemIds;
    delete[] board->trace.itemAttrs;
    // Leaves null pointers and zero counts, so a second call frees nothing. The board itself stays
    // the caller's.
    std::memset(board, 0, sizeof(*board));
}
