#include "core/samples/DriveRecordItems.h"

#include <array>

namespace Obd2Core {

namespace {

struct VSItemRow {
    int pid;
    int sub;
};

constexpr int kFirstVSItem = 1024;
constexpr int kLastVSItem = 1147;
constexpr int kVSItemCount = kLastVSItem - kFirstVSItem + 1;

// The mode-01 PIDs with items, each with the number of values it carries, in
// ascending PID order; the item ids follow the rows without gaps.
struct PidValues {
    int pid;
    int values;
};
constexpr PidValues kPidValues[] = {
    {0x01, 13}, {0x03, 2},  {0x04, 1},  {0x05, 1},  {0x06, 2},  {0x07, 2},  {0x08, 2},  {0x09, 2},
    {0x0A, 1},  {0x0B, 1},  {0x0C, 1},  {0x0D, 1},  {0x0E, 1},  {0x0F, 1},  {0x10, 1},  {0x11, 1},
    {0x12, 1},  {0x14, 2},  {0x15, 2},  {0x16, 2},  {0x17, 2},  {0x18, 2},  {0x19, 2},  {0x1A, 2},
    {0x1B, 2},  {0x1C, 1},  {0x1E, 1},  {0x1F, 1},  {0x21, 1},  {0x22, 1},  {0x23, 1},  {0x24, 2},
    {0x25, 2},  {0x26, 2},  {0x27, 2},  {0x28, 2},  {0x29, 2},  {0x2A, 2},  {0x2B, 2},  {0x2C, 1},
    {0x2D, 1},  {0x2E, 1},  {0x2F, 1},  {0x30, 1},  {0x31, 1},  {0x32, 1},  {0x33, 1},  {0x34, 2},
    {0x35, 2},  {0x36, 2},  {0x37, 2},  {0x38, 2},  {0x39, 2},  {0x3A, 2},  {0x3B, 2},  {0x3C, 1},
    {0x3D, 1},  {0x3E, 1},  {0x3F, 1},  {0x41, 11}, {0x42, 1},  {0x43, 1},  {0x44, 1},  {0x45, 1},
    {0x46, 1},  {0x47, 1},  {0x48, 1},  {0x49, 1},  {0x4A, 1},  {0x4B, 1},  {0x4C, 1},  {0x4D, 1},
    {0x4E, 1},
};

constexpr std::array<VSItemRow, kVSItemCount> BuildItemTable()
{
    std::array<VSItemRow, kVSItemCount> rows{};
    int n = 0;
    for (const PidValues& p : kPidValues)
        for (int sub = 0; sub < p.values; ++sub)
            rows[n++] = {p.pid, sub};
    return rows;
}

constexpr int CountRows()
{
    int n = 0;
    for (const PidValues& p : kPidValues)
        n += p.values;
    return n;
}
static_assert(CountRows() == kVSItemCount, "the item table covers 1024 to 1147 without gaps");

constexpr std::array<VSItemRow, kVSItemCount> kItemTable = BuildItemTable();
static_assert(kItemTable[1051 - kFirstVSItem].pid == 0x0C);
static_assert(kItemTable[1059 - kFirstVSItem].pid == 0x14 && kItemTable[1059 - kFirstVSItem].sub == 1);
static_assert(kItemTable[1124 - kFirstVSItem].pid == 0x41 && kItemTable[1124 - kFirstVSItem].sub == 0);
static_assert(kItemTable[kVSItemCount - 1].pid == 0x4E);

int SetSource(int* type, int* sub, int t, int s)
{
    if (type == nullptr || sub == nullptr)
        return -4;
    *type = t;
    *sub = s;
    return 0;
}

} // namespace

int DriveRecordIsPSItem(int itemId)
{
    return itemId >= 1 && itemId <= 6 ? 1 : 0;
}

int DriveRecordIsESItem(int itemId)
{
    return itemId >= 256 && itemId <= 258 ? 1 : 0;
}

int DriveRecordIsVSItem(int itemId)
{
    return itemId >= kFirstVSItem && itemId <= kLastVSItem ? 1 : 0;
}

int DriveRecordIsApplyItem(int itemId)
{
    return itemId >= 4096 && itemId <= 4112 ? 1 : 0;
}

int DriveRecordGetPSItemSource(int itemId, int* type, int* sub)
{
    if (!DriveRecordIsPSItem(itemId))
        return -1;
    return SetSource(type, sub, itemId, 0);
}

int DriveRecordGetESItemSource(int itemId, int* type, int* sub)
{
    if (!DriveRecordIsESItem(itemId))
        return -1;
    return SetSource(type, sub, itemId - 255, 0);
}

int DriveRecordGetVSItemSource(int itemId, int* pid, int* sub)
{
    if (!DriveRecordIsVSItem(itemId))
        return -1;
    const VSItemRow& row = kItemTable[itemId - kFirstVSItem];
    return SetSource(pid, sub, row.pid, row.sub);
}

int DriveRecordGetApplyItemSource(int itemId, int* type, int* sub)
{
    if (!DriveRecordIsApplyItem(itemId))
        return -1;
    return SetSource(type, sub, itemId - 4095, 0);
}

int DriveRecordMonitorIdxToId(int index)
{
    if (index >= 0 && index <= 123)
        return kFirstVSItem + index;
    if (index >= 124 && index < DRIVE_RECORD_MONITOR_ITEM_COUNT)
        return 4096 + (index - 124);
    return 0;
}

} // namespace Obd2Core
