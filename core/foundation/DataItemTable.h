#pragma once
// The data-item id space shared by meters, warnings, diagnosis trace units and
// drive records: class tests, the id <-> (type, sub-index) tables and the small
// index conversions of the unit controllers. Pure functions over constant
// tables. The item operations that need the per-class descriptors (value kind,
// range, texts ...) live with the dashboard engine, which links the descriptor
// families.
//
// Classes: PS 1-7 (position), ES 256-258 (phone sensor), VS 1024-1147 (mode-01
// values), Apply 4096-4112 (derived values). Every other id is unknown.

namespace Obd2Core {

constexpr int kVSItemFirst = 1024;
constexpr int kVSItemLast = 1147;
constexpr int kVSItemCount = kVSItemLast - kVSItemFirst + 1; // 124
constexpr int kApplyItemFirst = 4096;
constexpr int kApplyItemLast = 4112;
constexpr int kMonitorItemCount = 141;

int IsPSItem(int id);
int IsESItem(int id);
int IsVSItem(int id);
int IsApplyItem(int id);
// Mode-unit PID items 1024-1100 (1024 itself has no PID).
int IsModeUnitPidItem(int id);

// Callers test the class first; another class's id leaves the outputs as they
// were.
void ItemToPSType(int id, int* type, int* sub);
void ItemToESType(int id, int* type, int* sub);
void ItemToVSType(int id, int* pid, int* sub);
void ItemToApplyType(int id, int* type, int* sub);

// 0-123 -> 1024 + idx, 124 and above -> 4096 + (idx - 124).
int MonitorItemIdxToId(int idx);
// kind 1: 0-76 -> 1024 + idx, 77 and above -> 4096 + (idx - 77); other kinds 0.
int TraceItemIdxToId(int kind, int idx);
int DiagModeIdxToKind(int idx);
// The mode-01 PID of a mode-unit PID item 1025-1100; -1 otherwise.
int ItemToPid(int id);
// Bit number (0-7, from the least significant) of the n-th set bit (n from 0);
// 8 when the byte has n or fewer set bits.
int GetNthSetBit(int byte, int n);

} // namespace Obd2Core
