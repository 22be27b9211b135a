/*
 * Sorts drive-record item ids into four classes by fixed id ranges and maps each id to its
 * descriptor family's type and sub-index. Each source getter repeats its class test before
 * writing, so it can be called without asking first. A monitor list index must go through
 * DriveRecordMonitorIdxToId, which yields vehicle-state and derived items only. No state is kept.
 */
#include "core/samples/DriveRecordItems.h"

#include "core/foundation/DataItemTable.h"

namespace Obd2Core {

namespace {

// Both pointers are checked before the first write, so a failure never leaves half a pair.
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
    return IsVSItem(itemId);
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
    // Types count from 1: id 256 gives 1, id 258 gives 3.
    return SetSource(type, sub, itemId - 255, 0);
}

int DriveRecordGetVSItemSource(int itemId, int* pid, int* sub)
{
    if (!DriveRecordIsVSItem(itemId))
        return -1;
    if (pid == nullptr || sub == nullptr)
        return -4;
    // The PID and sub-index come from the item table of the data-item id space.
    ItemToVSType(itemId, pid, sub);
    return 0;
}

int DriveRecordGetApplyItemSource(int itemId, int* type, int* sub)
{
    if (!DriveRecordIsApplyItem(itemId))
        return -1;
    // Id 4096 gives type 1, id 4112 type 17.
    return SetSource(type, sub, itemId - 4095, 0);
}

int DriveRecordMonitorIdxToId(int index)
{
    if (index >= 0 && index <= 123)
        return kVSItemFirst + index;
    // Index 140 gives 4096 + 16 = 4112, the last id DriveRecordIsApplyItem accepts; a larger item
    // count needs that range widened too.
    if (index >= 124 && index < DRIVE_RECORD_MONITOR_ITEM_COUNT)
        return 4096 + (index - 124);
    return 0;
}

} // namespace Obd2Core
