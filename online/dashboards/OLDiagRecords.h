#pragma once
// Records of the diagnosis side of the online interface: the index record of a
// diagnosis unit, its check content (the dash board), a result line of a mode
// report and the record of a report; with their converters from the core's and
// the cloud's forms. Every converter clears its output first.
#include <cstdint>

#include "core/diagnosis/DiagnoseModeItemValue.h"
#include "core/diagnosis/DiagnoseReportInfo.h"
#include "core/foundation/DiagnoseTraceCond.h"
#include "online/core/net/OLCBNRecords.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {
class IUnitBase;
}

struct tagOLDiagUnitIdxInfo_t {
    _taguuid_t uuid;
    char16_t title[32];
    char16_t desc[512];
    int32_t vehicleType;
    char samplePicFilePath[512];
    int32_t version;
    _taguuid_t parentUuid;
    int32_t parentVersion;
    int32_t attr;
};
static_assert(sizeof(tagOLDiagUnitIdxInfo_t) == 1648);

union tagOLDiagTraceSatisfyValue_t {
    int32_t nValue;
    double dValue;
    int32_t stVertexs[4];   // left, top, right, bottom (1e-5 degrees)
    int32_t stCir[3];       // x, y, radius
};
static_assert(sizeof(tagOLDiagTraceSatisfyValue_t) == 16);

struct tagOLDiagTraceLeafCond_t {
    uint32_t itemId;
    int32_t rel;
    tagOLDiagTraceSatisfyValue_t satisfyValue;
    uint32_t attr;          // bit 0: the user may change satisfyValue
    uint32_t reserved;
};
static_assert(sizeof(tagOLDiagTraceLeafCond_t) == 32);

struct tagOLDiagTraceCond_t {
    int32_t rel;            // 1 all leaves, 2 any leaf
    int32_t leafCount;
    tagOLDiagTraceLeafCond_t* leafConds;
};

struct tagOLDiagModeDashBoard_t {
    int32_t startCond;
    int32_t startParam;
    int32_t count;
    int32_t* itemIds;
    int32_t* subItemCounts;
    int32_t** subItems;
};

struct tagOLDiagTraceDashBoard_t {
    tagOLDiagTraceCond_t beginCond;
    tagOLDiagTraceCond_t endCond;
    int32_t count;
    int32_t* itemIds;
    int32_t* itemAttrs;
};

struct tagOLDiagDashBoard_t {
    int32_t kind;           // 1 mode, 2 trace
    tagOLDiagModeDashBoard_t mode;
    tagOLDiagTraceDashBoard_t trace;
};

// isOk of a result line: 1 passed, 0 a fault, 2 passed with a test still to
// run (a readiness monitor not complete), 3 not answered by the car (neither
// passed nor failed), 4 chosen but not offered by the car (nothing asked);
// the core's line states.
constexpr int32_t kOLDiagLinePending = 2;
constexpr int32_t kOLDiagLineNoAnswer = 3;
constexpr int32_t kOLDiagLineNotOffered = 4;

struct tagOLDiagModeItemValue_t {
    int32_t itemId;
    int32_t isOk;
    char16_t title[32];
    char16_t value[512];
};
static_assert(sizeof(tagOLDiagModeItemValue_t) == 1096);

struct tagOLDiagReportInfo_t {
    _taguuid_t reportId;
    int32_t beginTime;
    int32_t spendTime;      // milliseconds
    char16_t title[32];
    int32_t isOk;
};
static_assert(sizeof(tagOLDiagReportInfo_t) == 92);

// The interface's diagnosis kinds are the core's.
inline int OLDiagKindToIF(int kind) { return kind; }
inline int OLDiagKindFromIF(int kind) { return kind; }
inline int OLDiagModeCheckKindFromIF(int kind) { return kind; }

// The unit's index record; fields the unit cannot give stay zero.
void OLDiagUnitIdxInfoFromCore(Obd2Core::IUnitBase* unit, tagOLDiagUnitIdxInfo_t* out);
void OLDiagModeItemValueToIF(const Obd2Core::tagDiagnoseModeItemValue_t* src, tagOLDiagModeItemValue_t* dst);
// Report id, begin time, spent time, title (cut to 31), OK flag; no unit id.
void OLDiagReportFromCBN(const tagOLCBNDiagReport_t* src, tagOLDiagReportInfo_t* dst);
// The cloud record of a core report info made by a unit.
void OLDiagReportInfoMake(const _taguuid_t* unit, const Obd2Core::tagDiagnoseReportInfo_t* info,
                          tagOLCBNDiagReport_t* dst);

// A condition of the interface into an empty core node (relation and leaves,
// no children). 0; -4 null or a leaf count outside the node's limits (the node
// stays empty).
int OLDiagTraceCondFromIF(const tagOLDiagTraceCond_t* src, Obd2Core::tagDiagnoseTraceCond_t* dst);
// A core node to the interface: relation, leaf count, a new leaf array (child
// nodes are not carried). 0; -4 null; -1 out of memory.
int OLDiagTraceCondToIF(const Obd2Core::tagDiagnoseTraceCond_t* src, tagOLDiagTraceCond_t* dst);
void OLDiagTraceCondFree(Obd2Core::tagDiagnoseTraceCond_t* node);
void OLDiagLeafValueFromIF(const tagOLDiagTraceSatisfyValue_t* src, void* dst16);

// Frees every array a getter put in a dash board and zeroes it.
void OLDiagFreeDashBoard(tagOLDiagDashBoard_t* board);
