#include "client/cloud/DEZUVNetSinkMgr.h"

// Diagnosis unit entries (35-41, slots 0-6 of the diagnosis sub-table): their entries join here.
void DEZUVNetFillDiagUnitSink(tagOLCBNSinkDiagnoseMgr_t* sink) { (void)sink; }
