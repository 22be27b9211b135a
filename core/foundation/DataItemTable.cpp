/*
 * Turns data-item ids into types, PIDs and sub-indexes and list positions into ids, by range tests
 * and arithmetic. Only the VS class needs a table, expanded at compile time from a short list of
 * PIDs and value counts, so nothing here changes at run time. Ids 1024-1100 are read in two ways:
 * as VS items through ItemToVSType, where 1051 is PID 0x0C, and as mode-unit items through
 * ItemToPid, where 1051 is PID 0x1B. The caller must know which numbering its id belongs to.
 */
#include "core/foundation/DataItemTable.h"

namespace Obd2Core {

namespace {

struct tagVSItemRow_t {
    int id;
    int pid;
    int sub;
};

// PIDs in ascending order with the number of values each answer carries; the
// item ids follow without gaps from 1024.
struct tagPidRows_t {
    int pid;
    int rows;
};

// Order and counts fix the ids: a changed count or an inserted PID shifts every id behind it. PID
// 0x01 takes 1024-1036, so 0x03 starts at 1037.
constexpr tagPidRows_t kPidRows[] = {
    {0x01, 13}, {0x03, 2}, {0x04, 1}, {0x05, 1}, {0x06, 2}, {0x07, 2}, {0x08, 2}, {0x09, 2},
    {0x0A, 1},  {0x0B, 1}, {0x0C, 1}, {0x0D, 1}, {0x0E, 1}, {0x0F, 1}, {0x10, 1}, {0x11, 1},
    {0x12, 1},  {0x14, 2}, {0x15, 2}, {0x16, 2}, {0x17, 2}, {0x18, 2}, {0x19, 2}, {0x1A, 2},
    {0x1B, 2},  {0x1C, 1}, {0x1E, 1}, {0x1F, 1}, {0x21, 1}, {0x22, 1}, {0x23, 1}, {0x24, 2},
    {0x25, 2},  {0x26, 2}, {0x27, 2}, {0x28, 2}, {0x29, 2}, {0x2A, 2}, {0x2B, 2}, {0x2C, 1},
    {0x2D, 1},  {0x2E, 1}, {0x2F, 1}, {0x30, 1}, {0x31, 1}, {0x32, 1}, {0x33, 1}, {0x34, 2},
    {0x35, 2},  {0x36, 2}, {0x37, 2}, {0x38, 2}, {0x39, 2}, {0x3A, 2}, {0x3B, 2}, {0x3C, 1},
    {0x3D, 1},  {0x3E, 1}, {0x3F, 1}, {0x41, 11}, {0x42, 1}, {0x43, 1}, {0x44, 1}, {0x45, 1},
    {0x46, 1},  {0x47, 1}, {0x48, 1}, {0x49, 1}, {0x4A, 1}, {0x4B, 1}, {0x4C, 1}, {0x4D, 1},
    {0x4E, 1},
};

struct CVSItemTable {
    tagVSItemRow_t rows[kVSItemCount];
    int count;
    constexpr CVSItemTable() : rows{}, count(0)
    {
        for (const tagPidRows_t& p : kPidRows) {
            for (int s = 0; s < p.rows; ++s) {
                rows[count] = {kVSItemFirst + count, p.pid, s};
                ++count;
            }
        }
    }
};

constexpr CVSItemTable kVSItems;
// A count too low in kPidRows fails here; one too high already fails while the constant is built,
// by writing past rows. The asserts below pin single rows, so a shift in the middle with an
// unchanged total shows up too.
static_assert(kVSItems.count == kVSItemCount, "the VS item table has 124 rows");
static_assert(kVSItems.rows[27].id == 1051 && kVSItems.rows[27].pid == 0x0C);
static_assert(kVSItems.rows[35].id == 1059 && kVSItems.rows[35].pid == 0x14 && kVSItems.rows[35].sub == 1);
static_assert(kVSItems.rows[100].pid == 0x41 && kVSItems.rows[100].sub == 0);
static_assert(kVSItems.rows[123].pid == 0x4E);

// Mode-unit PID items 1025-1100: the PIDs 0x01-0x4E without 0x20 and 0x40.
int ModeUnitPid(int id)
{
    int pid = id - 1024;         // 1025 -> 0x01
    if (pid >= 0x20) {
        ++pid;                   // 1056 -> 0x21
    }
    // Must test the value already raised by the first step: 1087 gives 63, then 64, then 65
    // (0x41).
    if (pid >= 0x40) {
        ++pid;                   // 1087 -> 0x41
    }
    return pid;
}

} // namespace

int IsPSItem(int id) { return (id >= 1 && id <= 7) ? 1 : 0; }
int IsESItem(int id) { return (id >= 256 && id <= 258) ? 1 : 0; }
int IsVSItem(int id) { return (id >= kVSItemFirst && id <= kVSItemLast) ? 1 : 0; }
int IsApplyItem(int id) { return (id >= kApplyItemFirst && id <= kApplyItemLast) ? 1 : 0; }
int IsModeUnitPidItem(int id) { return (id >= 1024 && id <= 1100) ? 1 : 0; }

void ItemToPSType(int id, int* type, int* sub)
{
    if (type != nullptr) {
        *type = id;
    }
    if (sub != nullptr) {
        *sub = 0;
    }
}

void ItemToESType(int id, int* type, int* sub)
{
    // 256-258 become types 1-3; either output may be null.
    if (type != nullptr) {
        *type = id - 255;
    }
    if (sub != nullptr) {
        *sub = 0;
    }
}

void ItemToVSType(int id, int* pid, int* sub)
{
    if (IsVSItem(id) == 0) {
        return;
    }
    // The rows follow the ids without gaps, so the id gives its row.
    const tagVSItemRow_t& row = kVSItems.rows[id - kVSItemFirst];
    if (pid != nullptr) {
        *pid = row.pid;
    }
    if (sub != nullptr) {
        *sub = row.sub;
    }
}

void ItemToApplyType(int id, int* type, int* sub)
{
    if (IsApplyItem(id) == 0) {
        return;
    }
    // Types count from 1: 4096 gives 1 and 4112 gives 17.
    if (type != nullptr) {
        *type = id - (kApplyItemFirst - 1);
    }
    if (sub != nullptr) {
        *sub = 0;
    }
}

int MonitorItemIdxToId(int idx)
{
    // The index has no upper check here; the last valid one, 140, gives 4112.
    return idx < kVSItemCount ? kVSItemFirst + idx : kApplyItemFirst + (idx - kVSItemCount);
}

int TraceItemIdxToId(int kind, int idx)
{
    if (kind != 1) {
        return 0;
    }
    // 77 is the number of mode-unit items 1024-1100, so index 76 is the last of them.
    return idx < 77 ? 1024 + idx : kApplyItemFirst + (idx - 77);
}

int DiagModeIdxToKind(int idx) { return idx + 1; }

int ItemToPid(int id)
{
    // Narrower than IsModeUnitPidItem, which also accepts 1024.
    if (id < 1025 || id > 1100) {
        return -1;
    }
    return ModeUnitPid(id);
}

int GetNthSetBit(int byte, int n)
{
    int seen = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if ((byte & (1 << bit)) != 0) {
            // For byte 0x0A (bits 1 and 3), n = 1 skips bit 1 and returns 3; n = 2 runs out and
            // returns 8.
            if (seen == n) {
                return bit;
            }
            ++seen;
        }
    }
    return 8;
}

} // namespace Obd2Core
