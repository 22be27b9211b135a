// DEZUVNetSinkMgr.h - fills the online logic's network table with the cloud
// client's entries. Each sub-table has a fill function of its own, in a file
// of its own (DEZUVNetSink<Group>.cpp), which sets that sub-table's slots; a
// slot left null makes the online logic fail its request with -1.
#pragma once

#include "online/core/net/OLCBNSinkMgr.h"

// Zero-fills the table, then sets the head entries, every sub-table and the
// notification entries.
void DEZUVNetFillSinkMgr(tagOLCBNSinkMgr_t* table);

void DEZUVNetFillUserSink(tagOLCBNSinkUserMgr_t* user);          // 6-21
void DEZUVNetFillSampleSink(tagOLCBNSinkSampleMgr_t* sample);    // 22-24
void DEZUVNetFillMBSink(tagOLCBNSinkMBMgr_t* mb);                // 25-34
void DEZUVNetFillDiagUnitSink(tagOLCBNSinkDiagnoseMgr_t* diag);  // 35-41 (slots 0-6)
void DEZUVNetFillDiagReportSink(tagOLCBNSinkDiagnoseMgr_t* diag);  // 42-44 (slots 7-9)
void DEZUVNetFillWarnSink(tagOLCBNSinkWarnMgr_t* warn);          // 45-51
void DEZUVNetFillStatSink(tagOLCBNSinkStatMgr_t* stat);          // 52-53
void DEZUVNetFillGroupSink(tagOLCBNSinkGroupMgr_t* group);       // 54-64
