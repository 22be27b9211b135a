#pragma once
// The item set of drive records: which data items a drive record can show and
// where each comes from (family type and sub-index of its descriptor family).
// Shared by the drive-record controller, the drive-record manager and its tours.

namespace Obd2Core {

// Number of items in the monitor list of drive records.
constexpr int DRIVE_RECORD_MONITOR_ITEM_COUNT = 141;

// Position items 1 to 6 (the speed, item 7, is not in the set); type = id.
int DriveRecordIsPSItem(int itemId);
// Phone-sensor items 256 to 258; type = id - 255.
int DriveRecordIsESItem(int itemId);
// Vehicle-state items 1024 to 1147; PID and sub-index from the item table.
int DriveRecordIsVSItem(int itemId);
// Derived items 4096 to 4112; type = id - 4095.
int DriveRecordIsApplyItem(int itemId);

// Each writes the family type and sub-index of an item of its class and answers
// 0; -1 (outputs untouched) for an id of another class, -4 for a null output.
int DriveRecordGetPSItemSource(int itemId, int* type, int* sub);
int DriveRecordGetESItemSource(int itemId, int* type, int* sub);
int DriveRecordGetVSItemSource(int itemId, int* pid, int* sub);
int DriveRecordGetApplyItemSource(int itemId, int* type, int* sub);

// Monitor list index to item id: 0 to 123 give 1024 to 1147, 124 to 140 give
// 4096 to 4112; any other index gives 0, which is no item of the set.
int DriveRecordMonitorIdxToId(int index);

} // namespace Obd2Core
