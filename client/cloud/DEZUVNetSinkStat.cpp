#include "client/cloud/DEZUVNetSinkMgr.h"

// Statistics entries (52-53): their entries join here.
void DEZUVNetFillStatSink(tagOLCBNSinkStatMgr_t* sink) { (void)sink; }
