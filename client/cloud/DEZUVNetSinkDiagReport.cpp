#include "client/cloud/DEZUVNetSinkMgr.h"

// Diagnosis report entries (42-44, slots 7-9 of the diagnosis sub-table): their entries join here.
void DEZUVNetFillDiagReportSink(tagOLCBNSinkDiagnoseMgr_t* sink) { (void)sink; }
