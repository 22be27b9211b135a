#pragma once
// The rule content of a warning unit between the core's condition trees and
// the interface's one-level records. Only the top condition of each rule
// crosses: nested conditions of the core are left out when reading, and a
// written rule has none.
#include "core/diagnosis/WarningAction.h"
#include "online/accounts/OLWarnRecords.h"

// Core form to interface form; dst is cleared first and its arrays are new[].
// 0; -4 for a null argument or a list whose counts and arrays disagree; -1
// out of memory (dst stays empty).
int OLWarnDashBoardFromCore(const Obd2Core::tagWarningCondList_t* src, tagOLWarnDashBoard_t* dst);
// Interface form to core form (arrays from SysMalloc, freed with
// Obd2Core::DestroyWarningCondList); dst is cleared first. Reminder texts are
// cut to 63 units. 0; -4 for a null argument, a negative count or a count
// without its array; -1 out of memory (dst stays empty).
int OLWarnDashBoardToCore(const tagOLWarnDashBoard_t* src, Obd2Core::tagWarningCondList_t* dst);
// Frees the arrays a getter filled and zeroes the record.
void OLFreeWarnDashBoard(tagOLWarnDashBoard_t* board);
